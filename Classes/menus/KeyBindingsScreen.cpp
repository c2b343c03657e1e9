// KeyBindingsScreen: the keyboard's and the gamepad's bindings editor (see KeyBindingsScreen.h).
#include "menus/KeyBindingsScreen.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "audio/AudioEngine.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/RenderCaches.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "text/LocalizedStrings.h"
#include "widgets/BackButton.h"
#include "widgets/BackdropCover.h"
#include "widgets/MenuItemSpriteLabel.h"
#include "widgets/MenuWithSpritesAndLabels.h"

using namespace engine;

namespace {

constexpr const char* kTag = "KeyBindings";
constexpr const char* kButtonSound = "fx_level_button.ogg";
// What a slot's button reads instead of a name: kWaiting while it waits for a key, kEmpty when
// nothing is bound to it. refresh() picks between them.
constexpr const char* kWaiting = "...";
constexpr const char* kEmpty = "-";
constexpr float kCaptionMargin = 12.f;
// A longer name is squeezed to this width in showMenu(), not cut.
constexpr float kNameRoom = 330.f;  // points an action's name may take
constexpr float kMessageScale = 0.8f;
// A trigger pulled this far counts as pressed, as in play.
constexpr float kTriggerPress = 0.5f;

// The text table's key for each action's name, in ControlAction order.
constexpr const char* kNameKeys[kControlActionCount] = {"aimup", "aimdown",       "aimleft",      "aimright",
                                                        "fire",  "specialweapon", "specialskill", "pause"};

std::string text(const char* key) {
    return LocalizedStrings::getLocalizedString(key);
}

// Fills a line of the text table with one or two names. The pattern may hold at most two
// conversions, both %s; with a single one, b is passed but not used. The buffer is never too
// short, because the pattern's own length already counts each "%s": "%s used by %s" with "F" and
// "Fire" gets 13 + 1 + 4 + 1 = 19 characters for a result of 14 and its end mark.
std::string format(const std::string& pattern, const std::string& a, const std::string& b = "") {
    std::vector<char> buffer(pattern.size() + a.size() + b.size() + 1);
    std::snprintf(buffer.data(), buffer.size(), pattern.c_str(), a.c_str(), b.c_str());
    return buffer.data();
}

// A button's pictures: the normal and the pressed frame.
struct Frames {
    const char* normal;
    const char* selected;
};
constexpr Frames kMini{"menuButtonMini.png", "menuButtonMiniSelected.png"};
constexpr Frames kPlain{"menuButton.png", "menuButtonSelected.png"};

// Builds every button of this screen except the back button. The frames are looked up by name, so
// their sheet has to be in the frame cache before the first call.
MenuItemSpriteLabel* button(const Frames& frame, const std::string& caption, MenuItem::Callback callback) {
    return MenuItemSpriteLabel::create(
        Sprite::createWithSpriteFrameName(frame.normal), Sprite::createWithSpriteFrameName(frame.selected),
        std::move(callback), Label::create(caption, "buttonsFont.fnt"), kCaptionMargin, kCaptionMargin);
}

}  // namespace

KeyBindingsScreen* KeyBindingsScreen::create(InputDevice device) {
    return createAutoreleased<KeyBindingsScreen>(device);
}

Scene* KeyBindingsScreen::scene(InputDevice device) {
    return ScreenScene::create(device == InputDevice::Key ? ScreenId::KeyBindings : ScreenId::PadBindings,
                               create(device));
}

// The list decides which rows showMenu() builds. An action left out keeps a null button and a null
// name label, and the code that walks all actions has to skip it. The keyboard's list follows the
// enum's order, the same order kNameKeys is written in.
std::vector<ControlAction> KeyBindingsScreen::actionsOf(InputDevice device) {
    if (device == InputDevice::Pad)
        return {ControlAction::Fire, ControlAction::SpecialWeapon, ControlAction::SpecialSkill,
                ControlAction::Pause};
    std::vector<ControlAction> all;
    for (int a = 0; a < kControlActionCount; ++a) all.push_back(static_cast<ControlAction>(a));
    return all;
}

