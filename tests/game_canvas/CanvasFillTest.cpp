// Every screen fills the window at any aspect from 4:3 to 21:9 and on a
// portrait-ish window: the game is launched on each frame size, every screen
// is opened and drawn, and the window's outermost columns and rows must show
// art, not black. Screenshots go to <build>/screenshots/canvas_<screen>_<w>x<h>.png.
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
#include "tests/game_canvas/EdgeCheck.h"

namespace {

// The window size asked for; the drawable may come out different, so SetUp() reads that back from
// the context.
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
    {ScreenId::MainMenu, {}, "mainmenu", 0.5f},
    {ScreenId::SelectMode, {}, "selectmode", 0.2f},
    {ScreenId::SelectStage, {0, 0}, "selectstage", 0.5f},
    {ScreenId::SelectLevel, {0, 0}, "selectlevel", 0.3f},
    {ScreenId::Settings, {}, "settings", 0.2f},
    {ScreenId::Armory, {}, "armory", 0.3f},
    {ScreenId::Gameboard, {0, 0}, "level", 1.0f},
    {ScreenId::MoreOptions, {}, "moreoptions", 0.2f},
    {ScreenId::KeyBindings, {}, "keybindings", 0.2f},
    {ScreenId::PadBindings, {}, "padbindings", 0.2f},
    {ScreenId::Scores, {}, "scores", 0.2f},
};

// Launches the game anew for each frame size, so each size has its own application and its own
// walk through the screens.
class CanvasFillTest : public gameapptest::GameAppFixture, public ::testing::WithParamInterface<Frame> {
  protected:
    void SetUp() override {
        GameAppFixture::SetUp();
        const Frame& f = GetParam();
        context_ = gameapptest::glContext(f.width, f.height);
        ASSERT_NE(context_, nullptr);
        const engine::Size drawable = context_->getDrawableSize();
        // Set before the launch, so that the game starts up with this window's size.
        engine::GLView::getInstance()->setFrameSize(drawable.width, drawable.height);
        // A fixed language and an intro marked as seen make the screens the same whatever settings
        // were stored before.
        UserSettings::sharedInstance()->setLanguage("en");
        UserSettings::sharedInstance()->setIntroShown(true);
        ASSERT_TRUE(app_.applicationDidFinishLaunching());
        drawFrames();
        step(1);
        std::filesystem::create_directories(shotDir());
    }

    static std::string shotDir() { return std::string(HS_BINARY_DIR) + "/screenshots"; }

    // Reads the window back, saves the picture and only then checks its edges, so a failing screen
    // leaves an image to look at.
    void shootAndCheck(const Shot& shot) {
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        ASSERT_TRUE(context_->readFramebuffer(rgba, w, h));
        // The edge check divides by the width and height and reads column w - 1, so neither may be
        // zero.
        ASSERT_GT(w, 0);
        ASSERT_GT(h, 0);
        // The name carries the size asked for, which keeps the pictures of different frames apart.
        const std::string path = shotDir() + "/canvas_" + shot.name + "_" + std::to_string(GetParam().width) +
                                 "x" + std::to_string(GetParam().height) + ".png";
        EXPECT_TRUE(engine::PngWriter::write(path, rgba.data(), w, h, false, false)) << path;
        // An edge fails from 90% black upwards: on a column of 1080 pixels, 972 black ones are
        // enough.
        for (const canvastest::Edge& e : canvastest::edges(rgba, w, h))
            EXPECT_LT(e.blackShare, canvastest::kBandShare)
                << shot.name << ": the " << e.name << " is black (" << e.blackShare * 100 << "% of it), see "
                << path;
    }

    engine::GLContext* context_ = nullptr;
    GameApplication app_;
};

TEST_P(CanvasFillTest, EveryScreenReachesEveryEdgeOfTheWindow) {
    for (const Shot& shot : kShots) {
        SCOPED_TRACE(shot.name);
        engine::Scene* scene = ScreenGraph::build(shot.screen, shot.args);
        ASSERT_NE(scene, nullptr);
        director()->replaceScene(scene);
        step(framesFor(shot.seconds));
        ASSERT_NE(ScreenGraph::running(), nullptr);
        // Makes sure the picture is of the screen asked for, since a screen that had moved on to
        // another would be judged under the wrong name.
        ASSERT_EQ(ScreenGraph::running()->screenId(), shot.screen);
        shootAndCheck(shot);
    }
}

// The aspects are about 2.37 (21:9), 1.33 (4:3), 1.5, and 0.72 for the window that is taller than
// wide.
INSTANTIATE_TEST_SUITE_P(Frames, CanvasFillTest,
                         ::testing::Values(Frame{2560, 1080}, Frame{1024, 768}, Frame{480, 320},
                                           Frame{720, 1000}),
                         [](const ::testing::TestParamInfo<Frame>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, hence the plain x.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
