// Tutorial: the four pages about the head-up display (see Tutorial.h).
#include "menus/Tutorial.h"

#include <string>

#include "app/ScreenGraph.h"
#include "audio/AudioEngine.h"
#include "bridges/AdsHandler.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/render/RenderCaches.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "settings/UserSettings.h"
#include "text/LocalizedStrings.h"
#include "widgets/BackdropCover.h"
#include "widgets/MenuItemSpriteLabel.h"

using namespace engine;

namespace {

// Explains the head-up display with a mock-up of it, laid out once, and four pages shown over it
// one after another. page_ drives the flow: it is 0 until a timer brings up page 1, then each
// press of the continue button moves on by one, and a press on page 4 ends the tutorial. The back
// key ends it at any point. Both endings meet in finishTutorial, where finished_ lets the work run
// once; it either pops back to the menu that opened the tutorial or goes on to the loading screen
// for stage_ and level_.
constexpr const char* kTag = "Tutorial";
// Names the timer for the first page, so that finishTutorial can cancel it with the same key.
constexpr const char* kTimerKey = "showTutorial1";
constexpr const char* kCaptionFont = "dialogsFont.fnt";
constexpr const char* kButtonsFont = "buttonsFont.fnt";
constexpr const char* kButtonSound = "fx_level_button.ogg";
constexpr const char* kPagesPlist = "tutorial.plist";
constexpr float kCaptionMargin = 15.f;
constexpr int kBackgroundZ = -1000;
constexpr int kMockupZ = 10;
constexpr int kPictureZ = 20;
constexpr int kCaptionZ = 21;
// Orders pictures inside the mock-up's batch: a mask at 1000 covers its bar at 999. The batch as a
// whole sits in the layer at kMockupZ, 10, so the pages at 20 and 21 still lie above both.
constexpr int kMaskZ = 1000;
constexpr int kBarZ = 999;
const Color3B kReloadGreen(0, 195, 0);

}  // namespace

Tutorial* Tutorial::create(int stage, int level) {
    return createAutoreleased<Tutorial>(stage, level);
}

Scene* Tutorial::scene(int stage, int level) {
    return ScreenScene::create(ScreenId::Tutorial, create(stage, level));
}

bool Tutorial::init(int stage, int level) {
    if (!Layer::init()) return false;
    stage_ = stage;
    level_ = level;
    AdsHandler::hideAds();
    const Size win = Director::getInstance()->getWinSize();
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();

    BackdropCover::addCentred(this, "background_01.plist", "background_01.png", kBackgroundZ);

    // The mock-up and the continue button look frames up by name, so the sheets are loaded before
    // either is built.
    frames->addSpriteFramesWithFile(kPagesPlist);
    frames->addSpriteFramesWithFile("hud.plist");
    hudMockup_ = SpriteBatchNode::create(kMockupTexture, kMockupCapacity);
    frames->addSpriteFramesWithFile("menus.plist");
    layOutMockup();

    // 0 stands for no page yet; showNextTutorial ignores presses until the timer has shown page 1.
    page_ = 0;
    Label* label = Label::create(LocalizedStrings::getLocalizedString("continue"), kButtonsFont);
    MenuItemSpriteLabel* next = MenuItemSpriteLabel::create(
        Sprite::createWithSpriteFrameName("menuButton.png"),
        Sprite::createWithSpriteFrameName("menuButtonSelected.png"),
        [this](Ref* sender) { showNextTutorial(dynamic_cast<Node*>(sender)); }, label, kCaptionMargin,
        kCaptionMargin);
    continueMenu_ = Menu::createWithItem(next);
    // The height of the button serves as its distance from the bottom: a button 80 high is centred
    // at y = 80, which leaves 40 free below it.
    continueMenu_->setPosition(win.width / 2, next->getContentSize().height);
    addChild(continueMenu_);

    scheduleOnce([this](float) { showTutorial1(); }, kFirstPageDelay, kTimerKey);
    setKeypadEnabled(true);
    return true;
}

// The anchor picks the point of the picture that lands on position: (0, 0) is its lower left
// corner and (0, 1) its upper left. The z value orders it among the batch's children only.
Sprite* Tutorial::addToMockup(const char* frame, Vec2 anchor, Vec2 position, int z) {
    Sprite* sprite = Sprite::createWithSpriteFrameName(frame);
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
    if (hudMockup_) hudMockup_->addChild(sprite, z);
    // A picture the batch refused (another sheet, or none) still needs an owner.
    if (sprite->getParent() != hudMockup_) addChild(sprite, kMockupZ);
    return sprite;
}

