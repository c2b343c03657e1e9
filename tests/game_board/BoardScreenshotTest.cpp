// Pictures of running boards, one per stage (a dark level, a boss level, a
// conga line), at SD and HD, written to <build>/screenshots/ to be looked at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/platform/PngWriter.h"
#include "game_board/BoardFixture.h"
#include "monsters/Monster.h"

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

INSTANTIATE_TEST_SUITE_P(Devices, BoardScreenshots,
                         ::testing::Values(Device{480, 320, "SD"}, Device{1024, 768, "HD"}),
                         [](const ::testing::TestParamInfo<Device>& info) {
                             return std::string(info.param.set);
                         });

}  // namespace
