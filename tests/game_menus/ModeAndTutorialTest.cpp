// Mode selection's share offer and the tutorial: the screen's menus stay
// silent while the pop-up is open and answer again once it closes; the
// tutorial's pages, its mock-up display, when it runs before a level and how
// it returns to the menu that opened it.
#include <gtest/gtest.h>

#include <string>

#include "engine/nodes/Label.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/MenuNavigator.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/render/SpriteFrameCache.h"
#include "menus/FacebookPopUpLayer.h"
#include "menus/Loading.h"
#include "menus/SelectLevel.h"
#include "menus/SelectMode.h"
#include "menus/SelectStage.h"
#include "menus/Tutorial.h"
#include "settings/UserSettings.h"
#include "support/LogCapture.h"
#include "tests/game_menus/MenusFixture.h"
#include "text/LocalizedStrings.h"

using engine::Vec2;

namespace {

// The share pop-up as mode selection sees it: a layer of its own over the
// screen with one button, which closes it through the owner's call-back.
class SharePopUpStandIn : public engine::Layer {
  public:
    static SharePopUpStandIn* create(SelectMode& owner) {
        auto* popUp = engine::createAutoreleased<SharePopUpStandIn>();
        engine::MenuItem* close =
            engine::MenuItem::create([popUp, &owner](engine::Ref*) { owner.popUpClosed(popUp, false); });
        close->setContentSize(engine::Size(100, 50));
        popUp->menu = engine::Menu::createWithItem(close);
        popUp->menu->setPosition(480, 100);
        popUp->addChild(popUp->menu);
        return popUp;
    }
    engine::Menu* menu = nullptr;
};

class ModeAndTutorialTest : public menustest::MenusFixture {
  protected:
    void SetUp() override {
        MenusFixture::SetUp();
        launch();
    }
    void TearDown() override {
        SelectMode::setSharePopUpBuilderForTests(nullptr);
        MenusFixture::TearDown();
    }
    static void run(float seconds) { step(framesFor(seconds)); }
    static engine::SpriteFrame* frame(const std::string& name) {
        return engine::SpriteFrameCache::getInstance()->findSpriteFrame(name);
    }
};

TEST_F(ModeAndTutorialTest, WhileTheShareOfferIsOpenTheScreensMenusDoNothing) {
    // Kept here too: closing drops the screen's reference.
    engine::RefPtr<SharePopUpStandIn> shown;
    SelectMode::setSharePopUpBuilderForTests([&shown](SelectMode& owner) {
        shown = SharePopUpStandIn::create(owner);
        return shown.get();
    });
    UserSettings::sharedInstance()->setTutorialShown(true);
    open(ScreenId::SelectMode);
    SelectMode* mode = screen<SelectMode>();
    // Every button of the screen but "get coins", and where each leads.
    struct Button {
        const char* what;
        engine::Menu* menu;
        std::size_t index;
        ScreenId leadsTo;
    };
    const Button buttons[] = {{"normal mode", mode->modeMenu(), 0, ScreenId::SelectStage},
                              {"endless mode", mode->modeMenu(), 1, ScreenId::Loading},
                              {"back", mode->backMenu(), 0, ScreenId::MainMenu},
                              {"Armory", mode->armoryMenu(), 0, ScreenId::Armory},
                              {"tutorial", mode->tutorialMenu(), 0, ScreenId::Tutorial}};
    std::vector<Vec2> at;
    for (const Button& b : buttons) at.push_back(centreOf(item(b.menu, b.index)));

    tapButton(mode->modeMenu(), 2);
    step(1);
    ASSERT_NE(shown.get(), nullptr);
    EXPECT_EQ(mode->sharePopUp(), shown.get());
    for (std::size_t i = 0; i < std::size(buttons); ++i) {
        SCOPED_TRACE(buttons[i].what);
        tap(at[i]);
        step(1);
        EXPECT_EQ(screen<SelectMode>(), mode);
        EXPECT_EQ(director()->getSceneCount(), 1u);
    }
    tapButton(mode->modeMenu(), 2);
    step(1);
    EXPECT_EQ(mode->sharePopUp(), shown.get()) << "one pop-up at a time";
    // The keys reach only the pop-up's button, and it closes the pop-up.
    engine::MenuNavigator* keys = engine::MenuNavigator::getInstance();
    key(SDLK_DOWN);
    key(SDLK_UP);
    key(SDLK_LEFT);
    EXPECT_EQ(keys->getFocusedItem(), item(shown->menu));
    key(SDLK_RETURN);
    step(1);
    EXPECT_EQ(mode->sharePopUp(), nullptr);
    EXPECT_EQ(shown->getParent(), nullptr);

    // All of them answer again.
    for (std::size_t i = 0; i < std::size(buttons); ++i) {
        SCOPED_TRACE(buttons[i].what);
        open(ScreenId::SelectMode);
        tapButton(screen<SelectMode>()->modeMenu(), 2);
        step(1);
        ASSERT_NE(screen<SelectMode>()->sharePopUp(), nullptr);
        tap(centreOf(item(shown->menu)));
        step(1);
        ASSERT_EQ(screen<SelectMode>()->sharePopUp(), nullptr);
        tap(at[i]);
        step(1);
        EXPECT_EQ(runningId(), buttons[i].leadsTo);
        while (director()->getSceneCount() > 1) director()->popScene();
    }

    // The back key still leaves, taking the pop-up along.
    open(ScreenId::SelectMode);
    tapButton(screen<SelectMode>()->modeMenu(), 2);
    step(1);
    EXPECT_TRUE(backKey());
    step(1);
    EXPECT_EQ(runningId(), ScreenId::MainMenu);
}

// The game's own offer: it opens over the screen, and its "no" gives the
// screen back its menus.
TEST_F(ModeAndTutorialTest, TheGamesShareOfferOpensAndItsNoGivesTheMenusBack) {
    open(ScreenId::SelectMode);
    SelectMode* mode = screen<SelectMode>();
    tapButton(mode->modeMenu(), 2);
    step(1);
    // Kept here too: closing drops the screen's reference.
    engine::RefPtr<FacebookPopUpLayerBase> popUp(dynamic_cast<FacebookPopUpLayerBase*>(mode->sharePopUp()));
    ASSERT_NE(popUp.get(), nullptr);
    EXPECT_TRUE(popUp->canShare()) << "a fresh player is offered the share";
    engine::MenuItem* no = nullptr;
    for (engine::Node* child : popUp->buttons()->getChildren())
        if (child->getTag() == FacebookPopUpLayerBase::kNoTag) no = dynamic_cast<engine::MenuItem*>(child);
    ASSERT_NE(no, nullptr);
    tap(centreOf(no));
    step(1);
    EXPECT_EQ(mode->sharePopUp(), nullptr);
    EXPECT_EQ(popUp->getParent(), nullptr);
    tapButton(mode->modeMenu(), 0);
    step(1);
    EXPECT_EQ(runningId(), ScreenId::SelectStage);
}

TEST_F(ModeAndTutorialTest, TheTutorialTurnsItsFourPagesOverAStillDisplay) {
    open(ScreenId::Tutorial, {0, 0});
    Tutorial* tutorial = screen<Tutorial>();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->page(), 0);
    tapButton(tutorial->continueMenu());
    step(1);
    EXPECT_EQ(tutorial->page(), 0) << "a press before the first page is ignored";
    EXPECT_EQ(audio.timesPlayed("fx_level_button.ogg"), 0);
    EXPECT_EQ(tutorial->picture(), nullptr);
    EXPECT_EQ(tutorial->continueMenu()->getPosition(),
              Vec2(480, item(tutorial->continueMenu())->getContentSize().height));