// Keys, and the empty name of a cleared slot, come back unchanged. Pad names go through two
// tables, first the printed names and then the d-pad's translated words, and one found in neither
// is shown in capitals, so "paddle1" would read "PADDLE1".
std::string KeyBindingsScreen::displayName(InputDevice device, const std::string& name) {
    if (device == InputDevice::Key || name.empty()) return name;
    // The face buttons by their letters, the rest as pads print them; the
    // d-pad's directions are words of the text table.
    static const struct {
        const char* name;
        const char* shown;
    } kPrinted[] = {{"a", "A"},
                    {"b", "B"},
                    {"x", "X"},
                    {"y", "Y"},
                    {"back", "Back"},
                    {"start", "Start"},
                    {"guide", "Guide"},
                    {"leftstick", "LS"},
                    {"rightstick", "RS"},
                    {"leftshoulder", "LB"},
                    {"rightshoulder", "RB"},
                    {"lefttrigger", "LT"},
                    {"righttrigger", "RT"}};
    for (const auto& p : kPrinted)
        if (name == p.name) return p.shown;
    static const struct {
        const char* name;
        const char* key;
    } kDpad[] = {
        {"dpup", "dpadup"}, {"dpdown", "dpaddown"}, {"dpleft", "dpadleft"}, {"dpright", "dpadright"}};
    for (const auto& d : kDpad)
        if (name == d.name) return text(d.key);
    std::string upper = name;
    // The cast to unsigned char matters: toupper() is undefined for the negative values a plain
    // char can hold.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// The input hook calls into this object, so it must not outlive it. After onExit() or leaveFor()
// this does nothing.
KeyBindingsScreen::~KeyBindingsScreen() {
    endCapture();
}

bool KeyBindingsScreen::init(InputDevice device) {
    if (!Layer::init()) return false;
    device_ = device;
    // Loaded before refresh(), which reads the names from here; showMenu() gives each slot only
    // the empty caption.
    bindings_ = ControlBindings::load();
    BackdropCover::addCentred(this, "selectStage.plist", "selectStage.png");
    showMenu();
    refresh();
    setKeypadEnabled(true);
    return true;
}

void KeyBindingsScreen::showMenu() {
    const Size win = Director::getInstance()->getWinSize();
    const float cx = win.width / 2, cy = win.height / 2;
    // Has to come before the buttons below, which ask for their frames by name.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("menus.plist");

    backMenu_ = BackButton::addTopLeft(this, [this](Ref*) { keyBackClicked(); });

    std::vector<MenuItem*> items;
    // The rows from the top, centred where the keyboard's eight rows are
    // (the pad's four sit in the middle of them); the name column ends where
    // the keys begin.
    const std::vector<ControlAction> rows = actionsOf(device_);
    // The height of the middle of the full list, measured from the canvas centre: with eight rows,
    // 190 - 62 * 7 / 2 = -27. The keyboard's top row is then back at 190, while the pad's four
    // rows start at -27 + 62 * 3 / 2 = 66 and end at -120.
    const float middle = kRowsTop - kRowStep * static_cast<float>(kControlActionCount - 1) / 2;
    const float top = middle + kRowStep * static_cast<float>(rows.size() - 1) / 2;
    float slotWidth = 0;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const ControlAction action = rows[row];
        const int a = static_cast<int>(action);
        const float y = top - kRowStep * static_cast<float>(row);
        for (int s = 0; s < ControlBindings::kSlots; ++s) {
            MenuItemSpriteLabel* slot =
                button(kMini, kEmpty, [this, action, s](Ref*) { beginCapture(action, s); });
            slotWidth = slot->getContentSize().width;
            // Measured from the canvas centre, because the menu itself is placed there. The first
            // slot's left edge is at 12 + 60 = 72 and the name column ends at 60 - 12 = 48, which
            // leaves the 24 points of kNameGap between them.
            slot->setPosition(
                kNameGap / 2 + slotWidth / 2 + static_cast<float>(s) * (slotWidth + kSlotGap) + 60.f, y);
            slots_[static_cast<std::size_t>(a)][static_cast<std::size_t>(s)] = slot;
            items.push_back(slot);
        }
        Label* name = Label::create(text(kNameKeys[a]), "buttonsFont.fnt");
        // Anchored at the right edge, so names of different lengths all end at the same distance
        // from their slots. The label is a child of the layer and not of the menu, hence cx and cy
        // in its position.
        name->setAnchorPoint(Vec2(1.f, 0.5f));
        name->setPosition(cx + 60.f - kNameGap / 2, cy + y);
        const float natural = name->getContentSize().width;
        // Narrows the name only; its height stays that of the other rows. A name 440 points wide
        // gets a scale of 0.75.
        if (natural > kNameRoom) name->setScaleX(kNameRoom / natural);
        addChild(name);
        names_[static_cast<std::size_t>(a)] = name;
    }
    defaults_ = button(kPlain, text("keydefaults"), [this](Ref*) { restoreDefaults(); });
    const Size defaultsSize = defaults_->getContentSize();
    // 480 and 320 are half of the 960x640 design, so the button keeps to the design's top right
    // corner around the canvas centre, even on a larger canvas.
    defaults_->setPosition(480 - defaultsSize.width / 2 - kEdgeMargin,
                           320 - defaultsSize.height / 2 - kEdgeMargin);
    items.push_back(defaults_);

    bindingsMenu_ = MenuWithSpritesAndLabels::createWithArray(items);
    bindingsMenu_->setPosition(cx, cy);
    addChild(bindingsMenu_);

    // Above the rows, between the corner buttons: what a key press is waiting
    // for, or why a key was refused.
    const float backWidth = backMenu_->getChildren().front()->getContentSize().width;
    // Both limits are measured from the canvas centre and keep the message clear of the two corner
    // buttons.
    const float left = -480 + kEdgeMargin + backWidth + kSlotGap;
    const float right = 480 - kEdgeMargin - defaultsSize.width - kSlotGap;
    // The line is wrapped before it is scaled, so the room is divided by the scale: 600 points of
    // room give a wrap width of 750, which is drawn 600 wide at 0.8.
    message_ = Label::create("", "buttonsFont.fnt", (right - left) / kMessageScale, TextAlignment::Center);
    message_->setScale(kMessageScale);
    message_->setPosition(cx + (left + right) / 2, cy + 268.f);
    addChild(message_);
}

