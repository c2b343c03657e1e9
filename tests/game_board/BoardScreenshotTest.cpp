// Pictures of running boards, one per stage (a dark level, a boss level, a
// conga line), and of the board's buttons in Spanish and Catalan (the
// sentences, the pause menu, the ending panel), at SD and HD, written to
// <build>/screenshots/ to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/platform/PngWriter.h"
#include "game_board/BoardFixture.h"
#include "monsters/Monster.h"
#include "settings/UserSettings.h"
#include "widgets/PrescaledBackdrop.h"

namespace {

struct Shot {
    const char* name;
    int stage, level;
    float seconds;  // of play before the picture
};

struct Device {
    int width, height;
    const char* set;
};

class BoardScreenshots : public boardtest::BoardFixture, public ::testing::WithParamInterface<Device> {
  protected:
    void SetUp() override {
        BoardFixture::SetUp();
        ASSERT_NE(gameapptest::glContext(GetParam().width, GetParam().height), nullptr);
        drawFrames();
        std::filesystem::create_directories(std::string(HS_BINARY_DIR) + "/screenshots");
    }
    // Writes <build>/screenshots/board_<name>_<set>.png; the share of lit pixels.
    double screenshot(const std::string& name) {
        const Device& d = GetParam();
        const gameapptest::Screenshot shot = gameapptest::writeScreenshot(
            gameapptest::glContext(d.width, d.height), "board_" + name + "_" + d.set);
        EXPECT_TRUE(shot.written) << name;
        const long pixels = static_cast<long>(shot.width) * shot.height;
        return pixels > 0 ? static_cast<double>(shot.litPixels(24)) / pixels : 0.0;
    }
};

TEST_P(BoardScreenshots, OneRunningBoardPerStage) {
    const Shot shots[] = {
        {"stage1_dark", 0, 13, 9.f},
        {"stage2_boss", 1, 19, 14.f},
        {"stage3_conga", 2, 2, 10.f},
        {"stage4", 3, 0, 9.f},
    };
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.name);
        engine::Director::resetForTests();
        drawFrames();
        engine::Random::seed(11);
        Gameboard* b = startLevel(s.stage, s.level, GetParam().width, GetParam().height);
        ASSERT_NE(b, nullptr);
        skipSentences(b);
        const engine::Size win = director()->getWinSize();
        b->getHud()->moveCrosshair(engine::Vec2(win.width * 0.4f, win.height * 0.45f), false);
        b->crosshairMove(engine::Vec2(win.width * 0.4f, win.height * 0.45f));
        step(framesFor(s.seconds));
        ASSERT_EQ(b->getState(), StatePlaying);
        EXPECT_GE(b->getMonsters().size(), 3u) << "creatures walk on the board";
        const double lit = screenshot(s.name);
        EXPECT_GT(lit, 0.02) << "the board is drawn";
    }
}

TEST_P(BoardScreenshots, TheBoardsButtonsInSpanishAndCatalan) {
    for (const char* language : {"es", "ca"}) {
        SCOPED_TRACE(language);
        UserSettings::sharedInstance()->setLanguage(language);
        engine::Director::resetForTests();
        drawFrames();
        engine::Random::seed(11);
        Gameboard* b = startLevel(0, 0, GetParam().width, GetParam().height);
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(b->getState(), StateDialog);
        step(framesFor(0.5f));
        EXPECT_GT(screenshot(std::string("buttons_") + language + "_sentence"), 0.02);  // continue
        while (b->getDialogIndex() + 1 < static_cast<int>(b->levelData()->dialogs.size())) {
            b->nextDialog(nullptr);
            step(1);
        }
        step(framesFor(0.5f));
        EXPECT_GT(screenshot(std::string("buttons_") + language + "_last_sentence"), 0.02);  // go
        skipSentences(b);
        step(framesFor(5.f));
        b->pauseGame(static_cast<engine::Node*>(nullptr));
        step(framesFor(0.5f));
        ASSERT_NE(b->getPauseMenu(), nullptr);
        EXPECT_GT(screenshot(std::string("buttons_") + language + "_pause"), 0.02);  // resume, exit
        b->resumeGame(nullptr);
        letCreaturesThroughToTheEnd(b);
        step(framesFor(1.5f));
        EXPECT_NE(b->getEndMenu(), nullptr);
        EXPECT_GT(screenshot(std::string("buttons_") + language + "_ending"), 0.02);  // retry, exit, next
    }
    UserSettings::sharedInstance()->setLanguage("en");
}

// The backdrop is drawn once into a window-sized picture and copied from
// there: the board looks as with the backdrop drawn scaled every frame, and
// the picture is not drawn again while nothing but the creatures move.
TEST_P(BoardScreenshots, ThePrescaledBackdropLooksLikeTheScaledOne) {
    Gameboard* b = startLevel(3, 0, GetParam().width, GetParam().height);
    ASSERT_NE(b, nullptr);
    skipSentences(b);
    step(framesFor(3.f));
    PrescaledBackdrop* backdrop = nullptr;
    for (engine::Node* child : b->getChildren())
        if (auto* p = dynamic_cast<PrescaledBackdrop*>(child)) backdrop = p;
    ASSERT_NE(backdrop, nullptr);
    const std::size_t prescaled = backdrop->getPrescaleCount();
    EXPECT_GE(prescaled, 1u);
    b->pauseGame(static_cast<engine::Ref*>(nullptr));
    step(framesFor(0.5f));
    EXPECT_EQ(backdrop->getPrescaleCount(), prescaled) << "drawn again though the window stayed";
    const Device& d = GetParam();
    const gameapptest::Screenshot copied = gameapptest::writeScreenshot(
        gameapptest::glContext(d.width, d.height), std::string("board_backdrop_") + d.set);
    backdrop->setPrescaling(false);
    step(1);
    const gameapptest::Screenshot scaled = gameapptest::writeScreenshot(
        gameapptest::glContext(d.width, d.height), std::string("board_backdrop_scaled_") + d.set);
    ASSERT_EQ(copied.rgba.size(), scaled.rgba.size());
    int worst = 0;
    for (std::size_t i = 0; i < copied.rgba.size(); ++i)
        worst = std::max(worst, std::abs(int(copied.rgba[i]) - int(scaled.rgba[i])));
    EXPECT_LE(worst, 1) << "the copy only rounds differently";
    // Where the context can blit, the copy is a blit of a picture kept upside
    // down; faded, it is drawn as a quad from that picture instead.
    EXPECT_EQ(backdrop->getBlitCount() > 0, engine::Renderer::getInstance()->canBlit());
    backdrop->setPrescaling(true);
    backdrop->setOpacity(254);
    step(1);
    const gameapptest::Screenshot faded = gameapptest::writeScreenshot(
        gameapptest::glContext(d.width, d.height), std::string("board_backdrop_faded_") + d.set);
    ASSERT_EQ(faded.rgba.size(), copied.rgba.size());
    worst = 0;
    for (std::size_t i = 0; i < copied.rgba.size(); ++i)
        worst = std::max(worst, std::abs(int(copied.rgba[i]) - int(faded.rgba[i])));
    EXPECT_LE(worst, 2) << "the faded backdrop is upright and in place";
    EXPECT_EQ(backdrop->getPrescaleCount(), prescaled) << "fading needs no new picture";
}

INSTANTIATE_TEST_SUITE_P(Devices, BoardScreenshots,
                         ::testing::Values(Device{480, 320, "SD"}, Device{1024, 768, "HD"}),
                         [](const ::testing::TestParamInfo<Device>& info) {
                             return std::string(info.param.set);
                         });

}  // namespace
