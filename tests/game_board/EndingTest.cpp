// The end of a level: the automatic player winning the first level from a
// fresh store, an innocent shot, what each ending records (stars, unlocking,
// the endless counter, money once), the menus and panels, the final picture,
// and pictures of a defeat and a victory.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "board/AutoPlayer.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/PngWriter.h"
#include "engine/runtime/KeypadDispatcher.h"
#include "game_board/BoardFixture.h"
#include "monsters/Monster.h"
#include "presentation/SpriteOrderZ.h"
#include "settings/UserSettings.h"

using boardtest::BoardFixture;
using engine::Vec2;

namespace {

UserSettings* store() {
    return UserSettings::sharedInstance();
}

class EndingTest : public BoardFixture {
  protected:
    // Plays with the automatic player until the end panel or menu is up.
    void autoplay(Gameboard* b, std::uint64_t seed, float maxSeconds = 240.f) {
        // Gives up quietly when maxSeconds have passed, so callers must check the state
        // themselves. The sentences are left to the player as well, since the test that uses this
        // does not skip them.
        AutoPlayer player(seed);
        // A win's panel (and the unlocking with it) arrives after the header's slide.
        for (int f = 0; f < framesFor(maxSeconds) && !(b->getState() == StateFinished && b->getEndMenu());
             ++f) {
            player.step(*b, gameapptest::kFrame);
            step(1);
        }
    }
    // What a win should add to the store: the earnings of play plus the level's prize. A defeat is
    // compared with the earnings alone.
    static int moneyAfter(Gameboard* b) { return b->rules().moneyEarned() + b->levelData()->prize; }
};

TEST_F(EndingTest, TheAutomaticPlayerWinsTheFirstLevelAndTheStoreRecordsItOnce) {
    Gameboard* b = startLevel(0, 0);
    ASSERT_NE(b, nullptr);
    // Makes sure the next level starts out locked, so that finding it open later can only be the
    // work of this win.
    ASSERT_FALSE(store()->levelUnlockedForLevel(0, 1));
    autoplay(b, 1);
    ASSERT_EQ(b->getState(), StateFinished);
    EXPECT_EQ(b->getOutcome(), LevelOutcomeWon);
    EXPECT_EQ(store()->starsForLevel(0, 0), b->getStarsObtained());
    EXPECT_GE(b->getStarsObtained(), 1);
    EXPECT_TRUE(store()->levelUnlockedForLevel(0, 1));
    EXPECT_EQ(store()->totalMonstersKilled(), 6);
    EXPECT_EQ(store()->totalLevelsCompleted(), 1);
    // The store starts fresh, so the whole balance comes from this one level. It is also the
    // baseline for the checks below that nothing is paid twice.
    const int money = store()->currentMoney();
    EXPECT_EQ(money, moneyAfter(b));
    EXPECT_GT(money, 0);

    // Nothing credits it again: the last finger lifting, the back key, the
    // app going away and back, a second finish.
    b->allButtonsReleased();
    director()->getKeypadDispatcher()->dispatchBackClicked();
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    b->finishedGame(LevelOutcomeWon);
    step(framesFor(1.f));
    EXPECT_EQ(store()->currentMoney(), money);
    // Going to the background opens the pause menu during play, but must not do so once the level
    // has ended.
    EXPECT_EQ(b->getPauseMenu(), nullptr);

    // Retry: the same level again, the money stays.
    b->retryPlay(nullptr);
    step(framesFor(0.3f));
    Gameboard* again = board();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getStage(), 0);
    EXPECT_EQ(again->getLevel(), 0);
    EXPECT_EQ(store()->currentMoney(), money);
}

