// MoreOptions: volumes, window, gamepad and comfort options (see MoreOptions.h).
#include "menus/MoreOptions.h"

#include <string>
#include <vector>

#include "audio/AudioEngine.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/MenuItemToggle.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/DesktopHost.h"
#include "engine/render/RenderCaches.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "settings/UserSettings.h"
#include "text/LocalizedStrings.h"
#include "widgets/BackButton.h"
#include "widgets/BackdropCover.h"
#include "widgets/MenuItemSpriteLabel.h"
#include "widgets/MenuWithSpritesAndLabels.h"
#include "widgets/VolumeSlider.h"

using namespace engine;

namespace {

// Builds the options screen and hands each change on to the settings, the audio engine or the
// window. showMenu adds the two sliders to the layer itself but puts the buttons, except the back
// button, in one menu centred on the canvas, so sliders use canvas coordinates and buttons use
// offsets from the centre. The ways out all end in leaveFor, which empties the screen and whose
// left_ flag lets that happen once.
constexpr const char* kTag = "MoreOptions";
constexpr const char* kButtonSound = "fx_level_button.ogg";
constexpr float kCaptionMargin = 15.f;

std::string text(const char* key) {
    return LocalizedStrings::getLocalizedString(key);
}

// A button's pictures: the normal and the pressed frame.
struct Frames {
    const char* normal;
    const char* selected;
};
constexpr Frames kMini{"menuButtonMini.png", "menuButtonMiniSelected.png"};
constexpr Frames kWide{"menuButtonBig.png", "menuButtonBigSelected.png"};

// An empty callback is allowed: the step buttons are made without one and get theirs once their
// slider exists.
MenuItemSpriteLabel* button(const Frames& frame, const std::string& caption,
                            MenuItem::Callback callback = {}) {
    return MenuItemSpriteLabel::create(
        Sprite::createWithSpriteFrameName(frame.normal), Sprite::createWithSpriteFrameName(frame.selected),
        std::move(callback), Label::create(caption, "buttonsFont.fnt"), kCaptionMargin, kCaptionMargin);
}

// A two-state switch on a wide button: index 0 is "on".
MenuItemToggle* onOff(const char* onKey, const char* offKey, bool on, std::function<void(bool)> set) {
    // The state is read from the toggle itself: set gets true when the first item is now the
    // selected one.
    MenuItemToggle* item = MenuItemToggle::create(
        [set](Ref* sender) {
            auto* toggle = dynamic_cast<MenuItemToggle*>(sender);
            if (!toggle) return;
            AudioEngine::sharedInstance()->playFXSound(kButtonSound);
            set(toggle->getSelectedIndex() == 0);
        },
        {button(kWide, text(onKey)), button(kWide, text(offKey))});
    item->setSelectedIndex(on ? 0 : 1);
    return item;
}

bool windowIsFullscreen() {
    // The window tells the truth (F11 may have changed it); without one, the stored choice.
    if (DesktopHost* host = DesktopHost::current()) return host->isFullscreen();
    return UserSettings::sharedInstance()->fullscreen();
}

}  // namespace

MoreOptions* MoreOptions::create() {
    return createAutoreleased<MoreOptions>();
}

Scene* MoreOptions::scene() {
    return ScreenScene::create(ScreenId::MoreOptions, create());
}

bool MoreOptions::init() {
    if (!Layer::init()) return false;
    BackdropCover::addCentred(this, "selectStage.plist", "selectStage.png");
    showMenu();
    setKeypadEnabled(true);
    return true;
}

// Null outside 0 to 3, and for each index once leaveFor has cleared the buttons. Row 1's down
// button is 1 * 2 = 2.
MenuItem* MoreOptions::stepButton(int index) const {
    return index >= 0 && index < 4 ? steps_[index] : nullptr;
}