// Only the slot is checked against its range; the action must be a valid one. The result is null
// for an action without a row and for every slot once the screen has been left.
MenuItemSpriteLabel* KeyBindingsScreen::slotButton(ControlAction action, int slot) const {
    if (slot < 0 || slot >= ControlBindings::kSlots) return nullptr;
    return slots_[static_cast<std::size_t>(action)][static_cast<std::size_t>(slot)];
}

Label* KeyBindingsScreen::nameLabel(ControlAction action) const {
    return names_[static_cast<std::size_t>(action)];
}

// Redraws every slot from bindings_ and the capture state, so each change of either has to be
// followed by a call. A slot that is still waiting shows "..." even if it holds a name.
void KeyBindingsScreen::refresh() {
    for (int a = 0; a < kControlActionCount; ++a)
        for (int s = 0; s < ControlBindings::kSlots; ++s) {
            MenuItemSpriteLabel* slot = slots_[static_cast<std::size_t>(a)][static_cast<std::size_t>(s)];
            if (!slot) continue;
            const bool waiting = capturing_ && static_cast<int>(captureAction_) == a && captureSlot_ == s;
            const std::string& name = bindings_.name(static_cast<ControlAction>(a), device_, s);
            slot->setText(waiting ? kWaiting : name.empty() ? kEmpty : displayName(device_, name));
        }
}

