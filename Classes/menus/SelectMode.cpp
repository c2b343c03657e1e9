// SelectMode: the mode selection screen (see SelectMode.h).
#include "menus/SelectMode.h"

#include "app/ScreenGraph.h"
#include "audio/AudioEngine.h"
#include "bridges/AdsHandler.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "menus/FacebookPopUpLayer.h"
#include "menus/SelectStageParts.h"
#include "settings/UserSettings.h"
#include "text/LocalizedStrings.h"
#include "widgets/MenuItemSpriteLabel.h"

using namespace engine;

namespace {

// Builds the mode screen from a column of three big buttons and the shared corner buttons, and
// turns their taps into scene changes or a pop-up. Changes that replace the screen go through
// SelectStageParts::leaveFor; when it reports success, forgetChildren sets leaving_ and clears the
// child pointers, after which the handlers that replace the screen or open the pop-up return
// early. The Armory and the tutorial are pushed instead and leave this state as it is. getCoins
// and popUpClosed work as a pair around popUp_: the first switches the menus off, the second
// switches them on again.
constexpr const char* kTag = "SelectMode";
constexpr const char* kBigFont = "buttonsBigFont.fnt";
constexpr int kPopUpZ = 100;  // above everything of the screen

// The game's share-for-reward pop-up, over the platform's social plug-in.
Node* gameSharePopUp(SelectMode& owner) {
    SelectMode* screen = &owner;  // the pop-up is the screen's child: the screen outlives it
    return FacebookPopUpLayerBase::create(
        [screen](FacebookPopUpLayerBase* popUp, bool accepted) { screen->popUpClosed(popUp, accepted); });
}

SelectMode::SharePopUpBuilder& sharePopUpBuilder() {
    // A function-local static is built on first use and returned by reference, so the setter below
    // can replace the builder that getCoins calls.
    static SelectMode::SharePopUpBuilder builder = gameSharePopUp;
    return builder;
}

MenuItemSpriteLabel* bigButton(const char* textKey, MenuItem::Callback callback) {
    Label* caption = Label::create(LocalizedStrings::getLocalizedString(textKey), kBigFont);
    return MenuItemSpriteLabel::create(Sprite::createWithSpriteFrameName("menuButtonBig.png"),
                                       Sprite::createWithSpriteFrameName("menuButtonBigSelected.png"),
                                       std::move(callback), caption, SelectStageParts::kCaptionMargin,
                                       SelectStageParts::kCaptionMargin);
}

}  // namespace

void SelectMode::setSharePopUpBuilderForTests(SharePopUpBuilder builder) {
    // Calling an empty std::function throws, so an empty builder is swapped for gameSharePopUp and
    // getCoins can call the result unchecked.
    sharePopUpBuilder() = builder ? std::move(builder) : SharePopUpBuilder(gameSharePopUp);
}

SelectMode* SelectMode::create() {
    return createAutoreleased<SelectMode>();
}

Scene* SelectMode::scene() {
    return ScreenScene::create(ScreenId::SelectMode, create());
}

bool SelectMode::init() {
    if (!Layer::init()) return false;
    AdsHandler::showAds();
    showBackground();
    showMenu();
    setKeypadEnabled(true);
    return true;
}

void SelectMode::showBackground() {
    SelectStageParts::showBackground(this);
}

void SelectMode::showMenu() {
    const Size win = Director::getInstance()->getWinSize();
    SelectStageParts::CornerMenus corners = SelectStageParts::showCornerButtons(
        this, [this](Ref* sender) { goBack(sender); }, [this](Ref* sender) { goToEquipment(sender); },
        [this](Ref* sender) { showTutorial(sender); });
    // The corner menus are kept so that setMenusActive can switch them together with the mode
    // menu.
    backMenu_ = corners.back;
    armoryMenu_ = corners.armory;
    tutorialMenu_ = corners.tutorial;

    modeMenu_ = Menu::create({bigButton("normalmode", [this](Ref* sender) { playNormalMode(sender); }),
                              bigButton("endlessmode", [this](Ref* sender) { playEndlessMode(sender); }),
                              bigButton("getcoins", [this](Ref* sender) { getCoins(sender); })});
    modeMenu_->alignItemsVerticallyWithPadding(kModeButtonsGap);
    modeMenu_->setPosition(win.width / 2, win.height / 2);
    addChild(modeMenu_);
}