    // The mock-up: the display's masks, bars, pad and button, all in one batch.
    engine::SpriteBatchNode* mockup = tutorial->hudMockup();
    ASSERT_NE(mockup, nullptr);
    EXPECT_EQ(mockup->getParent(), tutorial);
    EXPECT_EQ(mockup->getChildrenCount(), 6u);
    auto find = [&](const char* name) -> engine::Sprite* {
        for (engine::Node* child : mockup->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite && frame(name) && sprite->isFrameDisplayed(frame(name))) return sprite;
        }
        return nullptr;
    };
    engine::Sprite* pause = engine::Sprite::createWithSpriteFrameName("mnPause.png");
    const Vec2 p(960 - pause->getContentSize().width - 10, 640 - pause->getContentSize().height - 20);
    engine::Sprite* mask = find("normalWeaponMask.png");
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->getPosition(), Vec2(p.x - mask->getContentSize().width - 10, p.y));
    engine::Sprite* reload = find("reloadBar.png");
    ASSERT_NE(reload, nullptr);
    EXPECT_EQ(reload->getPosition(), mask->getPosition() + Vec2(5, mask->getContentSize().height - 10));
    EXPECT_EQ(reload->getColor(), engine::Color3B(0, 195, 0));
    ASSERT_NE(find("lifeMask.png"), nullptr);
    EXPECT_EQ(find("lifeMask.png")->getPosition(), Vec2(10, p.y));
    ASSERT_NE(find("life.png"), nullptr);
    EXPECT_EQ(find("life.png")->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(find("controlPad.png")->getPosition(), Vec2(20, 20));
    engine::Sprite* shoot = find("shootButton.png");
    ASSERT_NE(shoot, nullptr);
    EXPECT_EQ(shoot->getPosition(), Vec2(960 - shoot->getContentSize().width - 20, 20));

    run(Tutorial::kFirstPageDelay);
    for (int page = 1; page <= 4; ++page) {
        SCOPED_TRACE(page);
        ASSERT_EQ(tutorial->page(), page);
        ASSERT_NE(tutorial->picture(), nullptr);
        EXPECT_TRUE(tutorial->picture()->isFrameDisplayed(frame("tutorial" + std::to_string(page) + ".png")));
        EXPECT_EQ(tutorial->picture()->getPosition(), Vec2(480, 320));
        EXPECT_EQ(tutorial->caption()->getString(),
                  LocalizedStrings::getLocalizedString("tutorial" + std::to_string(page)));
        EXPECT_GT(tutorial->caption()->getLocalZOrder(), tutorial->picture()->getLocalZOrder());
        EXPECT_FALSE(UserSettings::sharedInstance()->tutorialShown());
        tapButton(tutorial->continueMenu());
        step(1);
    }
    EXPECT_EQ(audio.timesPlayed("fx_level_button.ogg"), 4);
    EXPECT_TRUE(UserSettings::sharedInstance()->tutorialShown());
    ASSERT_EQ(runningId(), ScreenId::Loading);
    EXPECT_EQ(screen<Loading>()->level(), 0);
    for (const char* gone : {"tutorial1.png", "background_01.png"})
        EXPECT_EQ(frame(gone), nullptr) << gone << " is still cached";
}

