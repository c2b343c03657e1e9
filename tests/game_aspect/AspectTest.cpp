// Every screen fills the window at any aspect from 4:3 to 21:9 and on a
// portrait-ish window: the game is launched on each frame size, every screen
// is opened and drawn, and the window's outermost columns and rows must show
// art, not black. Screenshots go to <build>/screenshots/aspect_<screen>_<w>x<h>.png.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "app/ScreenGraph.h"
#include "engine/platform/PngWriter.h"
#include "game_app/GameAppFixture.h"
#include "settings/UserSettings.h"

namespace {

struct Frame {
    int width, height;
};

struct Shot {
    ScreenId screen;
    ScreenArgs args;
    const char* name;
    float seconds;  // how long it runs before the picture is taken
};

// The screens a player goes through, in order.
const Shot kShots[] = {
    {ScreenId::MainMenu, {}, "mainmenu", 0.5f},     {ScreenId::SelectMode, {}, "selectmode", 0.2f},
    {ScreenId::SelectStage, {0, 0}, "selectstage", 0.5f}, {ScreenId::SelectLevel, {0, 0}, "selectlevel", 0.3f},
    {ScreenId::Settings, {}, "settings", 0.2f},     {ScreenId::Armory, {}, "armory", 0.3f},
    {ScreenId::Gameboard, {0, 0}, "level", 1.0f},
};

// A pixel this dark in every channel counts as black.
constexpr int kBlack = 6;
// An edge line is a black band when at least this share of it is black.
constexpr double kBandShare = 0.9;

class AspectTest : public gameapptest::GameAppFixture, public ::testing::WithParamInterface<Frame> {
  protected:
    void SetUp() override {
        GameAppFixture::SetUp();
        const Frame& f = GetParam();
        context_ = gameapptest::glContext(f.width, f.height);
        ASSERT_NE(context_, nullptr);
        const engine::Size drawable = context_->getDrawableSize();
        engine::GLView::getInstance()->setFrameSize(drawable.width, drawable.height);
        UserSettings::sharedInstance()->setLanguage("en");
        UserSettings::sharedInstance()->setIntroShown(true);
        ASSERT_TRUE(app_.applicationDidFinishLaunching());
        drawFrames();
        step(1);
        std::filesystem::create_directories(shotDir());
    }

    static std::string shotDir() { return std::string(HS_BINARY_DIR) + "/screenshots"; }

    // Share of black pixels on one line of the picture, from (x, y) in steps
    // of (dx, dy), n pixels (rows top first).
    static double blackShare(const std::vector<std::uint8_t>& rgba, int w, int x, int y, int dx, int dy, int n) {
        int black = 0;
        for (int i = 0; i < n; ++i, x += dx, y += dy) {
            const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            black += p[0] <= kBlack && p[1] <= kBlack && p[2] <= kBlack;
        }
        return static_cast<double>(black) / n;
    }

    void shootAndCheck(const Shot& shot) {
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        ASSERT_TRUE(context_->readFramebuffer(rgba, w, h));
        ASSERT_GT(w, 0);
        ASSERT_GT(h, 0);
        const std::string path = shotDir() + "/aspect_" + shot.name + "_" + std::to_string(GetParam().width) +
                                 "x" + std::to_string(GetParam().height) + ".png";
        EXPECT_TRUE(engine::PngWriter::write(path, rgba.data(), w, h, false, false)) << path;
        struct Edge {
            const char* name;
            double share;
        } edges[] = {
            {"left column", blackShare(rgba, w, 0, 0, 0, 1, h)},
            {"right column", blackShare(rgba, w, w - 1, 0, 0, 1, h)},
            {"top row", blackShare(rgba, w, 0, 0, 1, 0, w)},
            {"bottom row", blackShare(rgba, w, 0, h - 1, 1, 0, w)},
        };
        for (const Edge& e : edges)
            EXPECT_LT(e.share, kBandShare) << shot.name << ": the " << e.name << " is black (" << e.share * 100
                                           << "% of it), see " << path;
    }

    engine::GLContext* context_ = nullptr;
    GameApplication app_;
};

TEST_P(AspectTest, EveryScreenReachesEveryEdgeOfTheWindow) {
    for (const Shot& shot : kShots) {
        SCOPED_TRACE(shot.name);
        engine::Scene* scene = ScreenGraph::build(shot.screen, shot.args);
        ASSERT_NE(scene, nullptr);
        director()->replaceScene(scene);
        step(framesFor(shot.seconds));
        ASSERT_NE(ScreenGraph::running(), nullptr);
        ASSERT_EQ(ScreenGraph::running()->screenId(), shot.screen);
        shootAndCheck(shot);
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, AspectTest,
                         ::testing::Values(Frame{2560, 1080}, Frame{1024, 768}, Frame{480, 320}, Frame{720, 1000}),
                         [](const ::testing::TestParamInfo<Frame>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
