// The stage strip and the level grid: the swipe and its snap, taps on open,
// locked and off-centre stages, the stage list's fallback, the grid's tiles
// with their stars and padlocks, and both screens driven by the arrow keys.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/io/FileUtils.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/MenuNavigator.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "menus/Loading.h"
#include "menus/SelectLevel.h"
#include "menus/SelectStage.h"
#include "menus/SelectStageList.h"
#include "menus/SelectStageTileMenu.h"
#include "presentation/SpriteOrderZ.h"
#include "settings/UserSettings.h"
#include "support/LogCapture.h"
#include "tests/game_menus/MenusFixture.h"

using engine::Vec2;

namespace {

// Drives the stage strip and the level grid through injected touches and key presses, then reads
// the nodes, the settings and the played sounds back. Each test opens a screen with its arguments,
// acts on it, runs frames so that any change of screen takes effect, and fetches the running
// screen again by type. A screen pointer belongs to one opening, so it is fetched anew after each
// open() whose screen is inspected. The tests share the 960 by 640 layout that launch() gives,
// which is why 480 and 320 stand for the centre throughout.
class StageAndLevelTest : public menustest::MenusFixture {
  protected:
    void SetUp() override {
        MenusFixture::SetUp();
        launch();
        // With the tutorial marked as shown, a tap on an open level leads straight to Loading;
        // otherwise the tutorial would come in between and the checks on Loading would fail.
        UserSettings::sharedInstance()->setTutorialShown(true);
    }
    static engine::SpriteFrame* frame(const char* name) {
        return engine::SpriteFrameCache::getInstance()->findSpriteFrame(name);
    }
    // False for a node that is not a sprite and for a frame missing from the cache, so a picture
    // that was never loaded fails the check instead of comparing against null.
    static bool shows(engine::Node* node, const char* frameName) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        return sprite && frame(frameName) && sprite->isFrameDisplayed(frame(frameName));
    }
    static void run(float seconds) { step(framesFor(seconds)); }
    static Vec2 middle() { return Vec2(win().width / 2, win().height / 2); }
};

TEST_F(StageAndLevelTest, AFreshPlayerSeesTheFirstStageOpenAndTheOthersLocked) {
    open(ScreenId::SelectStage, {0, 0});
    SelectStage* strip = screen<SelectStage>();
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->icons().size(), 4u);
    EXPECT_FLOAT_EQ(strip->strip()->getPositionX(), 480);
    EXPECT_FLOAT_EQ(strip->strip()->getPositionY(), 320);
    // Centre-to-centre distance of two neighbouring icons. Four icons have three such distances
    // between them, hence the extent of 3 * spacing.
    const int spacing = strip->spacingBase() + 80;
    EXPECT_EQ(strip->stripExtent(), 3 * spacing);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        engine::Sprite* icon = strip->icons()[i];
        EXPECT_TRUE(shows(icon, ("stage" + std::to_string(i + 1) + ".png").c_str()));
        EXPECT_FLOAT_EQ(icon->getPositionX(), static_cast<float>(i * spacing));
        EXPECT_EQ(icon->getTag(), i == 0 ? SelectStage::kOpenTag : SelectStage::kLockedTag);
        // Asserted, not just expected, because the padlock is read from child 0 below and an icon
        // without children would be indexed out of range.
        ASSERT_EQ(icon->getChildrenCount(), i == 0 ? 0u : 1u);
        if (i > 0) {
            engine::Node* padlock = icon->getChildren()[0];
            EXPECT_TRUE(shows(padlock, "stagePadlock.png"));
            EXPECT_EQ(padlock->getPosition(),
                      Vec2(icon->getContentSize().width / 2, icon->getContentSize().height / 2));
        }
    }

    // Its grid: level 1 open with no stars, the rest locked.
    tap(middle());
    // The tap only asks for the change of screen; a frame has to run before the grid is the
    // running screen.
    step(1);
    SelectLevel* grid = screen<SelectLevel>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->stage(), 0);
    ASSERT_EQ(grid->levelButtons().size(), 20u);
    for (int level = 0; level < 20; ++level) {
        SCOPED_TRACE(level);
        engine::Sprite* tile = grid->levelButtons()[level];
        EXPECT_TRUE(shows(tile, level == 0 ? "levelButton.png" : "levelPadlock.png"));
        // An open tile carries its level index as tag, so 0 here is the level and not a missing
        // value; locked tiles share one tag.
        EXPECT_EQ(tile->getTag(), level == 0 ? 0 : SelectLevel::kLockedTag);
        EXPECT_EQ(tile->getChildrenCount(), level == 0 ? 4u : 0u) << "three stars and a number, or nothing";
    }
    for (int star = 0; star < 3; ++star)
        EXPECT_TRUE(shows(grid->levelButtons()[0]->getChildren()[star], "starKO.png"));
}

