// SelectStageParts: the selection screens' shared parts (see SelectStageParts.h).
#include "menus/SelectStageParts.h"

#include "audio/AudioEngine.h"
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

using namespace engine;

namespace {

// Static helpers that give a selection screen its backdrop, corner buttons and audio, and that
// move on to other screens through ScreenGraph and the Director. Nothing is kept between calls:
// the caller passes in its node and callbacks and gets back plain pointers to menus that are
// children of that node. There are two ways to move on. Pushing puts a scene on top and keeps the
// caller beneath it, while leaving replaces the running scene and can empty the caller first. Both
// check that the target is available before they change anything.
constexpr const char* kBackground = "selectStage.png";

// The menu is placed rather than the item, so centre is in screen's coordinates. With one menu per
// button, a caller can move or switch off one button alone.
Menu* addButtonMenu(Node* screen, MenuItem* item, Vec2 centre) {
    Menu* menu = Menu::createWithItem(item);
    menu->setPosition(centre);
    screen->addChild(menu);
    return menu;
}

MenuItemSpriteLabel* captionButton(const char* textKey, SelectStageParts::Callback callback) {
    Label* caption =
        Label::create(LocalizedStrings::getLocalizedString(textKey), SelectStageParts::kButtonsFont);
    return MenuItemSpriteLabel::create(Sprite::createWithSpriteFrameName("menuButton.png"),
                                       Sprite::createWithSpriteFrameName("menuButtonSelected.png"),
                                       std::move(callback), caption, SelectStageParts::kCaptionMargin,
                                       SelectStageParts::kCaptionMargin);
}

}  // namespace

void SelectStageParts::showBackground(Node* screen) {
    BackdropCover::addCentred(screen, kBackgroundPlist, kBackground);
}

SelectStageParts::CornerMenus SelectStageParts::showCornerButtons(Node* screen, Callback back,
                                                                  Callback armory, Callback tutorial) {
    const Size win = Director::getInstance()->getWinSize();
    const float cx = win.width / 2, cy = win.height / 2;
    // The layout hangs on a 960x640 area around the window's centre, not on the window's edges. In
    // a 1136x640 window cx is 568, so the back button's left edge falls at 568 - 480 + 30 = 118,
    // and top is 320 + 320 - 30 = 610.
    const float top = cy + kHalfHeight - kCornerMargin;
    // The buttons look their frames up by name, so the sheet has to be loaded before the first one
    // is created.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kMenusPlist);

    CornerMenus menus;
    MenuItemSprite* backItem =
        MenuItemSprite::create(Sprite::createWithSpriteFrameName("mnGoBack.png"),
                               Sprite::createWithSpriteFrameName("mnGoBackSelected.png"), std::move(back));
    Size size = backItem->getContentSize();
    menus.back = addButtonMenu(screen, backItem,
                               Vec2(cx - kHalfWidth + size.width / 2 + kCornerMargin, top - size.height / 2));

    MenuItemSpriteLabel* armoryItem = captionButton("armory", std::move(armory));
    size = armoryItem->getContentSize();
    menus.armory = addButtonMenu(
        screen, armoryItem, Vec2(cx + kHalfWidth - size.width / 2 - kCornerMargin, top - size.height / 2));

    MenuItemSpriteLabel* tutorialItem = captionButton("tutorial", std::move(tutorial));
    size = tutorialItem->getContentSize();
    menus.tutorial = addButtonMenu(screen, tutorialItem, Vec2(cx, top - size.height / 2));
    return menus;
}

void SelectStageParts::startAudio() {
    AudioEngine::sharedInstance()->startScreenAudio(kMenuMusic, {kButtonSound});
}

namespace {

// The sound waits until a scene really exists, so a refused push stays silent. A build that
// returns null gives false without a log line here.
bool push(ScreenId target, const ScreenArgs& args, const char* from) {
    if (!ScreenGraph::available(target)) {
        logWarning(from, "%s is not part of the game yet: staying here", ScreenGraph::name(target));
        return false;
    }
    Scene* scene = ScreenGraph::build(target, args);
    if (!scene) return false;
    AudioEngine::sharedInstance()->playFXSound(SelectStageParts::kButtonSound);
    Director::getInstance()->pushScene(scene);
    return true;
}

}  // namespace

bool SelectStageParts::pushArmory(const char* from) {
    return push(ScreenId::Armory, {}, from);
}

bool SelectStageParts::pushTutorial(const char* from) {
    return push(ScreenId::Tutorial, {-2, -2}, from);
}

// True means the screen has been given up, even if the main menu took the target's place. After a
// call with clear, child pointers the caller kept must not be used.
bool SelectStageParts::leaveFor(Node* screen, ScreenId target, const ScreenArgs& args, bool clear,
                                const char* from) {
    if (!ScreenGraph::available(target)) {
        logWarning(from, "%s is not part of the game yet: staying here", ScreenGraph::name(target));
        return false;
    }
    RefPtr<Node> keep(screen);  // a button's call-back may be the last to hold the screen
    if (clear) {
        // Children go before the purge, which would otherwise still find their pictures in use.
        screen->removeAllChildren();
        RenderCaches::purgeUnused();
        // Pictures that stopped actions handed to the autorelease pool go
        // with the purge after the scene change.
        Director::getInstance()->purgeCachedDataAfterFrame();
    }
    // By now the old screen may be empty, so a failed build cannot simply stay here and falls back
    // to the main menu.
    Scene* next = ScreenGraph::build(target, args);
    if (!next) {
        logWarning(from, "%s could not be built: back to the main menu", ScreenGraph::name(target));
        next = ScreenGraph::build(ScreenId::MainMenu);
    }
    if (next) Director::getInstance()->replaceScene(next);
    return true;
}
