// KeyBindingsScreen: the keyboard's bindings editor (see KeyBindingsScreen.h).
#include "menus/KeyBindingsScreen.h"

#include <algorithm>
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
#include "widgets/BackdropCover.h"
#include "widgets/MenuItemSpriteLabel.h"
#include "widgets/MenuWithSpritesAndLabels.h"

using namespace engine;

namespace {

constexpr const char* kTag = "KeyBindings";
constexpr const char* kButtonSound = "fx_level_button.ogg";
constexpr const char* kWaiting = "...";
constexpr const char* kEmpty = "-";
constexpr float kCaptionMargin = 12.f;
constexpr float kNameRoom = 330.f;  // points an action's name may take
constexpr float kMessageScale = 0.8f;

// The text table's key for each action's name, in ControlAction order.
constexpr const char* kNameKeys[kControlActionCount] = {"aimup", "aimdown",       "aimleft",      "aimright",
                                                        "fire",  "specialweapon", "specialskill", "pause"};

std::string text(const char* key) {
    return LocalizedStrings::getLocalizedString(key);
}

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

MenuItemSpriteLabel* button(const Frames& frame, const std::string& caption, MenuItem::Callback callback) {
    return MenuItemSpriteLabel::create(
        Sprite::createWithSpriteFrameName(frame.normal), Sprite::createWithSpriteFrameName(frame.selected),
        std::move(callback), Label::create(caption, "buttonsFont.fnt"), kCaptionMargin, kCaptionMargin);
}

}  // namespace

KeyBindingsScreen* KeyBindingsScreen::create() {
    return createAutoreleased<KeyBindingsScreen>();
}

Scene* KeyBindingsScreen::scene() {
    return ScreenScene::create(ScreenId::KeyBindings, create());
}

KeyBindingsScreen::~KeyBindingsScreen() {
    endCapture();
}

bool KeyBindingsScreen::init() {
    if (!Layer::init()) return false;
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
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("menus.plist");

    MenuItemSprite* back = MenuItemSprite::create(Sprite::createWithSpriteFrameName("mnGoBack.png"),
                                                  Sprite::createWithSpriteFrameName("mnGoBackSelected.png"),
                                                  [this](Ref*) { keyBackClicked(); });
    const Size backSize = back->getContentSize();
    backMenu_ = Menu::createWithItem(back);
    backMenu_->setPosition(cx - 480 + backSize.width / 2 + kEdgeMargin,
                           cy + 320 - backSize.height / 2 - kEdgeMargin);
    addChild(backMenu_);

    std::vector<MenuItem*> items;
    // The rows from the top; the name column ends where the keys begin.
    const float top = 190.f;
    float slotWidth = 0;
    for (int a = 0; a < kControlActionCount; ++a) {
        const auto action = static_cast<ControlAction>(a);
        const float y = top - kRowStep * static_cast<float>(a);
        for (int s = 0; s < ControlBindings::kSlots; ++s) {
            MenuItemSpriteLabel* slot =
                button(kMini, kEmpty, [this, action, s](Ref*) { beginCapture(action, s); });
            slotWidth = slot->getContentSize().width;
            slot->setPosition(
                kNameGap / 2 + slotWidth / 2 + static_cast<float>(s) * (slotWidth + kSlotGap) + 60.f, y);
            slots_[static_cast<std::size_t>(a)][static_cast<std::size_t>(s)] = slot;
            items.push_back(slot);
        }
        Label* name = Label::create(text(kNameKeys[a]), "buttonsFont.fnt");
        name->setAnchorPoint(Vec2(1.f, 0.5f));
        name->setPosition(cx + 60.f - kNameGap / 2, cy + y);
        const float natural = name->getContentSize().width;
        if (natural > kNameRoom) name->setScaleX(kNameRoom / natural);
        addChild(name);
        names_[static_cast<std::size_t>(a)] = name;
    }
    defaults_ = button(kPlain, text("keydefaults"), [this](Ref*) { restoreDefaults(); });
    const Size defaultsSize = defaults_->getContentSize();
    defaults_->setPosition(480 - defaultsSize.width / 2 - kEdgeMargin,
                           320 - defaultsSize.height / 2 - kEdgeMargin);
    items.push_back(defaults_);

    bindingsMenu_ = MenuWithSpritesAndLabels::createWithArray(items);
    bindingsMenu_->setPosition(cx, cy);
    addChild(bindingsMenu_);

    // Above the rows, between the corner buttons: what a key press is waiting
    // for, or why a key was refused.
    const float left = -480 + kEdgeMargin + backSize.width + kSlotGap;
    const float right = 480 - kEdgeMargin - defaultsSize.width - kSlotGap;
    message_ = Label::create("", "buttonsFont.fnt", (right - left) / kMessageScale, TextAlignment::Center);
    message_->setScale(kMessageScale);
    message_->setPosition(cx + (left + right) / 2, cy + 268.f);
    addChild(message_);
}