// Released, the strip snaps to a stage: the first when it was pulled right of
// it, the last when pulled beyond it, else the nearest (halves away from the
// first), after its half-second elastic move. A drag of 10 points or less is
// a tap at the point of release.
TEST_F(StageAndLevelTest, TheStripSnapsToTheNearestStageWhenReleased) {
    // Opens all four stages, so that a case that opens nothing does so because of the drag and not
    // because of a padlock.
    UserSettings::sharedInstance()->setMaxStageUnlocked(3);
    open(ScreenId::SelectStage, {0, 0});
    // The cases below are written in multiples of this distance, so a screen is opened once
    // beforehand just to measure it.
    const float spacing = static_cast<float>(screen<SelectStage>()->spacingBase() + 80);
    struct Case {
        const char* what;
        int from;
        float dx;  // finger motion, to the right
        int expected;
        bool opens;
    };
    // The expected index is the starting index minus dx / spacing, rounded and kept within 0 to 3.
    // From stage 3, a pull of 2.2 spacings gives 0.8 and so stage 1; from stage 0, -1.4 gives
    // stage 1, -1.5 gives stage 2, and -4 is cut back to stage 3.
    const Case cases[] = {
        {"pulled right of the first stage", 0, 100, 0, false},
        {"pushed beyond the last stage", 0, -4 * spacing, 3, false},
        {"past the first stage but short of half", 0, -0.4f * spacing, 0, false},
        {"1.4 stages", 0, -1.4f * spacing, 1, false},
        {"exactly half way to the third", 0, -1.5f * spacing, 2, false},
        {"exactly onto the third", 0, -2 * spacing, 2, false},
        {"back from the last to the second", 3, 2.2f * spacing, 1, false},
        {"11 points is a drag", 1, -11, 1, false},
        {"10 points is a tap", 1, -10, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(ScreenId::SelectStage, {c.from, 0});
        SelectStage* strip = screen<SelectStage>();
        const float start = strip->strip()->getPositionX();
        // The false leaves the finger down, so the strip can be checked in mid-swipe before any
        // snap begins; the touch is ended by hand further down.
        drag(middle(), middle() + Vec2(c.dx, 0), false);
        // The tap case moves by exactly 10 points and is left out here, since only a real drag is
        // required to carry the strip along.
        if (std::abs(c.dx) > 10) {
            EXPECT_FLOAT_EQ(strip->strip()->getPositionX(), start + c.dx) << "follows";
        }
        // Lifts the same touch at the point the drag reached, so the release itself adds no
        // further motion.
        director()->getTouchDispatcher()->touchesEnded({{1, middle() + Vec2(c.dx, 0)}});
        step(1);
        if (c.opens) {
            EXPECT_EQ(runningId(), ScreenId::SelectLevel);
            continue;
        }
        // The pointer must be unchanged: had a stage opened, the lookup by type would no longer
        // find this strip.
        ASSERT_EQ(screen<SelectStage>(), strip) << "a drag opens nothing";
        // The index already names the target one frame after release, while the strip is still
        // moving; its position is only compared once the snap time has run.
        EXPECT_EQ(strip->currentIndex(), c.expected);
        run(SelectStage::kSnapTime);
        // The strip moves left by one spacing per stage: for stage 2 it rests at 480 - 2 *
        // spacing, which puts the icon at offset 2 * spacing on x 480.
        EXPECT_FLOAT_EQ(strip->strip()->getPositionX(), 480 - c.expected * spacing);
    }
}

TEST_F(StageAndLevelTest, OnlyTheCentredOpenStageOpens) {
    UserSettings* settings = UserSettings::sharedInstance();
    // Stages 0 to 2 are open, so with stage 1 in the centre both neighbours are open and only
    // their place off the centre can keep them shut.
    settings->setMaxStageUnlocked(2);
    open(ScreenId::SelectStage, {1, 0});
    SelectStage* strip = screen<SelectStage>();
    const float spacing = static_cast<float>(strip->spacingBase() + 80);
    // The open third stage shows at the right edge, and the first at the left.
    for (float x :
         {480 + spacing - strip->spacingBase() / 2.f + 20, 480 - spacing + strip->spacingBase() / 2.f - 20}) {
        // The two points work out as 580 + spacingBase / 2 and 380 - spacingBase / 2: 100 points
        // beyond the centred icon's half width on either side, which is the gap of 80 plus 20
        // points into the neighbour.
        tap(Vec2(x, 320));
        step(1);
        EXPECT_EQ(screen<SelectStage>(), strip) << "an open stage off the centre at x " << x;
    }
    // A locked stage in the centre.
    settings->setMaxStageUnlocked(0);
    // Opened again after the setting has changed, now with stage 2 in the centre and only stage 0
    // unlocked.
    open(ScreenId::SelectStage, {2, 0});
    tap(middle());
    step(1);
    EXPECT_EQ(runningId(), ScreenId::SelectStage);
    // Covers the two taps off the centre as well, as nothing in this test sets the last stage
    // itself.
    EXPECT_EQ(settings->lastStagePlayed(), 0) << "nothing stored";
    EXPECT_EQ(audio.timesPlayed("fx_level_button.ogg"), 0);
    // Stages outside the strip are brought to its ends.
    open(ScreenId::SelectStage, {7, 0});
    // Index 7 is cut to the last stage, 3, and -3 below to the first, 0.
    EXPECT_EQ(screen<SelectStage>()->currentIndex(), 3);
    open(ScreenId::SelectStage, {-3, 0});
    EXPECT_EQ(screen<SelectStage>()->currentIndex(), 0);
}

// A broken stage list never leaves the strip empty or a stage out of reach.
TEST_F(StageAndLevelTest, ABrokenStageListGivesTheFourStagesWithAMessage) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test runs going on at the same time out of each other's
    // directory.
    const fs::path root = fs::temp_directory_path() / ("hs-stagelist-" + std::to_string(::getpid()));
    fs::create_directories(root);
    const std::string real = gameapptest::resourceRoot();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(root.string());
    // Pictures and shaders still come from the real resources; only the stage list is meant to be
    // found, or missed, in the temporary root.
    files->setSearchPaths({real + "/HD", real + "/Shaders"});

    auto entry = [](const char* icon) {
        return std::string("<dict><key>stageIcon</key><string>") + icon + "</string></dict>";
    };
    // Wraps the body in a complete property list, so that these cases are faulty in their content
    // and not in their syntax; the case with broken syntax spells out its text itself.
    auto plist = [](const std::string& body) {
        return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + body + "</dict></plist>";
    };
    // Also the source for single gaps: a position the list does not fill takes the built-in
    // picture of that same position.
    const std::vector<std::string> builtIn = {"stage1.png", "stage2.png", "stage3.png", "stage4.png"};
    struct Case {
        const char* what;
        const char* text;  // null: no file at all
        std::vector<std::string> icons;
        const char* message;
    };
    // Fills positions 1 and 2 only; 3 and 4 come from the built-in list, which gives stage4,
    // stage3, stage3, stage4. The repeated picture is accepted, as the list is completed by
    // position and not by what is still unused. This and the following texts are named strings
    // because the cases keep bare pointers into them.
    const std::string shortList =
        plist("<key>stages</key><array>" + entry("stage4.png") + entry("stage3.png") + "</array>");
    // Positions 1 and 3 keep their own pictures, while 2 and 4 fall back to stage2.png and
    // stage4.png, so a faulty entry does not shift those after it.
    const std::string noIcon = plist("<key>stages</key><array>" + entry("stage2.png") + entry("") +
                                     entry("stage1.png") + "<dict/></array>");
    // The fifth entry is dropped and the first four are kept in the order listed.
    const std::string longList =
        plist("<key>stages</key><array>" + entry("stage4.png") + entry("stage3.png") + entry("stage2.png") +
              entry("stage1.png") + entry("stage1.png") + "</array>");
    const std::string noStages = plist("<key>levels</key><array/>");
    const Case cases[] = {
        {"no file", nullptr, builtIn, "stageselection.plist"},
        {"not a property list", "<plist><dict><key>stages", builtIn, "stageselection.plist"},
        {"no stages key", noStages.c_str(), builtIn, "no \"stages\""},
        {"two stages",
         shortList.c_str(),
         {"stage4.png", "stage3.png", "stage3.png", "stage4.png"},
         "lists 2"},
        {"entries without an icon",
         noIcon.c_str(),
         {"stage2.png", "stage2.png", "stage1.png", "stage4.png"},
         "no \"stageIcon\""},
        {"five stages",
         longList.c_str(),
         {"stage4.png", "stage3.png", "stage2.png", "stage1.png"},
         "lists 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears away the previous case's file; removing one that does not exist is no error,
        // which the first case relies on.
        fs::remove(root / "stageselection.plist");
        // The stream is a temporary that closes at the end of this statement, so the text is
        // completely written before the list is read.
        if (c.text) std::ofstream(root / "stageselection.plist") << c.text;
        // The file comes and goes under one name from case to case, so remembered lookups have to
        // be dropped before the next read.
        files->purgeCachedEntries();
        testsupport::LogCapture log;
        EXPECT_EQ(SelectStageList::stageIcons(), c.icons);
        EXPECT_TRUE(log.hasWarning({c.message})) << "the fault is reported";

        // Opened on the last stage, the one that a list of two entries would leave out of reach.
        open(ScreenId::SelectStage, {3, 0});
        ASSERT_NE(screen<SelectStage>(), nullptr);
        ASSERT_EQ(screen<SelectStage>()->icons().size(), 4u);
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(shows(screen<SelectStage>()->icons()[i], c.icons[i].c_str())) << i;
        // The grid's backdrop must follow the same repaired list, so stage 3 shows the fourth
        // expected icon here too.
        open(ScreenId::SelectLevel, {3, 0});
        ASSERT_NE(screen<SelectLevel>()->stageBackdrop(), nullptr);
        EXPECT_TRUE(shows(screen<SelectLevel>()->stageBackdrop(), c.icons[3].c_str()));
    }
    fs::remove_all(root);
}

// Stars 0-3 light none, the left, the left and middle, and all three; the
// middle star is added last so that it covers the others.
TEST_F(StageAndLevelTest, TheGridShowsEachLevelsStarsNumberAndPadlock) {
    UserSettings* settings = UserSettings::sharedInstance();
    // Level n gets n stars, so below one number serves as both tile index and star count.
    for (int level = 0; level < 4; ++level) {
        settings->setLevelLockedValue(2, level, false);
        settings->setStarsForLevel(2, level, level);
    }
    open(ScreenId::SelectLevel, {2, 0});
    SelectLevel* grid = screen<SelectLevel>();
    ASSERT_NE(grid, nullptr);
    engine::Sprite* first = grid->levelButtons()[0];
    const engine::Size tile = first->getContentSize();
    // The grid is centred on (480, 320): five tiles with four gaps of 26 make the width (104),
    // four rows with three gaps of 15 the height (45).
    const float left = 480 - (5 * tile.width + 104) / 2, top = 320 + (4 * tile.height + 45) / 2;
    for (int level = 0; level < 20; ++level) {
        const int row = level / 5, column = level % 5;
        // Tiles are placed by their lower left corner, so a full tile height comes off the top
        // before any row is counted. Level 7 is row 1, column 2: x is left + 2 * (width + 26), y
        // is top - 2 * height - 15.
        EXPECT_EQ(grid->levelButtons()[level]->getPosition(),
                  Vec2(left + column * (tile.width + 26), top - tile.height - row * (tile.height + 15)))
            << level;
        EXPECT_EQ(grid->levelButtons()[level]->getAnchorPoint(), Vec2(0, 0));
    }

    // The `needs` field is the smallest star count that lights this star.
    struct Star {
        Vec2 at;
        float rotation;
        int needs;
    };
    // Listed in the order the children are added: left, right, middle. The middle one needs 2 and
    // the right one 3, so two stars light the first and third child and leave the second dark.
    const Star order[] = {
        {{tile.width / 2 - 30, 8}, -20, 1}, {{tile.width / 2 + 30, 8}, 20, 3}, {{tile.width / 2, 15}, 0, 2}};
    for (int stars = 0; stars <= 3; ++stars) {
        SCOPED_TRACE(std::to_string(stars) + " stars");
        engine::Sprite* button = grid->levelButtons()[stars];
        EXPECT_EQ(button->getTag(), stars);
        ASSERT_EQ(button->getChildrenCount(), 4u);
        for (int i = 0; i < 3; ++i) {
            engine::Node* star = button->getChildren()[i];
            EXPECT_TRUE(shows(star, stars >= order[i].needs ? "starOK.png" : "starKO.png")) << i;
            EXPECT_EQ(star->getPosition(), order[i].at);
            EXPECT_FLOAT_EQ(star->getRotation(), order[i].rotation);
        }
        // The label follows the three stars as the fourth child, and shows the level index plus
        // one.
        auto* number = dynamic_cast<engine::Label*>(button->getChildren()[3]);
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->getString(), std::to_string(stars + 1));
        EXPECT_EQ(number->getPosition(), Vec2(tile.width / 2, tile.height / 2 + 8));
    }
    // Level 4 is the first one not unlocked above, so the padlocks start right after the open
    // tiles.
    EXPECT_TRUE(shows(grid->levelButtons()[4], "levelPadlock.png"));

    // Behind the grid, the stage's own picture, enlarged and without colour.
    SpriteOrderZ* backdrop = grid->stageBackdrop();
    ASSERT_NE(backdrop, nullptr);
    EXPECT_TRUE(shows(backdrop, "stage3.png"));
    EXPECT_EQ(backdrop->getPosition(), Vec2(480, 320));
    EXPECT_FLOAT_EQ(backdrop->getScale(), 1.5f);
    EXPECT_EQ(backdrop->programFile(), "MonochromeFilter.fsh");
    EXPECT_TRUE(backdrop->hasCustomProgram());

    // A tap on a locked tile does nothing; a tap on a tile's very corner counts.
    tap(centreOf(grid->levelButtons()[7]));
    step(1);
    EXPECT_EQ(screen<SelectLevel>(), grid);
    EXPECT_EQ(audio.timesPlayed("fx_level_button.ogg"), 0);
    // With the anchor at (0, 0), the tile's position is its lower left corner, the outermost point
    // that still has to count as a hit.
    tap(grid->levelButtons()[3]->getPosition());
    step(1);
    ASSERT_EQ(runningId(), ScreenId::Loading);
    EXPECT_EQ(screen<Loading>()->level(), 3);
}

