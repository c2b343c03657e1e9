// Settings: the options screen (see Settings.h).
#include "menus/Settings.h"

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

using namespace engine;

namespace {

// Builds the options screen from the values in UserSettings and acts on each press. The toggles
// open on the stored state, and their handlers pass changes on to AudioEngine or UserSettings. The
// erase question is a pop-up child: resetData opens it and switches menus off, and popUpClosed
// removes it, switches them on again and erases only on a yes. The ways out share leaveFor, which
// builds the next scene before it empties this one and then sets left_, the flag that the back,
// credits, reset and more options handlers check first.
constexpr const char* kTag = "Settings";
constexpr const char* kButtonSound = "fx_level_button.ogg";

// The language toggle's buttons, in toggle order; their names are written in
// their own language on every screen.
struct LanguageChoice {
    // Compared with the stored language and written back by changeLanguage. The row number doubles
    // as the toggle index, so code and name have to move together if the rows are reordered.
    const char* code;
    const char* name;
};
constexpr LanguageChoice kLanguages[] = {{"en", "English"}, {"es", "Español"}, {"ca", "Català"}};

// Made without a callback: inside a toggle the toggle's own callback does the work, and showMenu
// sets one afterwards on the two buttons that stand alone.
MenuItemSpriteLabel* optionButton(const std::string& text) {
    Label* caption = Label::create(text, "buttonsFont.fnt");
    return MenuItemSpriteLabel::create(Sprite::createWithSpriteFrameName("menuButton.png"),
                                       Sprite::createWithSpriteFrameName("menuButtonSelected.png"), caption,
                                       Settings::kCaptionMargin, Settings::kCaptionMargin);
}

// The position of a text is its toggle index, counted from 0, so selected has to be below the
// number of texts.
MenuItemToggle* toggle(const std::vector<std::string>& texts, std::size_t selected,
                       MenuItem::Callback callback) {
    std::vector<MenuItem*> buttons;
    for (const std::string& text : texts) buttons.push_back(optionButton(text));
    MenuItemToggle* item = MenuItemToggle::create(std::move(callback), buttons);
    item->setSelectedIndex(selected);
    return item;
}

std::string text(const char* key) {
    return LocalizedStrings::getLocalizedString(key);
}

}  // namespace

Settings* Settings::create() {
    return createAutoreleased<Settings>();
}

Scene* Settings::scene() {
    return ScreenScene::create(ScreenId::Settings, create());
}

bool Settings::init() {
    if (!Layer::init()) return false;
    showBackground();
    showMenu();
    // Lets the back key reach keyBackClicked.
    setKeypadEnabled(true);
    return true;
}

void Settings::showBackground() {
    BackdropCover::addCentred(this, "selectStage.plist", "selectStage.png");
}

void Settings::showMenu() {
    const Size win = Director::getInstance()->getWinSize();
    const float cx = win.width / 2, cy = win.height / 2;
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("menus.plist");

    backMenu_ = BackButton::addTopLeft(this, [this](Ref* sender) { goBack(sender); });

    UserSettings* settings = UserSettings::sharedInstance();
    // Index 0 is the "on" text, so a stored true has to map to 0. Swapping the texts without
    // swapping the numbers would show the opposite of the setting.
    music_ = toggle({text("musicOn"), text("musicOff")}, settings->playBGM() ? 0 : 1,
                    [this](Ref* sender) { toggleBGMOnOff(sender); });
    sounds_ = toggle({text("soundsOn"), text("soundsOff")}, settings->playSounds() ? 0 : 1,
                     [this](Ref* sender) { toggleSoundOnOff(sender); });
    // The numbers run the other way here because the right-handed text comes first: leftHanded()
    // true selects index 1.
    hand_ = toggle({text("rightHanded"), text("leftHanded")}, settings->leftHanded() ? 1 : 0,
                   [this](Ref* sender) { toggleLeftRightHanded(sender); });
    const std::string language = settings->language();
    // Stays 0, English, when the stored code matches no row; a stored "ca" gives 2.
    std::size_t languageIndex = 0;
    std::vector<std::string> languageNames;
    for (std::size_t i = 0; i < std::size(kLanguages); ++i) {
        languageNames.push_back(kLanguages[i].name);
        if (language == kLanguages[i].code) languageIndex = i;
    }
    language_ = toggle(languageNames, languageIndex, [this](Ref* sender) { changeLanguage(sender); });
    MenuItemSpriteLabel* reset = optionButton(text("resetData"));
    reset->setCallback([this](Ref* sender) { resetData(sender); });

    // Volumes, window, gamepad, comfort and keys live on a screen of their own.
    more_ = optionButton(text("moreoptions"));
    more_->setCallback([this](Ref*) {
        // Leaving happens once per screen, so a press after that is dropped before it makes a
        // sound.
        if (left_) return;
        AudioEngine::sharedInstance()->playFXSound(kButtonSound);
        leaveFor(ScreenId::MoreOptions);
    });

    optionsMenu_ = MenuWithSpritesAndLabels::create({music_, sounds_, hand_, language_, reset, more_});
    optionsMenu_->alignItemsVerticallyWithPadding(kOptionsGap);
    optionsMenu_->setPosition(cx, cy);
    addChild(optionsMenu_);

    Label* creditsCaption = Label::create(text("credits"), "buttonsFont.fnt");
    MenuItemSpriteLabel* credits = MenuItemSpriteLabel::create(
        Sprite::createWithSpriteFrameName("menuButton.png"),
        Sprite::createWithSpriteFrameName("menuButtonSelected.png"),
        [this](Ref* sender) { showCredits(sender); }, creditsCaption, kCaptionMargin, kCaptionMargin);
    const Size creditsSize = credits->getContentSize();
    creditsMenu_ = MenuWithSpritesAndLabels::createWithItem(credits);
    // Measured from the centre of a 960x640 area, like the selection screens' corners. In a
    // 1136x640 window the button's right edge lies at 568 + 480 - 30 = 1018 and its top at 320 +
    // 320 - 30 = 610.
    creditsMenu_->setPosition(cx + 480 - creditsSize.width / 2 - kEdgeMargin,
                              cy + 320 - creditsSize.height / 2 - kEdgeMargin);
    addChild(creditsMenu_);
}

