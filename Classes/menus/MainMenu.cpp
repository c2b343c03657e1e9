// MainMenu: the title screen (see MainMenu.h).
#include "menus/MainMenu.h"

#include "app/ScreenGraph.h"
#include "audio/AudioEngine.h"
#include "bridges/AdsHandler.h"
#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/RenderCaches.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "level/LevelData.h"
#include "settings/UserSettings.h"
#include "text/LocalizedStrings.h"
#include "widgets/BackdropCover.h"
#include "widgets/MenuItemSpriteLabel.h"
#include "widgets/MenuWithSpritesAndLabels.h"

using namespace engine;

namespace {

constexpr const char* kTag = "MainMenu";
constexpr const char* kSkullButtonSound = "fx_skull_button.ogg";
constexpr const char* kButtonSound = "fx_level_button.ogg";

// Layout on the 960x640 design, lifted by half the extra canvas height.
constexpr float kButtonsRightMargin = 18.f;
// Heights of the button centres above the bottom edge of the design; showMenu() adds the lift.
constexpr float kPlayButtonY = 290.f;
constexpr float kSettingsButtonY = 115.f;
constexpr float kPlayCaptionLeft = 127.f;  // the skull on the button's left keeps its room
constexpr float kPlayCaptionRight = 22.f;
constexpr float kLogoMargin = 10.f;
constexpr float kScoresButtonGap = 16.f;
constexpr float kScoresCaptionMargin = 12.f;
constexpr float kLogoStartScale = 3.f;

}  // namespace

MainMenu* MainMenu::create() {
    return createAutoreleased<MainMenu>();
}

Scene* MainMenu::scene() {
    return ScreenScene::create(ScreenId::MainMenu, create());
}

// The background is added first, so that the menus and the logo are drawn over it.
bool MainMenu::init() {
    if (!Layer::init()) return false;
    AdsHandler::showAds();
    showBackground();
    showMenu();
    showLogo();
    startAudio();
    setKeypadEnabled(true);
    return true;
}

void MainMenu::showBackground() {
    const Size win = Director::getInstance()->getWinSize();
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("mainMenu.plist");
    Sprite* background = Sprite::createWithSpriteFrameName("mainMenu.png");
    background->setAnchorPoint(Vec2(0.f, 0.5f));
    background->setPosition(0.f, win.height / 2);
    // Called once the anchor and the position are set: the picture starts at the left edge and is
    // centred in height.
    BackdropCover::extendToCanvas(background);
    addChild(background);
}

void MainMenu::showMenu() {
    const Size win = Director::getInstance()->getWinSize();
    // Half of the height beyond the design's 640, so the buttons keep their place around the
    // middle: on a canvas 720 high the lift is 40 and the play button's centre is at 330 instead
    // of 290.
    const float lift = (win.height - 640.f) / 2;
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("menus.plist");

    Label* playCaption = Label::create(LocalizedStrings::getLocalizedString("play"), "buttonsFont.fnt");
    MenuItemSpriteLabel* play = MenuItemSpriteLabel::create(
        Sprite::createWithSpriteFrameName("menuButtonPlay.png"),
        Sprite::createWithSpriteFrameName("menuButtonPlaySelected.png"),
        [this](Ref* sender) { playGame(sender); }, playCaption, kPlayCaptionLeft, kPlayCaptionRight);
    // The menu has this one item, so placing the menu places the button. Half the button's width
    // is taken off to keep its right edge kButtonsRightMargin from the canvas edge, whatever the
    // picture's size.
    playMenu_ = Menu::createWithItem(play);
    playMenu_->setPosition(win.width - kButtonsRightMargin - play->getContentSize().width / 2,
                           lift + kPlayButtonY);
    addChild(playMenu_);

    MenuItemSprite* settings =
        MenuItemSprite::create(Sprite::createWithSpriteFrameName("mnSettings.png"),
                               Sprite::createWithSpriteFrameName("mnSettingsSelected.png"),
                               [this](Ref* sender) { goToSettings(sender); });
    settingsMenu_ = Menu::createWithItem(settings);
    settingsMenu_->setPosition(win.width - kButtonsRightMargin - settings->getContentSize().width / 2,
                               lift + kSettingsButtonY);
    addChild(settingsMenu_);

    // The scores kept on this machine, left of the settings button.
    Label* scoresCaption = Label::create(LocalizedStrings::getLocalizedString("scores"), "buttonsFont.fnt");
    MenuItemSpriteLabel* scores = MenuItemSpriteLabel::create(
        Sprite::createWithSpriteFrameName("menuButtonMini.png"),
        Sprite::createWithSpriteFrameName("menuButtonMiniSelected.png"),
        [this](Ref*) {
            AudioEngine::sharedInstance()->playFXSound(kButtonSound);
            leaveFor(ScreenId::Scores, {});
        },
        scoresCaption, kScoresCaptionMargin, kScoresCaptionMargin);
    scoresMenu_ = MenuWithSpritesAndLabels::createWithItem(scores);
    // Worked out from the settings button's place, so settingsMenu_ must be positioned before
    // this. From its centre, half its width, the gap and half of this button's width are taken
    // off, which leaves 16 points between the two buttons.
    scoresMenu_->setPosition(settingsMenu_->getPosition().x - settings->getContentSize().width / 2 -
                                 kScoresButtonGap - scores->getContentSize().width / 2,
                             lift + kSettingsButtonY);
    addChild(scoresMenu_);
}