TEST_F(EndingTest, ShootingAnInnocentLosesWithOutcomeTwoAndCreditsTheKillsSoFar) {
    Gameboard* b = startLevel(1, 14);  // two chrysalises stand in the scenery
    ASSERT_NE(b, nullptr);
    skipSentences(b);
    Monster* innocent = nullptr;
    // Keeps the last human found. Two stand in this level, and either will do.
    for (const auto& m : b->getMonsters())
        if (m->isHuman()) innocent = m.get();
    ASSERT_NE(innocent, nullptr);
    const engine::Rect box = innocent->getSprite()->getBoundingBox();
    b->crosshairMove(Vec2(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2));
    // Press and release both happen before the next frame, so no finger is down when the ending is
    // handled and the menu need not wait.
    b->actionButtonPressed(ActionButtonShoot);
    b->actionButtonReleased(ActionButtonShoot);
    EXPECT_TRUE(innocent->isDead());
    step(1);
    EXPECT_EQ(b->getOutcome(), LevelOutcomeHumanKilled);
    EXPECT_EQ(b->getState(), StateFinished) << "no finger down: the end menu comes at once";
    ASSERT_NE(b->getEndMenu(), nullptr);
    EXPECT_EQ(b->getEndMenu()->getChildrenCount(), 3u) << "exit, armory, retry";
    // Only the earnings of play are credited; the level's prize is left out because the level was
    // lost.
    EXPECT_EQ(store()->currentMoney(), b->rules().moneyEarned());
    EXPECT_EQ(store()->starsForLevel(1, 14), 0);
}

TEST_F(EndingTest, TheDefeatMenuWaitsForTheFingersReallyDown) {
    Gameboard* b = startLevel(0, 0);
    ASSERT_NE(b, nullptr);
    skipSentences(b);
    step(1);
    // A finger holds the pad when the player dies.
    touch(5, centreOf(b->getHud()->getControlPad()), 0);
    ASSERT_FALSE(b->getMonsters().empty());
    // The same creature is reported again and again, even after the board has let it go, so the
    // test holds its own reference.
    engine::RefPtr<Monster> zombie = b->getMonsters().front();
    // Each report costs the creature's damage once more: at 25, for example, a health of 100 would
    // be gone after four rounds. The limit of ten keeps the loop from running forever if health
    // stops falling.
    for (int i = 0; i < 10 && b->getState() == StatePlaying; ++i) {
        b->monsterHasLeftScreen(zombie.get());
        step(1);
    }
    EXPECT_EQ(b->getOutcome(), LevelOutcomePlayerDied);
    // The outcome is already decided, but the board stays in this in-between state while finger 5
    // is down.
    EXPECT_EQ(b->getState(), StateEnding);
    EXPECT_EQ(b->getEndMenu(), nullptr);
    // No frame is stepped between the lift and the checks, so the release itself has to open the
    // menu.
    touch(5, Vec2(0, 0), 2);
    EXPECT_EQ(b->getState(), StateFinished);
    EXPECT_NE(b->getEndMenu(), nullptr);
}

TEST_F(EndingTest, WhatAWinUnlocks) {
    struct Case {
        const char* what;
        int stage, level;
        bool twice;
        int maxStage;
        int buttons;  // on the panel
    };
    // The cases share one store, so their order matters. The second raises the highest stage to 1,
    // and playing it twice shows that another win does not raise it again; the third expects to
    // find that 1 still there.
    const Case cases[] = {
        {"an ordinary level opens the next", 0, 4, false, 0, 3},
        {"the last of stage 1 opens stage 2 once", 0, 19, true, 1, 3},
        {"the very last level shows only next", 3, 19, false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int round = 0; round < (c.twice ? 2 : 1); ++round) {
            engine::Director::resetForTests();
            Gameboard* b = startLevel(c.stage, c.level);
            ASSERT_NE(b, nullptr);
            skipSentences(b);
            b->showEndingGame(LevelOutcomeWon);
            // Gives the header time to finish its slide, since the panel comes only after it.
            step(framesFor(1.f));
            ASSERT_EQ(b->getState(), StateFinished);
            EXPECT_EQ(b->getStarsObtained(), 3) << "untouched";
            ASSERT_NE(b->getEndMenu(), nullptr);
            EXPECT_EQ(static_cast<int>(b->getEndMenu()->getChildrenCount()), c.buttons);
        }
        // Level 19 is the last of its stage, so there is no level after it within the stage to
        // look up.
        if (c.level < 19) {
            EXPECT_TRUE(store()->levelUnlockedForLevel(c.stage, c.level + 1));
        }
        EXPECT_EQ(store()->maxStageUnlocked(), c.maxStage);
        // Opening a stage must open its first level too, or there would be nothing in it to play.
        if (c.maxStage == 1) {
            EXPECT_TRUE(store()->levelUnlockedForLevel(1, 0));
        }
    }

    // The final picture: any lifted finger goes to the main menu.
    Gameboard* last = board();
    ASSERT_NE(last, nullptr);
    last->showCongratulations(nullptr);
    EXPECT_EQ(last->getState(), StateCongratulations);
    tap(Vec2(100, 100));
    step(2);
    ASSERT_NE(ScreenGraph::running(), nullptr);
    EXPECT_EQ(ScreenGraph::running()->screenId(), ScreenId::MainMenu);
}