// The toggle's index is not read. Button and setting agree because showMenu opened the toggle on
// the stored value and each press moves both.
void Settings::toggleBGMOnOff(Ref*) {
    AudioEngine* audio = AudioEngine::sharedInstance();
    audio->toggleBGMOnOff();
    audio->playFXSound(kButtonSound);
}

void Settings::toggleSoundOnOff(Ref*) {
    // Heard only when the effects have just been switched on.
    AudioEngine* audio = AudioEngine::sharedInstance();
    audio->toggleSoundOnOff();
    audio->playFXSound(kButtonSound);
}

// Negates the stored value instead of reading the index: from right-handed, false becomes true
// while the toggle goes from 0 to 1.
void Settings::toggleLeftRightHanded(Ref*) {
    AudioEngine::sharedInstance()->playFXSound(kButtonSound);
    UserSettings* settings = UserSettings::sharedInstance();
    settings->setLeftHanded(!settings->leftHanded());
}

void Settings::changeLanguage(Ref* sender) {
    auto* item = dynamic_cast<MenuItemToggle*>(sender);
    // A null sender, one that is not a toggle, or an index past the table (valid ones are 0 to 2)
    // leaves the language as it was.
    if (!item || item->getSelectedIndex() >= std::size(kLanguages)) return;
    // Stored before leaveFor, because the new Settings screen reads the language while it is being
    // built.
    UserSettings::sharedInstance()->setLanguage(kLanguages[item->getSelectedIndex()].code);
    // Every text of the screen again, in the new language.
    leaveFor(ScreenId::Settings);
}

void Settings::resetData(Ref*) {
    // Allows one question at a time, and none once the screen is being left.
    if (popUp_ || left_) return;
    AudioEngine::sharedInstance()->playFXSound(kButtonSound);
    // The menus go off before the pop-up is built, so the failure branch below has to switch them
    // on again.
    setMenusOn(false);
    popUp_ = PopUpLayer<Settings>::create(text("resetdata"), this, &Settings::popUpClosed);
    if (!popUp_) {
        logWarning(kTag, "the erase question could not be built: nothing is erased");
        setMenusOn(true);
        return;
    }
    addChild(popUp_, kPopUpZ);
}

// Clearing popUp_ is what allows resetData to open the question again. The menus come back on for
// either answer.
void Settings::popUpClosed(PopUpLayer<Settings>* popUp, bool accepted) {
    if (popUp) popUp->removeFromParent();
    if (popUp == popUp_) popUp_ = nullptr;
    setMenusOn(true);
    if (accepted) UserSettings::sharedInstance()->resetData();
}

void Settings::setMenusOn(bool on) {
    // Off for touches and for the keyboard focus alike.
    for (Menu* menu : {optionsMenu_, backMenu_}) {
        // Either pointer is null once leaveFor has cleared the members.
        if (!menu) continue;
        menu->setTouchEnabled(on);
        menu->setEnabled(on);
    }
}

void Settings::showCredits(Ref*) {
    if (left_) return;
    AudioEngine::sharedInstance()->playFXSound(kButtonSound);
    leaveFor(ScreenId::Credits);
}

// The sender is not used, which lets keyBackClicked pass null and share the same left_ check.
void Settings::goBack(Ref*) {
    if (left_) return;
    AudioEngine::sharedInstance()->playFXSound(kButtonSound);
    leaveFor(ScreenId::MainMenu);
}

void Settings::keyBackClicked() {
    goBack(nullptr);
}

// The next scene is built first, so a failure returns with this screen intact and left_ still
// false, and the player can try again.
void Settings::leaveFor(ScreenId target) {
    Scene* next = ScreenGraph::build(target);
    if (!next) {
        logWarning(kTag, "%s is not available: staying on the settings screen", ScreenGraph::name(target));
        return;
    }
    // Once per screen: a second tap in the same frame must not build another.
    left_ = true;
    // Holds the new scene through the clean-up until the Director takes it over.
    RefPtr<Scene> keep(next);
    removeAllChildren();
    // Removing the children may have freed these nodes, and the public getters would still hand
    // the old pointers out.
    backMenu_ = optionsMenu_ = creditsMenu_ = nullptr;
    music_ = sounds_ = hand_ = language_ = nullptr;
    more_ = nullptr;
    popUp_ = nullptr;
    RenderCaches::purgeUnused();
    Director::getInstance()->replaceScene(next);
}