void KeyBindingsScreen::say(const std::string& line) {
    if (message_) message_->setString(line);
}

// Starts waiting for one slot. From here the hook passes input to handleCaptured(), which sends it
// to keyPressed() or padPressed(); these end in cancelCapture() or bindCaptured(). Pressing
// another slot's button while waiting only moves the wait to that slot.
void KeyBindingsScreen::beginCapture(ControlAction action, int slot) {
    if (left_) return;
    AudioEngine::sharedInstance()->playFXSound(kButtonSound);
    // The hook is set once per wait. Setting it again would save this screen's own hook as the
    // previous one, and endCapture() would then put that back instead of the real one.
    if (!capturing_) {
        // The next key (or pad button) is this screen's, before the menus'
        // keys and the back key.
        previousHook_ =
            ControlInput::setHook([this](const ControlEvent& event) { return handleCaptured(event); });
    }
    capturing_ = true;
    captureAction_ = action;
    captureSlot_ = slot;
    say(format(text(device_ == InputDevice::Key ? "keypress" : "padpress"),
               text(kNameKeys[static_cast<int>(action)])));
    refresh();
}

// Returns true for an event that goes no further. While waiting, that holds for keyboard events
// that do nothing here too, such as releases and repeats, so they don't move the menus underneath.
bool KeyBindingsScreen::handleCaptured(const ControlEvent& event) {
    const bool press = event.kind == ControlEvent::Kind::Pressed && !event.repeat;
    switch (event.device) {
        // The mouse stays free, so another slot, the defaults or the back button can still be
        // clicked during a wait.
        case ControlEvent::Device::Mouse:
            return false;
        case ControlEvent::Device::Keyboard:
            // On the pad's screen the keyboard can still give up or clear.
            if (press && (device_ == InputDevice::Key || event.name == "Escape" ||
                          event.name == "Backspace" || event.name == "Delete"))
                keyPressed(event.name);
            return true;
        case ControlEvent::Device::Gamepad:
            // On the keyboard's screen the pad is not being listened for and keeps its usual work.
            if (device_ != InputDevice::Pad) return false;
            if (press) padPressed(event.name);
            // Triggers are axes; the sticks move nothing while waiting.
            if (event.kind == ControlEvent::Kind::Axis && event.value >= kTriggerPress &&
                (event.name == "lefttrigger" || event.name == "righttrigger"))
                padPressed(event.name);
            return true;
    }
    return false;
}

// Gives the input back to whoever had the hook before. It may be called at any time, as it does
// nothing unless a wait is on. It does not redraw: the caller follows with refresh() if the screen
// stays.
void KeyBindingsScreen::endCapture() {
    if (!capturing_) return;
    capturing_ = false;
    ControlInput::setHook(previousHook_);
    previousHook_ = nullptr;
}

// Returns true if the key was taken by a wait, even when it changed nothing, as a letter does on
// the pad's screen. Since Escape, Backspace and Delete are commands here, they never reach
// bindCaptured() as names.
bool KeyBindingsScreen::keyPressed(const std::string& name) {
    if (!capturing_ || name.empty()) return false;
    if (name == "Escape") {
        cancelCapture();
    } else if (name == "Backspace" || name == "Delete") {
        // An empty name clears the slot.
        bindCaptured("");
    } else if (device_ == InputDevice::Key) {
        bindCaptured(name);
    }
    return true;
}

bool KeyBindingsScreen::padPressed(const std::string& name) {
    if (!capturing_ || name.empty() || device_ != InputDevice::Pad) return false;
    // The pad's back buttons give up, as Escape does.
    if (name == "b" || name == "back")
        cancelCapture();
    else
        bindCaptured(name);
    return true;
}

void KeyBindingsScreen::cancelCapture() {
    endCapture();
    say("");
    refresh();
}

