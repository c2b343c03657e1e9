// The game board on shipped levels: sentences before play, the status line,
// pause, escapes, the schedule on a tall canvas, endless levels, the way the
// display's controls reach the board, and a level that cannot be played.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/io/FileUtils.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "engine/runtime/KeypadDispatcher.h"
#include "game_board/BoardFixture.h"
#include "menus/MainMenu.h"
#include "monsters/Monster.h"
#include "presentation/SpriteOrderZ.h"
#include "support/LogCapture.h"
#include "text/LocalizedStrings.h"
#include "weapons/Weapon.h"
#include "widgets/LabelWithContainer.h"
#include "widgets/MenuItemSpriteLabel.h"

using boardtest::BoardFixture;
using engine::Vec2;

namespace {

// Looks expected wording up by key, so assertions built on it follow the string table. Literal
// expectations such as "Monsters left: 6" depend on the wording itself.
std::string text(const char* key) {
    return LocalizedStrings::getLocalizedString(key);
}

class BoardTest : public BoardFixture {};

TEST_F(BoardTest, SentencesComeBeforePlayAndTheLastOneSaysGo) {
    Gameboard* b = startLevel(0, 0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getState(), StateDialog);
    EXPECT_FALSE(b->getHud()->getCrosshair()->isVisible()) << "controls are hidden during the sentences";
    ASSERT_NE(b->getOverlayLayer(), nullptr);

    // Neither the back key nor the pause button does anything yet.
    EXPECT_TRUE(director()->getKeypadDispatcher()->dispatchBackClicked());
    // The typed null names the Node pointer parameter explicitly. The frame stepped afterwards
    // gives a menu that opens late the chance to show up before its absence is checked.
    b->pauseGame(static_cast<engine::Node*>(nullptr));
    step(1);
    EXPECT_EQ(b->getPauseMenu(), nullptr);
    EXPECT_FALSE(director()->isPaused());

    // Searches the overlay afresh on each call, so it reads the button of the sentence now
    // showing. With no matching item it returns an empty string and the comparison fails instead
    // of crashing. It needs an overlay, so it must not be called after the last sentence has
    // closed it.
    auto buttonText = [&] {
        for (engine::Node* n : b->getOverlayLayer()->getChildren())
            if (auto* menu = dynamic_cast<engine::Menu*>(n))
                if (auto* item = dynamic_cast<MenuItemSpriteLabel*>(menu->getChildren()[0]))
                    return item->getLabel()->getString();
        return std::string();
    };
    EXPECT_EQ(buttonText(), text("continue"));
    // This level has three sentences: two calls move from the first to the third, whose button
    // says go, and only the third call starts play.
    b->nextDialog(nullptr);
    b->nextDialog(nullptr);
    EXPECT_EQ(buttonText(), text("go"));
    EXPECT_EQ(b->getState(), StateDialog);
    b->nextDialog(nullptr);
    EXPECT_EQ(b->getState(), StatePlaying);
    EXPECT_EQ(b->getOverlayLayer(), nullptr);
    EXPECT_TRUE(b->getHud()->getCrosshair()->isVisible());
    EXPECT_TRUE(audio.playing);
    // The recorded calls are searched rather than compared as a whole, so other sounds made on the
    // way into play do not matter.
    const std::vector<std::string> calls = audio.take();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "playMusic bgm_graveyard.ogg loop"), calls.end());
    step(1);
    EXPECT_EQ(b->getMonsters().size(), 1u) << "the first monster comes on the first frame of play";
}

TEST_F(BoardTest, TheStatusLineSaysWhatIsLeft) {
    struct Case {
        int stage, level;
        std::string expected;
    };
    // One level for each kind of goal: a count of creatures, a clock, one boss and several bosses.
    // Stage and level count from zero, so {0, 10} is the eleventh level of the first stage.
    const Case cases[] = {
        {0, 0, "Monsters left: 6"},
        {0, 10, "Time left: 01:00"},
        {0, 9, text("killboss")},
        {0, 19, text("killallbosses")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stage) + "-" + std::to_string(c.level));
        // Each case starts another level within the same test, so the director is reset first
        // instead of carrying over the previous scene.
        engine::Director::resetForTests();
        Gameboard* b = startLevel(c.stage, c.level);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->getStatusText(), c.expected);
        // The label is checked apart from the board's own text, because the board could hold the
        // right words without having passed them to the display.
        EXPECT_EQ(b->getHud()->getInfoLabel()->getLabel()->getString(), c.expected);
    }
}