void MoreOptions::showMenu() {
    const Size win = Director::getInstance()->getWinSize();
    const float cx = win.width / 2, cy = win.height / 2;
    // Loaded first because the buttons below find their pictures by frame name.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("menus.plist");

    backMenu_ = BackButton::addTopLeft(this, [this](Ref*) {
        AudioEngine::sharedInstance()->playFXSound(kButtonSound);
        leaveFor(ScreenId::Settings);
    });

    UserSettings* settings = UserSettings::sharedInstance();
    std::vector<MenuItem*> items;

    // Two bars, each followed by its step down and step up buttons, side by
    // side so that the arrow keys go from one to the other; the sound bar
    // plays the button's sound when let go, at the new loudness.
    const float barY[2] = {cy + 200, cy + 200 - kBarHeight - 2 * kRowGap - 8};
    // The order inside matters: the buttons come first because their width goes into the row's,
    // and their callbacks come last because they capture the slider.
    auto bar = [&](int row, const char* caption, int value, VolumeSlider::Changed changed) {
        MenuItemSpriteLabel* down = button(kMini, "-");
        MenuItemSpriteLabel* up = button(kMini, "+");
        const float stepWidth = down->getContentSize().width;
        // The row is centred as a whole: bar, gap, down, gap, up. With buttons 60 wide it is 420 +
        // 12 + 120 + 10 = 562, from -281 to 281 about the centre.
        const float rowWidth = kBarWidth + kBarGap + 2 * stepWidth + kRowGap;
        VolumeSlider* slider =
            VolumeSlider::create(text(caption), kBarWidth, kBarHeight, value, std::move(changed));
        slider->setPosition(cx - rowWidth / 2, barY[row] - kBarHeight / 2);
        addChild(slider);
        down->setCallback([slider](Ref*) { slider->step(-1); });
        up->setCallback([slider](Ref*) { slider->step(1); });
        // An offset from the centre, as the menu sits at (cx, cy). With buttons 60 wide, down lies
        // at -281 + 420 + 12 + 30 = 181 and up at 251, so the row ends at 281.
        const float downX = -rowWidth / 2 + kBarWidth + kBarGap + stepWidth / 2;
        down->setPosition(downX, barY[row] - cy);
        up->setPosition(downX + stepWidth + kRowGap, barY[row] - cy);
        steps_[row * 2] = down;
        steps_[row * 2 + 1] = up;
        items.push_back(down);
        items.push_back(up);
        return slider;
    };
    music_ = bar(0, "musicvolume", settings->musicVolume(),
                 [](int value, bool final) { AudioEngine::sharedInstance()->setMusicVolume(value, final); });
    sounds_ = bar(1, "effectsvolume", settings->effectsVolume(), [](int value, bool final) {
        AudioEngine* audio = AudioEngine::sharedInstance();
        audio->setEffectsVolume(value, final);
        if (final) audio->playFXSound(kButtonSound);
    });

    // The choice is stored even when there is no desktop window to switch.
    window_ = onOff("fullscreen", "windowed", windowIsFullscreen(), [](bool on) {
        UserSettings::sharedInstance()->setFullscreen(on);
        if (DesktopHost* host = DesktopHost::current()) host->setFullscreen(on);
    });
    aimAssist_ = onOff("aimassistOn", "aimassistOff", settings->aimAssist(),
                       [](bool on) { UserSettings::sharedInstance()->setAimAssist(on); });
    rumble_ = onOff("rumbleOn", "rumbleOff", settings->rumble(),
                    [](bool on) { UserSettings::sharedInstance()->setRumble(on); });
    reduced_ = onOff("calmOn", "calmOff", settings->reducedEffects(),
                     [](bool on) { UserSettings::sharedInstance()->setReducedEffects(on); });
    keyboard_ = button(kWide, text("keyboard"), [this](Ref*) {
        AudioEngine::sharedInstance()->playFXSound(kButtonSound);
        leaveFor(ScreenId::KeyBindings);
    });
    gamepad_ = button(kWide, text("gamepad"), [this](Ref*) {
        AudioEngine::sharedInstance()->playFXSound(kButtonSound);
        leaveFor(ScreenId::PadBindings);
    });

    // The switches in two columns under the bars, the keyboard's and the
    // gamepad's bindings in a third row.
    MenuItem* grid[] = {window_, aimAssist_, rumble_, reduced_, keyboard_, gamepad_};
    const Size wide = window_->getContentSize();
    const float columnX = (wide.width + kColumnGap) / 2;
    // The first row's centre, counted from the canvas centre. barY[1] is cy + 116, so 116 - 28 -
    // 30 puts the row's upper edge at 58, whatever the button's height.
    const float top = barY[1] - cy - kBarHeight / 2 - 3 * kRowGap - wide.height / 2;
    for (int i = 0; i < 6; ++i) {
        // Even i goes left, odd i right, and i / 2 is the row: i = 5, the gamepad button, lands on
        // the right of the third row.
        grid[i]->setPosition(i % 2 == 0 ? -columnX : columnX,
                             top - static_cast<float>(i / 2) * (wide.height + kRowGap));
        items.push_back(grid[i]);
    }

    optionsMenu_ = MenuWithSpritesAndLabels::createWithArray(items);
    optionsMenu_->setPosition(cx, cy);
    addChild(optionsMenu_);
}

void MoreOptions::keyBackClicked() {
    // Checked here as well as in leaveFor, so that a late key press makes no sound.
    if (left_) return;
    AudioEngine::sharedInstance()->playFXSound(kButtonSound);
    leaveFor(ScreenId::Settings);
}

void MoreOptions::leaveFor(ScreenId target) {
    if (left_) return;
    // Built before anything is torn down: a null result leaves the screen whole and left_ false,
    // so the player can try again.
    Scene* next = ScreenGraph::build(target);
    if (!next) {
        logWarning(kTag, "%s is not available: staying on the options", ScreenGraph::name(target));
        return;
    }
    // Once per screen: a second tap in the same frame must not build another.
    left_ = true;
    // Holds the new scene through the clean-up below, until the director has been given it.
    RefPtr<Scene> keep(next);
    removeAllChildren();
    backMenu_ = optionsMenu_ = nullptr;
    music_ = sounds_ = nullptr;
    for (MenuItem*& step : steps_) step = nullptr;
    window_ = aimAssist_ = rumble_ = reduced_ = nullptr;
    keyboard_ = gamepad_ = nullptr;
    // Comes after the removal, so that what only the old widgets used can go, and after the build,
    // when the new scene already exists.
    RenderCaches::purgeUnused();
    Director::getInstance()->replaceScene(next);
}
