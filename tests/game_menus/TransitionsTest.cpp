// The screen graph from the selection screens and the tutorial, one row per
// way on: from which screen, by which trigger (a tap on a button or a
// picture, the back key), with which kind of change (replace, push, pop), to
// which screen with which arguments — checked on the running scene, with the
// click sound, the music and the pictures dropped on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/render/SpriteFrameCache.h"
#include "menus/Loading.h"
#include "menus/MainMenu.h"
#include "menus/SelectLevel.h"
#include "menus/SelectMode.h"
#include "menus/SelectStage.h"
#include "menus/Tutorial.h"
#include "settings/UserSettings.h"
#include "support/LogCapture.h"
#include "tests/game_menus/MenusFixture.h"

using engine::Vec2;
using Calls = std::vector<std::string>;

namespace {

// Names what a player can do to leave a screen. The table test puts the game into each row's
// starting state, opens the screen, lets pull() turn the trigger into a touch or a key press, and
// runs a frame before it compares the running scene, the scene count, the arguments, the click and
// the music with the row. Later tests follow single effects of such a change: the stored stage,
// the dropped pictures, and a button whose screen cannot be built.
enum class Trigger {
    Play,        // the main menu's play button
    NormalMode,  // mode selection's three big buttons
    EndlessMode,
    BackButton,  // the corner buttons of the selection screens
    ArmoryButton,
    TutorialButton,
    BackKey,
    CentredStage,  // a tap on the stage in the middle of the strip
    LevelTile,     // a tap on tile `level` of the grid
    LastContinue,  // "continue" through the tutorial's four pages
};
// Told apart by the number of scenes on the director's stack: a push adds one, a pop takes one
// away, and a replacement leaves the number as it was.
enum class Change { Replace, Push, Pop };

// `tutorialSeen` is written to the settings before the screen opens, and `toArgs` is compared with
// what argsOf() reads from the screen reached. Destinations that argsOf() does not know, such as
// the Armory, therefore need empty arguments here.
struct Row {
    const char* name;
    ScreenId from;
    ScreenArgs fromArgs;
    bool tutorialSeen;
    Trigger trigger;
    int tile;  // LevelTile only
    Change change;
    ScreenId to;
    ScreenArgs toArgs;
    bool musicStops;
};

// Used in the failure message only, to say which kind of change was expected.
const char* changeName(Change c) {
    return c == Change::Replace ? "replace" : c == Change::Push ? "push" : "pop";
}

class TransitionsTest : public menustest::MenusFixture {
  protected:
    // The arguments a screen was opened with, as it shows them.
    static ScreenArgs argsOf(ScreenScene* scene) {
        // The lookup gives null when the scene holds another kind of screen, so the first match
        // decides. The strip and the grid know a stage only, hence the fixed 0 for the level.
        if (auto* s = scene->screenAs<SelectStage>()) return {s->currentIndex(), 0};
        if (auto* s = scene->screenAs<SelectLevel>()) return {s->stage(), 0};
        if (auto* s = scene->screenAs<Loading>()) return {s->stage(), s->level()};
        if (auto* s = scene->screenAs<Tutorial>()) return {s->stage(), s->level()};
        // Screens without arguments report the defaults, which match the empty braces in their
        // rows.
        return {};
    }

    // Finds the corner button on whichever selection screen is running, and gives null on any
    // other screen, which pull() turns into a failure.
    static engine::Menu* corner(Trigger t) {
        // A generic lambda, because the three screens are reached through their own types and
        // share just the names of these accessors. Any trigger other than the back and Armory
        // buttons ends up at the tutorial button.
        auto pick = [t](auto* s) -> engine::Menu* {
            return t == Trigger::BackButton     ? s->backMenu()
                   : t == Trigger::ArmoryButton ? s->armoryMenu()
                                                : s->tutorialMenu();
        };
        if (auto* s = screen<SelectMode>()) return pick(s);
        if (auto* s = screen<SelectStage>()) return pick(s);
        if (auto* s = screen<SelectLevel>()) return pick(s);
        return nullptr;
    }