TEST_F(BoardTest, PauseOpensOnceStopsTheClockAndResumes) {
    Gameboard* b = startLevel(0, 1);
    ASSERT_NE(b, nullptr);
    skipSentences(b);
    step(30);
    // Compared again after the paused frames: an arrival or a departure in between would change
    // it.
    const std::size_t monsters = b->getMonsters().size();

    b->pauseGame(b->getHud()->getPauseItem());
    ASSERT_NE(b->getPauseMenu(), nullptr);
    EXPECT_TRUE(director()->isPaused());
    // Pausing is not a board state of its own. Code that must tell a paused board from a running
    // one has to look at the pause menu or the director, not just at getState().
    EXPECT_EQ(b->getState(), StatePlaying);
    EXPECT_FALSE(b->getHud()->getCrosshair()->isVisible());
    // Kept so that the later check compares identity: the same menu must still be there, not a
    // second one that replaced it.
    engine::Menu* menu = b->getPauseMenu();
    b->pauseGame(static_cast<engine::Node*>(nullptr));
    EXPECT_TRUE(director()->getKeypadDispatcher()->dispatchBackClicked());
    EXPECT_EQ(b->getPauseMenu(), menu) << "a second request opens no second menu";
    step(600);
    EXPECT_EQ(b->getMonsters().size(), monsters) << "nothing moves while paused";

    b->resumeGame(nullptr);
    EXPECT_EQ(b->getPauseMenu(), nullptr);
    EXPECT_FALSE(director()->isPaused());
    EXPECT_TRUE(b->getHud()->getCrosshair()->isVisible());

    // The app going away opens the menu; coming back leaves it paused.
    app.applicationDidEnterBackground();
    EXPECT_NE(b->getPauseMenu(), nullptr);
    app.applicationWillEnterForeground();
    EXPECT_TRUE(director()->isPaused());

    // Called while the director is still paused, so the change to the main menu has to get through
    // in spite of the pause.
    b->exitGame(nullptr);
    step(2);
    ScreenScene* scene = ScreenGraph::running();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->screenId(), ScreenId::MainMenu);
}

TEST_F(BoardTest, ACreatureThatGetsThroughCostsHealthAndLeavesTheBoard) {
    Gameboard* b = startLevel(0, 0);
    ASSERT_NE(b, nullptr);
    skipSentences(b);
    step(1);
    ASSERT_FALSE(b->getMonsters().empty());
    // The reference keeps the creature alive after the board drops it. Its address is compared
    // with the remaining creatures at the end, and a freed address could be reused by a new one.
    engine::RefPtr<Monster> zombie = b->getMonsters().front();
    const int damage = zombie->getDamage();
    const float width = director()->getWinSize().width;
    // Held still but for its periodic check, so its own steps do not move it.
    zombie->getSprite()->stopAllActions();
    // Stopping all actions takes the periodic check away along with the walk, so it has to be
    // started again or the crossing would go unnoticed.
    zombie->startSchedules();
    zombie->getSprite()->setPositionX(width);
    // The same wait is long enough below for the check to notice a crossing, so full health here
    // means the edge itself does not count, not that the check had yet to run.
    step(framesFor(0.6f));
    EXPECT_EQ(b->rules().playerHealth(), 100) << "exactly at the edge it has not got through";
    zombie->getSprite()->setPositionX(width + 1);
    step(framesFor(0.6f));
    EXPECT_EQ(b->rules().playerHealth(), 100 - damage);
    EXPECT_EQ(b->rules().monstersFinished(), 1);
    // The level starts at 6, and a creature that gets through is taken off the count although
    // nobody killed it.
    EXPECT_EQ(b->getStatusText(), "Monsters left: 5");
    for (const auto& m : b->getMonsters()) EXPECT_NE(m.get(), zombie.get());
    // The bar's scale is the fraction of health left: a damage of 20, for example, would give 0.8.
    EXPECT_FLOAT_EQ(b->getHud()->getLifeBar()->getScaleX(), (100.f - damage) / 100.f);
}

TEST_F(BoardTest, ScheduledCreaturesStandInTheShiftedBandOnATallCanvas) {
    // 1024x768 gives a 960x720 canvas: the band moves up by 40.
    Gameboard* b = startLevel(0, 9, 1024, 768);
    ASSERT_NE(b, nullptr);
    skipSentences(b);
    const float authored = b->rules().scheduled(0).positionY;
    // Puts schedule entry 0 on the board at once instead of waiting for its time. The index
    // matches the entry whose authored height was read above, so the two heights can be compared.
    Monster* boss = b->showNewMonster(0);
    ASSERT_NE(boss, nullptr);
    EXPECT_TRUE(boss->isBoss());
    EXPECT_FLOAT_EQ(boss->getSprite()->getPositionY(), authored + 40.f);
    // The level data's lower edge must agree with the shifted creatures, or the boss would stand
    // below its own band.
    EXPECT_GE(boss->getSprite()->getPositionY(), b->levelData()->lowerPosition);
}

TEST_F(BoardTest, AnEndlessLevelBorrowsAPlayableLevelAndSaysItsNumber) {
    Gameboard* b = startLevel(-1, -1);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->isEndlessMode());
    ASSERT_FALSE(b->levelData()->dialogs.empty());
    // The number comes from the endless counter, not from the level that was borrowed.
    EXPECT_EQ(b->levelData()->dialogs[0], "Ready for level 1");
    EXPECT_EQ(b->levelData()->prize, 0);
    // The store holds -1 while no level is borrowed, so a stage from 0 up shows that starting the
    // board recorded its choice.
    EXPECT_GE(UserSettings::sharedInstance()->endlessModeStage(), 0);
}