TEST_F(EndingTest, AnEndlessWinRaisesTheCounterAndForgetsTheBorrowedLevel) {
    Gameboard* b = startLevel(-1, -1);
    ASSERT_NE(b, nullptr);
    skipSentences(b);
    EXPECT_GE(store()->endlessModeStage(), 0);
    b->showEndingGame(LevelOutcomeWon);
    step(framesFor(1.f));
    // The counter starts at 1, as the first board's sentence says, so one win makes it 2.
    EXPECT_EQ(store()->currentEndlessMode(), 2);
    // With both values back at -1 the next endless board is free to borrow another level instead
    // of reusing this one.
    EXPECT_EQ(store()->endlessModeStage(), -1);
    EXPECT_EQ(store()->endlessModeLevel(), -1);
    ASSERT_NE(b->getEndMenu(), nullptr);
    EXPECT_EQ(b->getEndMenu()->getChildrenCount(), 2u) << "exit and next";
    b->goToNextLevel(nullptr);
    step(framesFor(0.3f));
    Gameboard* next = board();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->isEndlessMode());
    EXPECT_EQ(next->levelData()->dialogs.front(), "Ready for level 2");
}

// Pictures of a defeat and of a victory panel with its stars.
struct Device {
    int width, height;
    // Becomes part of both the test name and the picture's file name.
    const char* set;
};

class EndingScreenshots : public BoardFixture, public ::testing::WithParamInterface<Device> {};

TEST_P(EndingScreenshots, DefeatAndVictory) {
    const Device& d = GetParam();
    ASSERT_NE(gameapptest::glContext(d.width, d.height), nullptr);
    std::filesystem::create_directories(std::string(HS_BINARY_DIR) + "/screenshots");
    for (bool won : {false, true}) {
        engine::Director::resetForTests();
        drawFrames();
        Gameboard* b = startLevel(0, 3, d.width, d.height);
        ASSERT_NE(b, nullptr);
        skipSentences(b);
        // Lets creatures walk in before the picture. The victory branch also takes the front one,
        // which needs a list that is not empty.
        step(framesFor(6.f));
        if (won) {
            // Hurt a little first: two of three stars.
            engine::RefPtr<Monster> m = b->getMonsters().front();
            b->monsterHasLeftScreen(m.get());
            b->showEndingGame(LevelOutcomeWon);
        } else {
            // Defeat is reached by losing health rather than by calling the ending directly, so
            // the picture shows a board that was really lost.
            letCreaturesThroughToTheEnd(b);
        }
        step(framesFor(1.5f));
        // The name joins the outcome and the device, for example board_victory_HD, so the four
        // pictures do not overwrite one another.
        const gameapptest::Screenshot shot =
            gameapptest::writeScreenshot(gameapptest::glContext(d.width, d.height),
                                         std::string("board_") + (won ? "victory" : "defeat") + "_" + d.set);
        // Empty pixels mean that nothing was read back; whether the file reached the disk is
        // checked separately.
        ASSERT_FALSE(shot.rgba.empty());
        EXPECT_TRUE(shot.written);
        EXPECT_EQ(b->getState(), StateFinished);
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, EndingScreenshots,
                         ::testing::Values(Device{480, 320, "SD"}, Device{1024, 768, "HD"}),
                         [](const ::testing::TestParamInfo<Device>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so a new device's set must keep to them and be unique.
                             return std::string(info.param.set);
                         });

}  // namespace