    // Performs the trigger but leaves the resulting change of screen to the caller, who runs the
    // next frame. A failed ASSERT in here ends this helper only; the caller goes on and reports
    // its own mismatches.
    void pull(Trigger t, int tile) {
        switch (t) {
            case Trigger::Play:
                ASSERT_NE(screen<MainMenu>(), nullptr);
                tapButton(screen<MainMenu>()->playMenu());
                break;
            case Trigger::NormalMode:
            case Trigger::EndlessMode:
                ASSERT_NE(screen<SelectMode>(), nullptr);
                // Both modes are items of one menu: 0 is normal mode, 1 is endless mode.
                tapButton(screen<SelectMode>()->modeMenu(), t == Trigger::NormalMode ? 0 : 1);
                break;
            case Trigger::BackButton:
            case Trigger::ArmoryButton:
            case Trigger::TutorialButton:
                ASSERT_NE(corner(t), nullptr);
                tapButton(corner(t));
                break;
            case Trigger::BackKey:
                // The key must also be reported as handled, not just lead to the right screen.
                EXPECT_TRUE(backKey());
                break;
            case Trigger::CentredStage:
                ASSERT_NE(screen<SelectStage>(), nullptr);
                tap(Vec2(win().width / 2, win().height / 2));
                break;
            case Trigger::LevelTile: {
                ASSERT_NE(screen<SelectLevel>(), nullptr);
                // The checked access throws for a tile index outside the grid instead of reading
                // past the end.
                engine::Sprite* t = screen<SelectLevel>()->levelButtons().at(tile);
                tap(centreOf(t));
                break;
            }
            case Trigger::LastContinue: {
                Tutorial* tutorial = screen<Tutorial>();
                ASSERT_NE(tutorial, nullptr);
                // Waits slightly longer than the delay, so that rounding to whole frames cannot
                // leave the first page still pending.
                run(Tutorial::kFirstPageDelay + 0.05f);
                for (int page = 1; page <= Tutorial::kPages; ++page) {
                    // Checks that each tap advanced exactly one page; a tap that was lost or
                    // counted twice shows up here, on the page where it happened.
                    ASSERT_EQ(tutorial->page(), page);
                    tapButton(tutorial->continueMenu());
                    // The last tap leaves the tutorial, so no frame runs after it here: the
                    // caller's step carries out the change, and the tutorial pointer is not used
                    // again.
                    if (page < Tutorial::kPages) step(1);
                }
                break;
            }
        }
    }