// Without a mouse: the arrows reach the corner buttons, the stage icons (each
// centred as it takes the focus) and the open tiles; Enter opens them.
TEST_F(StageAndLevelTest, TheArrowsReachTheStagesAndTheOpenLevels) {
    UserSettings* settings = UserSettings::sharedInstance();
    settings->setMaxStageUnlocked(1);
    // Opens the whole first row and only columns 0 and 1 of the second, which leaves a locked tile
    // 7 under the open tile 2.
    for (int level = 0; level < 7; ++level) settings->setLevelLockedValue(1, level, false);
    engine::MenuNavigator* keys = engine::MenuNavigator::getInstance();

    open(ScreenId::SelectStage, {0, 0});
    SelectStage* strip = screen<SelectStage>();
    key(SDLK_DOWN);
    EXPECT_EQ(keys->getFocusedItem(), item(strip->backMenu())) << "the first key shows the focus";
    key(SDLK_RIGHT);
    EXPECT_EQ(keys->getFocusedItem(), item(strip->tutorialMenu()));
    key(SDLK_RIGHT);
    EXPECT_EQ(keys->getFocusedItem(), item(strip->armoryMenu()));
    key(SDLK_LEFT);
    key(SDLK_DOWN);
    EXPECT_EQ(keys->getFocusedItem(), strip->stageKeys()->tile(0)) << "below the tutorial button";
    EXPECT_FLOAT_EQ(strip->icons()[0]->getScale(), SelectStage::kFocusScale);
    // Three presses reach stage 3 from stage 0; the other two must neither wrap around nor leave
    // the row.
    for (int i = 0; i < 5; ++i) key(SDLK_RIGHT);
    EXPECT_EQ(keys->getFocusedItem(), strip->stageKeys()->tile(3)) << "the last stage stops the arrows";
    run(SelectStage::kSnapTime);
    EXPECT_EQ(strip->currentIndex(), 3);
    EXPECT_FLOAT_EQ(strip->strip()->getPositionX(), 480 - 3 * (strip->spacingBase() + 80.f));
    key(SDLK_RETURN);
    step(1);
    EXPECT_EQ(screen<SelectStage>(), strip) << "a locked stage does not open";
    // Two steps back from stage 3 lead to stage 1, the last open one, and the icon that lost the
    // focus must return to its normal size.
    key(SDLK_LEFT);
    key(SDLK_LEFT);
    EXPECT_FLOAT_EQ(strip->icons()[3]->getScale(), 1.f);
    // Lets the strip settle on stage 1 before Enter is pressed, as a stage has to be centred to
    // open.
    run(SelectStage::kSnapTime);
    key(SDLK_RETURN);
    step(1);
    SelectLevel* grid = screen<SelectLevel>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->stage(), 1);

    // The new screen shows no focus yet, so the first key again only brings it up, on the back
    // button.
    key(SDLK_DOWN);
    EXPECT_EQ(keys->getFocusedItem(), item(grid->backMenu()));
    key(SDLK_DOWN);
    EXPECT_EQ(keys->getFocusedItem(), grid->levelKeys()->tile(0)) << "the first tile, below the back button";
    key(SDLK_RIGHT);
    key(SDLK_RIGHT);
    EXPECT_EQ(keys->getFocusedItem(), grid->levelKeys()->tile(2));
    key(SDLK_UP);
    EXPECT_EQ(keys->getFocusedItem(), item(grid->tutorialMenu())) << "the button above the grid's middle";
    // Coming down from the tutorial button leads back to tile 2, not to the first tile of the row.
    key(SDLK_DOWN);
    EXPECT_EQ(keys->getFocusedItem(), grid->levelKeys()->tile(2));
    EXPECT_FALSE(grid->levelKeys()->tile(7)->isEnabled());
    // Tile 7 lies directly below tile 2 (2 + 5) but is locked, so the focus goes to tile 6, the
    // closest open one in that row.
    key(SDLK_DOWN);
    EXPECT_EQ(keys->getFocusedItem(), grid->levelKeys()->tile(6)) << "past the locked tile below";
    key(SDLK_LEFT);
    EXPECT_EQ(keys->getFocusedItem(), grid->levelKeys()->tile(5));
    key(SDLK_RIGHT);
    EXPECT_EQ(keys->getFocusedItem(), grid->levelKeys()->tile(6));
    // The focus enlarges a tile, and tile 5, which had it just before, must be back at its normal
    // size.
    EXPECT_GT(grid->levelButtons()[6]->getScale(), 1.f);
    EXPECT_FLOAT_EQ(grid->levelButtons()[5]->getScale(), 1.f);
    key(SDLK_RETURN);
    step(1);
    ASSERT_EQ(runningId(), ScreenId::Loading);
    EXPECT_EQ(screen<Loading>()->stage(), 1);
    EXPECT_EQ(screen<Loading>()->level(), 6);
}

}  // namespace