// The logo drops in: it starts invisible at three times its size and reaches full opacity and its
// own size together, after kLogoDrop seconds.
void MainMenu::showLogo() {
    const Size win = Director::getInstance()->getWinSize();
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("logo.plist");
    Sprite* logo = Sprite::createWithSpriteFrameName("logoHS.png");
    const Size size = logo->getContentSize();
    // Uses the size without the scale, so this is the place where the logo comes to rest,
    // kLogoMargin from the top and right edges.
    logo->setPosition(win.width - size.width / 2 - kLogoMargin, win.height - size.height / 2 - kLogoMargin);
    logo->setOpacity(0);
    logo->setScale(kLogoStartScale);
    addChild(logo);
    logo->runAction(Spawn::create(ScaleTo::create(kLogoDrop, 1.f), FadeIn::create(kLogoDrop)));
}

// The list names the effects that this screen's buttons play; a button with a new sound should
// have it added here.
void MainMenu::startAudio() {
    // Coming back from another menu screen keeps the track going.
    AudioEngine::sharedInstance()->startScreenAudio(kMusic, {kSkullButtonSound, kButtonSound});
}

// Goes to the mode selection if there is one, otherwise straight to Loading with the stage and
// level from nextLevelToPlay().
void MainMenu::playGame(Ref*) {
    AudioEngine::sharedInstance()->playFXSound(kSkullButtonSound);
    if (ScreenGraph::available(ScreenId::SelectMode)) {
        leaveFor(ScreenId::SelectMode, {});
        return;
    }
    // Until the selection screens exist the play button goes straight to the
    // level the player is up to.
    const LevelAddress next = nextLevelToPlay(*UserSettings::sharedInstance());
    leaveFor(ScreenId::Loading, {next.stage, next.level});
}

void MainMenu::goToSettings(Ref*) {
    AudioEngine::sharedInstance()->playFXSound(kButtonSound);
    leaveFor(ScreenId::Settings, {});
}

// Walks the stages and their levels in order and returns the first unlocked level without a star.
// With 3 stars on {0, 0}, 1 on {0, 1} and none on an unlocked {0, 2}, that is {0, 2}. If every
// unlocked level has stars, the last of them is returned, and if none is unlocked, a default
// LevelAddress.
MainMenu::LevelAddress MainMenu::nextLevelToPlay(const UserSettings& settings) {
    LevelAddress last;
    for (int stage = 0; stage < LevelData::kStages; ++stage)
        for (int level = 0; level < LevelData::kLevelsPerStage; ++level) {
            // Locked levels are skipped and don't end the search, so an unlocked one further on is
            // still found.
            if (!settings.levelUnlockedForLevel(stage, level)) continue;
            if (settings.starsForLevel(stage, level) == 0) return {stage, level};
            last = {stage, level};
        }
    return last;
}

// Unlike a build that can simply be given up, this one starts when the screen is already empty, to
// keep the two screens' pictures from being in memory together. That is why the target is checked
// first, while staying is still possible.
void MainMenu::leaveFor(ScreenId target, const ScreenArgs& args) {
    if (!ScreenGraph::available(target)) {
        logWarning(kTag, "%s is not part of the game yet: staying on the main menu",
                   ScreenGraph::name(target));
        return;
    }
    // This screen's pictures go before the next screen loads its own.
    removeAllChildren();
    // The menus were children and are gone; the members must not point to them any longer.
    playMenu_ = settingsMenu_ = scoresMenu_ = nullptr;
    RenderCaches::purgeUnused();
    Scene* next = ScreenGraph::build(target, args);
    // This screen has no children left to go back to, so a new main menu takes its place.
    if (!next) {
        logWarning(kTag, "%s could not be built: back to a new main menu", ScreenGraph::name(target));
        next = MainMenu::scene();
    }
    Director::getInstance()->replaceScene(next);
}

// There is no screen behind the title, so the back key ends the game.
void MainMenu::keyBackClicked() {
    Director::getInstance()->end();
}