MenuItemSpriteLabel* KeyBindingsScreen::slotButton(ControlAction action, int slot) const {
    if (slot < 0 || slot >= ControlBindings::kSlots) return nullptr;
    return slots_[static_cast<std::size_t>(action)][static_cast<std::size_t>(slot)];
}

Label* KeyBindingsScreen::nameLabel(ControlAction action) const {
    return names_[static_cast<std::size_t>(action)];
}

void KeyBindingsScreen::refresh() {
    for (int a = 0; a < kControlActionCount; ++a)
        for (int s = 0; s < ControlBindings::kSlots; ++s) {
            MenuItemSpriteLabel* slot = slots_[static_cast<std::size_t>(a)][static_cast<std::size_t>(s)];
            if (!slot) continue;
            const bool waiting = capturing_ && static_cast<int>(captureAction_) == a && captureSlot_ == s;
            const std::string& name = bindings_.name(static_cast<ControlAction>(a), InputDevice::Key, s);
            slot->setText(waiting ? kWaiting : name.empty() ? kEmpty : name);
        }
}

void KeyBindingsScreen::say(const std::string& line) {
    if (message_) message_->setString(line);
}

void KeyBindingsScreen::beginCapture(ControlAction action, int slot) {
    if (left_) return;
    AudioEngine::sharedInstance()->playFXSound(kButtonSound);
    if (!capturing_) {
        // The next key is this screen's, before the menus' keys and the back key.
        previousHook_ = ControlInput::setHook([this](const ControlEvent& event) {
            if (event.device != ControlEvent::Device::Keyboard) return false;
            if (event.kind == ControlEvent::Kind::Pressed && !event.repeat) keyPressed(event.name);
            return true;
        });
    }
    capturing_ = true;
    captureAction_ = action;
    captureSlot_ = slot;
    say(format(text("keypress"), text(kNameKeys[static_cast<int>(action)])));
    refresh();
}

void KeyBindingsScreen::endCapture() {
    if (!capturing_) return;
    capturing_ = false;
    ControlInput::setHook(previousHook_);
    previousHook_ = nullptr;
}

bool KeyBindingsScreen::keyPressed(const std::string& name) {
    if (!capturing_ || name.empty()) return false;
    if (name == "Escape") {
        endCapture();
        say("");
        refresh();
        return true;
    }
    const std::string bound = name == "Backspace" || name == "Delete" ? std::string() : name;
    ControlAction holder = captureAction_;
    switch (bindings_.bind(captureAction_, InputDevice::Key, captureSlot_, bound, &holder)) {
        case ControlBindings::BindResult::Bound:
            bindings_.save();
            endCapture();
            say(text("keysaved"));
            AudioEngine::sharedInstance()->playFXSound(kButtonSound);
            break;
        case ControlBindings::BindResult::InUse:
            // Still waiting: the player picks another key.
            say(format(text("keyinuse"), name, text(kNameKeys[static_cast<int>(holder)])));
            break;
        case ControlBindings::BindResult::Reserved:
            say(format(text("keyreserved"), name));
            break;
        case ControlBindings::BindResult::Invalid:
            logWarning(kTag, "the key \"%s\" cannot be bound", name.c_str());
            break;
    }
    refresh();
    return true;
}

void KeyBindingsScreen::restoreDefaults() {
    if (left_) return;
    AudioEngine::sharedInstance()->playFXSound(kButtonSound);
    endCapture();
    bindings_ = ControlBindings::defaults();
    bindings_.save();
    say(text("keysaved"));
    refresh();
}

void KeyBindingsScreen::keyBackClicked() {
    if (left_) return;
    AudioEngine::sharedInstance()->playFXSound(kButtonSound);
    leaveFor(ScreenId::MoreOptions);
}

void KeyBindingsScreen::onExit() {
    endCapture();
    Layer::onExit();
}

void KeyBindingsScreen::leaveFor(ScreenId target) {
    Scene* next = ScreenGraph::build(target);
    if (!next) {
        logWarning(kTag, "%s is not available: staying on the key bindings", ScreenGraph::name(target));
        return;
    }
    left_ = true;
    endCapture();
    RefPtr<Scene> keep(next);
    removeAllChildren();
    backMenu_ = bindingsMenu_ = nullptr;
    for (auto& row : slots_) row.fill(nullptr);
    names_.fill(nullptr);
    defaults_ = nullptr;
    message_ = nullptr;
    RenderCaches::purgeUnused();
    Director::getInstance()->replaceScene(next);
}