void Tutorial::layOutMockup() {
    const Size win = Director::getInstance()->getWinSize();
    // The pause button is only measured: the mock-up leaves its place free.
    MenuItemSprite* pause = MenuItemSprite::create(Sprite::createWithSpriteFrameName("mnPause.png"),
                                                   Sprite::createWithSpriteFrameName("mnPauseSelected.png"));
    const Size pauseSize = pause->getContentSize();
    // Lower left corner of the space kept for the pause button, from which the top row is
    // measured. With a 960x640 window and a 60x60 button, p is (890, 560); a weapon mask 200 wide
    // then starts at x = 890 - 200 - 10 = 680.
    const Vec2 p(win.width - pauseSize.width - 10, win.height - pauseSize.height - 20);

    // Created only for its size, which is needed before the visible mask can be placed;
    // addToMockup makes its own sprite.
    Sprite* weaponMask = Sprite::createWithSpriteFrameName("normalWeaponMask.png");
    const Size maskSize = weaponMask->getContentSize();
    const Vec2 maskAt(p.x - maskSize.width - 10, p.y);
    addToMockup("normalWeaponMask.png", Vec2(0, 0), maskAt, kMaskZ);
    // Hung by its upper left corner, 5 to the right of the mask's left edge and 10 below its top,
    // so a bar of another height still starts at the same place.
    Sprite* reload =
        addToMockup("reloadBar.png", Vec2(0, 1), Vec2(maskAt.x + 5, maskAt.y + maskSize.height - 10), kBarZ);
    reload->setColor(kReloadGreen);

    // Shares p.y with the weapon mask, so the lower edges of the two line up.
    Sprite* lifeMask = addToMockup("lifeMask.png", Vec2(0, 0), Vec2(10, p.y), kMaskZ);
    addToMockup(
        "life.png", Vec2(0, 1),
        Vec2(lifeMask->getPositionX() + 5, lifeMask->getPositionY() + lifeMask->getContentSize().height),
        kBarZ);
    addToMockup("controlPad.png", Vec2(0, 0), Vec2(20, 20), kMaskZ);
    // Measured for its width, so that the right edge of the one shown ends 20 short of the
    // window's side.
    Sprite* shoot = Sprite::createWithSpriteFrameName("shootButton.png");
    addToMockup("shootButton.png", Vec2(0, 0), Vec2(win.width - shoot->getContentSize().width - 20, 20),
                kMaskZ);
    if (hudMockup_) addChild(hudMockup_, kMockupZ);
}

// The number selects both parts of a page: 2 gives the text "tutorial2" and the frame
// "tutorial2.png". The first call creates the picture and the caption together, and later calls
// only change what they show, so the two are either both there or both null.
void Tutorial::showPage(int page) {
    const std::string n = std::to_string(page);
    const std::string text = LocalizedStrings::getLocalizedString("tutorial" + n);
    // The screen that opened the tutorial dropped, after the scene change,
    // every picture nothing showed yet, the pages among them: the sheet
    // comes back for what is missing.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kPagesPlist);
    if (!picture_) {
        const Size win = Director::getInstance()->getWinSize();
        picture_ = Sprite::createWithSpriteFrameName("tutorial" + n + ".png");
        picture_->setPosition(win.width / 2, win.height / 2);
        addChild(picture_, kPictureZ);
        caption_ = Label::create(text, kCaptionFont, 0, TextAlignment::Center);
        caption_->setPosition(win.width / 2, win.height / 2);
        addChild(caption_, kCaptionZ);
    } else {
        picture_->setDisplayFrameWithName("tutorial" + n + ".png");
        caption_->setString(text);
    }
    page_ = page;
}

void Tutorial::showTutorial1() {
    // The timer may only start the sequence; it cannot pull a later page back to the first.
    if (page_ == 0) showPage(1);
}

void Tutorial::showTutorial2() {
    showPage(2);
}

void Tutorial::showTutorial3() {
    showPage(3);
}

void Tutorial::showTutorial4() {
    showPage(4);
}

// Works out the next page from page_, which showPage updates, so each press advances by one. Once
// finished_ is set, presses during the scene change do nothing and make no sound.
void Tutorial::showNextTutorial(Node* sender) {
    if (page_ == 0 || finished_) return;  // the first page has not appeared yet
    AudioEngine::sharedInstance()->playFXSound(kButtonSound);
    switch (page_) {
        case 1:
            showTutorial2();
            break;
        case 2:
            showTutorial3();
            break;
        case 3:
            showTutorial4();
            break;
        case 4:
            finishTutorial(sender);
            break;
        default:
            break;
    }
}

void Tutorial::finishTutorial(Node*) {
    if (finished_) return;
    finished_ = true;
    // The back key can end the tutorial before page 1 has appeared, with the timer still pending.
    unschedule(kTimerKey);
    RenderCaches::purgeUnused();
    // The pages' pictures are still on screen now: they go with the purge
    // after the scene change.
    Director::getInstance()->purgeCachedDataAfterFrame();
    // Set on both ways out, and also when the back key cuts the pages short, so leaving early
    // counts as having seen the tutorial.
    UserSettings::sharedInstance()->setTutorialShown(true);
    if (openedFromMenu()) {
        // init hid the ads, so they are shown again before the menu returns. On the way to a level
        // they are not switched back on here.
        AdsHandler::showAds();
        // The menu's scene is still below on the Director's stack, because pushTutorial pushed
        // this one over it.
        Director::getInstance()->popScene();
        return;
    }
    Scene* loading = ScreenGraph::build(ScreenId::Loading, {stage_, level_});
    if (!loading) {
        logWarning(kTag, "no loading screen for stage %d, level %d: back to the main menu", stage_, level_);
        loading = ScreenGraph::build(ScreenId::MainMenu);
    }
    if (loading) Director::getInstance()->replaceScene(loading);
}

// Skips whatever pages remain instead of going back one.
void Tutorial::keyBackClicked() {
    if (finished_) return;
    AudioEngine::sharedInstance()->playFXSound(kButtonSound);
    finishTutorial(nullptr);
}