// A fresh game: the first level goes through the tutorial, the next one
// straight to the loading screen; the tutorial opened from a menu later
// returns to that menu as it was left.
TEST_F(ModeAndTutorialTest, TheTutorialRunsBeforeTheFirstLevelOnlyAndReturnsToItsMenu) {
    UserSettings* settings = UserSettings::sharedInstance();
    settings->setLevelLockedValue(0, 1, false);
    open(ScreenId::SelectLevel, {0, 0});
    tap(centreOf(screen<SelectLevel>()->levelButtons()[0]));
    step(1);
    ASSERT_EQ(runningId(), ScreenId::Tutorial);
    testsupport::LogCapture log;
    run(Tutorial::kFirstPageDelay);
    for (int page = 1; page <= 4; ++page) {
        // The grid dropped the pictures nothing showed yet: the pages still come.
        engine::Sprite* picture = screen<Tutorial>()->picture();
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(picture->isFrameDisplayed(frame("tutorial" + std::to_string(page) + ".png"))) << page;
        EXPECT_GT(picture->getContentSize().width, 0) << page;
        tapButton(screen<Tutorial>()->continueMenu());
        step(1);
    }
    ASSERT_EQ(runningId(), ScreenId::Loading);
    EXPECT_EQ(log.warningCount(), 0u);
    run(Loading::kDelay + 0.05f);
    EXPECT_EQ(runningId(), ScreenId::Gameboard);

    open(ScreenId::SelectLevel, {0, 0});
    tap(centreOf(screen<SelectLevel>()->levelButtons()[1]));
    step(1);
    ASSERT_EQ(runningId(), ScreenId::Loading) << "no tutorial the second time";
    EXPECT_EQ(screen<Loading>()->level(), 1);

    // The strip, dragged to the third stage, opens the tutorial and gets it back.
    open(ScreenId::SelectStage, {0, 0});
    SelectStage* strip = screen<SelectStage>();
    drag(Vec2(480, 320), Vec2(480 - 2.f * (strip->spacingBase() + 80), 320));
    run(SelectStage::kSnapTime);
    ASSERT_EQ(strip->currentIndex(), 2);
    tapButton(strip->tutorialMenu());
    step(1);
    ASSERT_EQ(runningId(), ScreenId::Tutorial);
    EXPECT_TRUE(screen<Tutorial>()->openedFromMenu());
    EXPECT_TRUE(backKey()) << "skipped with the back key";
    step(2);
    ASSERT_EQ(screen<SelectStage>(), strip);
    EXPECT_EQ(strip->currentIndex(), 2);
    EXPECT_FLOAT_EQ(strip->strip()->getPositionX(), 480 - 2.f * (strip->spacingBase() + 80));
    EXPECT_NE(frame("stage3.png"), nullptr) << "the strip's pictures stay";
    drag(Vec2(480, 320), Vec2(480 + strip->spacingBase() + 80.f, 320));
    run(SelectStage::kSnapTime);
    EXPECT_EQ(strip->currentIndex(), 1) << "and it still follows the finger";
}

}  // namespace