TEST_F(BoardTest, ThePadSteersTheCrosshairAndTheShootButtonFires) {
    Gameboard* b = startLevel(0, 0);
    ASSERT_NE(b, nullptr);
    skipSentences(b);
    HeadUpDisplay* hud = b->getHud();
    engine::Sprite* pad = hud->getControlPad();
    const engine::Rect padBox = pad->getBoundingBox();
    // The pad's box maps onto the whole canvas, so a touch halfway across and a quarter of the way
    // up must put the crosshair at the same fractions of the window. Using two different fractions
    // also shows up swapped axes.
    touch(3, Vec2(padBox.origin.x + padBox.size.width / 2, padBox.origin.y + padBox.size.height / 4), 0);
    const engine::Size win = director()->getWinSize();
    EXPECT_NEAR(b->getCrosshairPosition().x, win.width / 2, 1.f);
    EXPECT_NEAR(b->getCrosshairPosition().y, win.height / 4, 1.f);

    const int ammo = b->getWeapon()->getAmmo();
    const Vec2 shoot = centreOf(hud->getShootButton());
    // Finger 4 fires while finger 3 is still down on the pad, so the two controls have to follow
    // their touches separately.
    touch(4, shoot, 0);
    EXPECT_TRUE(b->isTriggerHeld());
    EXPECT_EQ(b->getWeapon()->getAmmo(), ammo - 1);
    touch(4, shoot, 2);
    EXPECT_FALSE(b->isTriggerHeld());
    touch(3, Vec2(padBox.origin.x, padBox.origin.y), 2);
}

TEST_F(BoardTest, ALevelThatCannotBePlayedGoesBackToTheMenuWithOneMessage) {
    // A playable level runs first, so the failing one is entered by replacing a live scene, as in
    // a real session.
    Gameboard* b = startLevel(0, 0);
    ASSERT_NE(b, nullptr);
    // A damaged copy of lvl_0_3 found before the shipped one.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "hs-board-broken";
    std::filesystem::create_directories(dir);
    // The file is well-formed XML with nothing but a music entry, so the level has to be refused
    // for what its data lacks. The temporary stream closes at the end of the statement, which
    // leaves the file complete before the level is loaded.
    std::ofstream(dir / "lvl_0_3.plist")
        << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
           "<key>backgroundMusic</key><string>bgm_graveyard</string></dict></plist>";
    std::vector<std::string> paths = engine::FileUtils::getInstance()->getSearchPaths();
    paths.insert(paths.begin(), dir.string());
    engine::FileUtils::getInstance()->setSearchPaths(paths);

    testsupport::LogCapture log;
    // The arguments are stage 0 and level 3, the same pair as in the damaged file's name.
    director()->replaceScene(ScreenGraph::build(ScreenId::Loading, {0, 3}));
    step(framesFor(0.3f));
    ScreenScene* scene = ScreenGraph::running();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->screenId(), ScreenId::MainMenu);
    EXPECT_TRUE(log.hasWarning({"lvl_0_3.plist"}));
    std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// The board's menus sit on the display, which claims every touch: a tap on
// their buttons must still reach them.
TEST_F(BoardTest, TheSentencePauseAndEndMenusTakeTaps) {
    Gameboard* b = startLevel(0, 0);
    ASSERT_NE(b, nullptr);
    auto firstItemOf = [](engine::Node* menu) -> engine::Node* {
        return menu && menu->getChildrenCount() ? menu->getChildren()[0] : nullptr;
    };
    for (int sentence = 0; sentence < 3; ++sentence) {
        // Cleared for each sentence, so a button left from the previous one cannot satisfy the
        // assertion.
        engine::Node* button = nullptr;
        for (engine::Node* n : b->getOverlayLayer()->getChildren())
            if (dynamic_cast<engine::Menu*>(n)) button = firstItemOf(n);
        ASSERT_NE(button, nullptr);
        // Goes through touch handling instead of calling nextDialog directly, which is what shows
        // that the display lets the tap through.
        tap(centreOf(button));
        step(1);
    }
    EXPECT_EQ(b->getState(), StatePlaying);

    tap(centreOf(b->getHud()->getPauseItem()));
    ASSERT_NE(b->getPauseMenu(), nullptr);
    tap(centreOf(firstItemOf(b->getPauseMenu())));  // resume
    EXPECT_EQ(b->getPauseMenu(), nullptr);
    EXPECT_FALSE(director()->isPaused());

    b->showEndingGame(LevelOutcomePlayerDied);
    ASSERT_NE(b->getEndMenu(), nullptr);
    // The items stand in the order exit, armory, retry, so retry is index 2. Reordering the menu
    // breaks this line.
    tap(centreOf(b->getEndMenu()->getChildren()[2]));  // retry
    step(framesFor(0.3f));
    // Retrying builds a new board, so it is fetched again rather than read through b. It starts
    // over at the sentences.
    Gameboard* again = board();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getState(), StateDialog);
}

}  // namespace