    static void run(float seconds) { step(framesFor(seconds)); }
};

TEST_F(TransitionsTest, EveryWayOnFromTheSelectionScreensAndTheTutorial) {
    using S = ScreenId;
    using T = Trigger;
    using C = Change;
    // In the arguments, {-1, -1} stands for endless mode, {-2, -2} for a tutorial opened from a
    // menu, and other pairs for a stage and level. The tutorial passes its pair on: with it
    // unseen, tile 2 of stage 1 leads to Tutorial {1, 2}, and the row starting there ends at
    // Loading {1, 2}. The music stops on leaving a selection screen for a level or endless mode,
    // so rows that start in the tutorial expect no further stop.
    const Row rows[] = {
        {"play on the main menu", S::MainMenu, {}, true, T::Play, 0, C::Replace, S::SelectMode, {}, false},
        {"normal mode: the last stage played",
         S::SelectMode,
         {},
         true,
         T::NormalMode,
         0,
         C::Replace,
         S::SelectStage,
         {2, 0},
         false},
        {"endless mode after the tutorial",
         S::SelectMode,
         {},
         true,
         T::EndlessMode,
         0,
         C::Replace,
         S::Loading,
         {-1, -1},
         true},
        {"endless mode on a fresh game",
         S::SelectMode,
         {},
         false,
         T::EndlessMode,
         0,
         C::Replace,
         S::Tutorial,
         {-1, -1},
         true},
        {"mode selection's tutorial",
         S::SelectMode,
         {},
         true,
         T::TutorialButton,
         0,
         C::Push,
         S::Tutorial,
         {-2, -2},
         false},
        {"mode selection's Armory",
         S::SelectMode,
         {},
         true,
         T::ArmoryButton,
         0,
         C::Push,
         S::Armory,
         {},
         false},
        {"mode selection's back button",
         S::SelectMode,
         {},
         true,
         T::BackButton,
         0,
         C::Replace,
         S::MainMenu,
         {},
         false},
        {"mode selection's back key",
         S::SelectMode,
         {},
         true,
         T::BackKey,
         0,
         C::Replace,
         S::MainMenu,
         {},
         false},
        {"the centred open stage",
         S::SelectStage,
         {1, 0},
         true,
         T::CentredStage,
         0,
         C::Replace,
         S::SelectLevel,
         {1, 0},
         false},
        {"the strip's tutorial",
         S::SelectStage,
         {1, 0},
         true,
         T::TutorialButton,
         0,
         C::Push,
         S::Tutorial,
         {-2, -2},
         false},
        {"the strip's Armory",
         S::SelectStage,
         {1, 0},
         true,
         T::ArmoryButton,
         0,
         C::Push,
         S::Armory,
         {},
         false},
        {"the strip's back button",
         S::SelectStage,
         {1, 0},
         true,
         T::BackButton,
         0,
         C::Replace,
         S::SelectMode,
         {},
         false},
        {"the strip's back key",
         S::SelectStage,
         {1, 0},
         true,
         T::BackKey,
         0,
         C::Replace,
         S::SelectMode,
         {},
         false},
        {"an open level after the tutorial",
         S::SelectLevel,
         {1, 0},
         true,
         T::LevelTile,
         2,
         C::Replace,
         S::Loading,
         {1, 2},
         true},
        {"an open level on a fresh game",
         S::SelectLevel,
         {1, 0},
         false,
         T::LevelTile,
         2,
         C::Replace,
         S::Tutorial,
         {1, 2},
         true},
        {"the grid's tutorial",
         S::SelectLevel,
         {1, 0},
         true,
         T::TutorialButton,
         0,
         C::Push,
         S::Tutorial,
         {-2, -2},
         false},
        {"the grid's Armory",
         S::SelectLevel,
         {1, 0},
         true,
         T::ArmoryButton,
         0,
         C::Push,
         S::Armory,
         {},
         false},
        {"the grid's back button",
         S::SelectLevel,
         {1, 0},
         true,
         T::BackButton,
         0,
         C::Replace,
         S::SelectStage,
         {1, 0},
         false},
        {"the grid's back key",
         S::SelectLevel,
         {1, 0},
         true,
         T::BackKey,
         0,
         C::Replace,
         S::SelectStage,
         {1, 0},
         false},
        {"the tutorial before a level",
         S::Tutorial,
         {1, 2},
         false,
         T::LastContinue,
         0,
         C::Replace,
         S::Loading,
         {1, 2},
         false},
        {"the tutorial before endless mode",
         S::Tutorial,
         {-1, -1},
         false,
         T::LastContinue,
         0,
         C::Replace,
         S::Loading,
         {-1, -1},
         false},
        {"the tutorial skipped before a level",
         S::Tutorial,
         {0, 0},
         false,
         T::BackKey,
         0,
         C::Replace,
         S::Loading,
         {0, 0},
         false},
        {"the tutorial from a menu",
         S::Tutorial,
         {-2, -2},
         false,
         T::LastContinue,
         0,
         C::Pop,
         S::SelectLevel,
         {1, 0},
         false},
        {"the tutorial from a menu, skipped",
         S::Tutorial,
         {-2, -2},
         false,
         T::BackKey,
         0,
         C::Pop,
         S::SelectLevel,
         {1, 0},
         false},
    };

    // One launch serves all rows, so whatever a row changes has to be put back at the top of the
    // loop.
    launch();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        UserSettings* settings = UserSettings::sharedInstance();
        // Has to come before the four settings below, which it would otherwise wipe out.
        settings->resetData();
        settings->setTutorialShown(row.tutorialSeen);
        settings->setMaxStageUnlocked(1);
        // Differs from the unlocked limit of 1 on purpose of the check: normal mode must open the
        // strip at stage 2 although that stage is locked.
        settings->setLastStagePlayed(2);
        // Opens the one tile that the level rows tap, level 2 of stage 1.
        settings->setLevelLockedValue(1, 2, false);
        // Each row starts from a single screen: the one it leaves, or for a
        // tutorial opened from a menu, the level grid it was pushed over.
        while (director()->getSceneCount() > 1) director()->popScene();
        // Only a tutorial that ends in a pop needs a scene beneath it; one that goes on to Loading
        // is opened on its own.
        const bool pushed = row.from == ScreenId::Tutorial && row.change == Change::Pop;
        // The menu music plays, as it does when a player arrives here.
        AudioEngine::sharedInstance()->stopBackgroundMusic();
        AudioEngine::sharedInstance()->setBackgroundMusic("");
        open(ScreenId::MainMenu);
        if (pushed)
            open(ScreenId::SelectLevel, {1, 0});
        else
            open(row.from, row.fromArgs);
        // Taken before the tutorial is pushed, so for those rows it is the level grid that the pop
        // has to uncover.
        ScreenScene* underneath = running();
        if (pushed) {
            // Built and pushed directly, because the grid must stay on the stack below the
            // tutorial.
            director()->pushScene(ScreenGraph::build(ScreenId::Tutorial, row.fromArgs));
            step(1);
        }
        ASSERT_EQ(runningId(), row.from);
        // Usually 1, but 2 when the tutorial lies over the grid, so a pop is expected to end at 1
        // and a push at 2.
        const std::size_t depth = director()->getSceneCount();
        // Throws away the calls and effects recorded while the row was being set up, so the counts
        // below belong to the trigger alone.
        audio.take();
        audio.clearEffects();

        pull(row.trigger, row.tile);
        step(1);

        ASSERT_NE(running(), nullptr);
        // Compared by name so that a mismatch prints the two screens in words.
        EXPECT_EQ(ScreenGraph::name(runningId()), std::string(ScreenGraph::name(row.to)));
        const std::size_t expectedDepth = row.change == Change::Push  ? depth + 1
                                          : row.change == Change::Pop ? depth - 1
                                                                      : depth;
        EXPECT_EQ(director()->getSceneCount(), expectedDepth) << "not a " << changeName(row.change);
        // A matching type and depth would not reveal a grid that was built afresh, so the scene
        // object itself is compared.
        if (row.change == Change::Pop) {
            EXPECT_EQ(running(), underneath) << "the same screen comes back";
        }
        const ScreenArgs args = argsOf(running());
        EXPECT_EQ(args.stage, row.toArgs.stage);
        EXPECT_EQ(args.level, row.toArgs.level);
        // The main menu's play button has a sound of its own; every other trigger, the back key
        // included, must give the level button's click.
        const char* click = row.trigger == Trigger::Play ? "fx_skull_button.ogg" : "fx_level_button.ogg";
        EXPECT_GE(audio.timesPlayed(click), 1) << click;
        // One click per action: going through the tutorial takes four taps, one per page, so 1 +
        // 3, and every other trigger gives exactly one.
        EXPECT_EQ(audio.timesPlayed(click), 1 + (row.trigger == Trigger::LastContinue ? 3 : 0));
        const Calls calls = audio.take();
        // Only whether the music was stopped matters, not how often.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "stopMusic") > 0, row.musicStops);
        // These rows all start with the tutorial unseen, so a true value here was stored during
        // the row itself, also when the tutorial was skipped with the back key.
        if (row.from == ScreenId::Tutorial) {
            EXPECT_TRUE(settings->tutorialShown()) << "recorded as seen";
        }
    }
}