void SelectMode::forgetChildren() {
    // Callers run this only after leaveFor has returned true; if the change fails, the pointers
    // stay valid and the buttons can be used again.
    leaving_ = true;
    modeMenu_ = backMenu_ = armoryMenu_ = tutorialMenu_ = nullptr;
    popUp_ = nullptr;
}

void SelectMode::playNormalMode(Ref*) {
    if (leaving_) return;
    AudioEngine::sharedInstance()->playFXSound(SelectStageParts::kButtonSound);
    const ScreenArgs args{UserSettings::sharedInstance()->lastStagePlayed(), 0};
    // Holds the screen until the method ends: the scene change may drop other references to it,
    // and forgetChildren still writes to its members.
    RefPtr<SelectMode> keep(this);
    if (SelectStageParts::leaveFor(this, ScreenId::SelectStage, args, true, kTag)) forgetChildren();
}

void SelectMode::playEndlessMode(Ref*) {
    if (leaving_) return;
    const ScreenId target =
        UserSettings::sharedInstance()->tutorialShown() ? ScreenId::Loading : ScreenId::Tutorial;
    // Checked before the sound and the music stop, so an unavailable target leaves the screen as
    // it was, with its music still playing.
    if (!ScreenGraph::available(target)) {
        logWarning(kTag, "%s is not part of the game yet: staying here", ScreenGraph::name(target));
        return;
    }
    AudioEngine::sharedInstance()->playFXSound(SelectStageParts::kButtonSound);
    AudioEngine::sharedInstance()->stopBackgroundMusic();
    RefPtr<SelectMode> keep(this);
    if (SelectStageParts::leaveFor(this, target, {-1, -1}, true, kTag)) forgetChildren();
}

void SelectMode::getCoins(Ref*) {
    // One pop-up at a time: popUp_ stays set until popUpClosed clears it.
    if (popUp_ || leaving_) return;
    // No menu of the screen reacts while the pop-up is shown.
    setMenusActive(false);
    Node* popUp = sharePopUpBuilder()(*this);
    // Without a pop-up nothing will call popUpClosed later, so the menus must be switched on again
    // here.
    if (!popUp) {
        setMenusActive(true);
        return;
    }
    popUp_ = popUp;
    addChild(popUp, kPopUpZ);
}

void SelectMode::popUpClosed(Node* popUp, bool) {
    RefPtr<Node> keep(popUp);  // the pop-up may be closing from its own button
    if (popUp && popUp->getParent() == this) popUp->removeFromParent();
    if (popUp == popUp_) popUp_ = nullptr;
    // modeMenu_ is null once forgetChildren has run, so a pop-up that closes late does not touch
    // the menus of a screen being left.
    if (modeMenu_) setMenusActive(true);
}

void SelectMode::setMenusActive(bool active) {
    for (Menu* menu : {modeMenu_, backMenu_, armoryMenu_, tutorialMenu_}) {
        if (!menu) continue;
        menu->setTouchEnabled(active);
        menu->setEnabled(active);
    }
}

void SelectMode::goToEquipment(Ref*) {
    SelectStageParts::pushArmory(kTag);
}

void SelectMode::showTutorial(Ref*) {
    SelectStageParts::pushTutorial(kTag);
}

void SelectMode::goBack(Ref*) {
    // popUp_ is not tested here, which is what lets the back key leave while the pop-up is open.
    if (leaving_) return;
    AudioEngine::sharedInstance()->playFXSound(SelectStageParts::kButtonSound);
    RefPtr<SelectMode> keep(this);
    if (SelectStageParts::leaveFor(this, ScreenId::MainMenu, {}, true, kTag)) forgetChildren();
}

void SelectMode::keyBackClicked() {
    goBack(nullptr);
}