// Only a successful bind ends the wait and saves. After any other result capturing_ stays set, the
// slot goes on showing "..." and the next press is tried for the same slot.
void KeyBindingsScreen::bindCaptured(const std::string& name) {
    const std::string shown = displayName(device_, name);
    ControlAction holder = captureAction_;
    switch (bindings_.bind(captureAction_, device_, captureSlot_, name, &holder)) {
        case ControlBindings::BindResult::Bound:
            bindings_.save();
            // Before the refresh() below, or the slot would still be drawn as waiting instead of
            // with its new name.
            endCapture();
            say(text("keysaved"));
            AudioEngine::sharedInstance()->playFXSound(kButtonSound);
            break;
        case ControlBindings::BindResult::InUse:
            // Still waiting: the player picks another one.
            say(format(text("keyinuse"), shown, text(kNameKeys[static_cast<int>(holder)])));
            break;
        case ControlBindings::BindResult::Reserved:
            say(format(text("keyreserved"), shown));
            break;
        case ControlBindings::BindResult::Invalid:
            // Only logged: the message on the screen stays as it was and the wait goes on.
            logWarning(kTag, "\"%s\" cannot be bound", name.c_str());
            break;
    }
    refresh();
}

void KeyBindingsScreen::restoreDefaults() {
    if (left_) return;
    AudioEngine::sharedInstance()->playFXSound(kButtonSound);
    endCapture();
    // Only this screen's device: the other's bindings stay as the player made them.
    const ControlBindings defaults = ControlBindings::defaults();
    // All slots are emptied before any default is set, because bind() refuses a name that another
    // slot holds. If the player had put Pause's default key on Fire, say, Pause could not get it
    // back while Fire still had it.
    for (int a = 0; a < kControlActionCount; ++a)
        for (int s = 0; s < ControlBindings::kSlots; ++s)
            bindings_.bind(static_cast<ControlAction>(a), device_, s, "");
    for (int a = 0; a < kControlActionCount; ++a)
        for (int s = 0; s < ControlBindings::kSlots; ++s)
            bindings_.bind(static_cast<ControlAction>(a), device_, s,
                           defaults.name(static_cast<ControlAction>(a), device_, s));
    bindings_.save();
    say(text("keysaved"));
    refresh();
}

// Serves both the back key and the back button. During a wait the hook takes the keyboard's events
// first, so Escape then gives up the wait and does not leave the screen.
void KeyBindingsScreen::keyBackClicked() {
    if (left_) return;
    AudioEngine::sharedInstance()->playFXSound(kButtonSound);
    leaveFor(ScreenId::MoreOptions);
}

void KeyBindingsScreen::onExit() {
    // Also covers a scene change that did not go through leaveFor().
    endCapture();
    Layer::onExit();
}

// Builds the next screen while this one is still whole, so a failed build leaves the player on a
// working screen.
void KeyBindingsScreen::leaveFor(ScreenId target) {
    Scene* next = ScreenGraph::build(target);
    if (!next) {
        logWarning(kTag, "%s is not available: staying on the key bindings", ScreenGraph::name(target));
        return;
    }
    // From here beginCapture(), restoreDefaults() and keyBackClicked() do nothing, so a late press
    // can't act on the buttons removed below.
    left_ = true;
    endCapture();
    // Holds a reference to the new scene until the director has been given it.
    RefPtr<Scene> keep(next);
    removeAllChildren();
    // These pointers do not own the children just removed. Null is what refresh(), say() and the
    // getters' callers can test for.
    backMenu_ = bindingsMenu_ = nullptr;
    for (auto& row : slots_) row.fill(nullptr);
    names_.fill(nullptr);
    defaults_ = nullptr;
    message_ = nullptr;
    // After the children are gone, as pictures still in use by them would not be released.
    RenderCaches::purgeUnused();
    Director::getInstance()->replaceScene(next);
}