// Opening a stage remembers it; leaving the grid for a level drops the
// selection screens' pictures before the next screen loads its own.
TEST_F(TransitionsTest, OpeningAStageRemembersItAndLeavingForALevelDropsTheMenuPictures) {
    launch();
    UserSettings* settings = UserSettings::sharedInstance();
    // Keeps the tutorial from coming between the tile and the Loading screen that is expected
    // below.
    settings->setTutorialShown(true);
    settings->setMaxStageUnlocked(2);
    // Level 0 of the stage opened below gets unlocked, so that its tile reacts to the tap.
    settings->setLevelLockedValue(2, 0, false);
    open(ScreenId::SelectStage, {2, 0});
    tap(Vec2(win().width / 2, win().height / 2));
    step(1);
    ASSERT_EQ(runningId(), ScreenId::SelectLevel);
    // Already stored once the grid is open, before any level has been chosen.
    EXPECT_EQ(settings->lastStagePlayed(), 2);

    tap(centreOf(screen<SelectLevel>()->levelButtons()[0]));
    step(2);
    ASSERT_EQ(runningId(), ScreenId::Loading);
    auto* frames = engine::SpriteFrameCache::getInstance();
    // stage3.png is the picture of stage index 2, which the grid used as its backdrop. A lookup
    // that gives null means the frame has left the cache.
    for (const char* name : {"levelButton.png", "selectStage.png", "stage3.png", "mnGoBack.png"})
        EXPECT_EQ(frames->findSpriteFrame(name), nullptr) << name << " is still cached";
}

// The screens a button leads to may not be part of the game yet: the button
// logs and the screen stays.
TEST_F(TransitionsTest, AButtonWhoseScreenIsMissingLogsAndStays) {
    launch();
    // Leaves the Armory without a builder, so the screen graph has nothing to create when the
    // button asks for it.
    ScreenGraph::replaceForTests(ScreenId::Armory, nullptr);
    for (ScreenId id : {ScreenId::SelectMode, ScreenId::SelectStage, ScreenId::SelectLevel}) {
        SCOPED_TRACE(ScreenGraph::name(id));
        open(id);
        ScreenScene* before = running();
        // Capturing begins after the screen has opened, so the warning must come from the tap and
        // not from building the screen.
        testsupport::LogCapture log;
        tapButton(corner(Trigger::ArmoryButton));
        step(1);
        EXPECT_EQ(running(), before);
        // Checked besides the running scene, as a failed push must not leave an extra entry on the
        // stack either.
        EXPECT_EQ(director()->getSceneCount(), 1u);
        EXPECT_TRUE(log.hasWarning({"Armory", "not part of the game"}));
    }
}

}  // namespace
