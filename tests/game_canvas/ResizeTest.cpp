// A window resized while the game runs: a menu is built again on a canvas of
// the new aspect at once, with one scale on both axes; a level keeps its
// canvas and its state, shown whole in the new frame, and the next screen
// gets the new canvas.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "app/ScreenGraph.h"
#include "board/Gameboard.h"
#include "engine/nodes/LayerColor.h"
#include "engine/platform/PngWriter.h"
#include "game_app/GameAppFixture.h"
#include "menus/MainMenu.h"
#include "menus/SelectLevel.h"
#include "settings/UserSettings.h"
#include "tests/game_canvas/EdgeCheck.h"

using engine::GLView;
using engine::ResolutionPolicy;
using engine::Size;

namespace {

class ResizeTest : public gameapptest::GameAppFixture {
  protected:
    void SetUp() override {
        GameAppFixture::SetUp();
        GLView::getInstance()->setFrameSize(960, 640);
        UserSettings::sharedInstance()->setIntroShown(true);
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        step(1);
    }
    // What the desktop host does when the window's size changes.
    void resize(float width, float height) {
        GLView::getInstance()->setFrameSize(width, height);
        app.applicationDidChangeFrameSize();
        step(2);
    }
    static void open(ScreenId id, const ScreenArgs& args = {}) {
        director()->replaceScene(ScreenGraph::build(id, args));
        step(2);
    }
    static void expectCanvasFits(Size frame) {
        const GLView* view = GLView::getInstance();
        const Size expected = GameApplication::fitCanvas(frame).designSize;
        EXPECT_NEAR(win().width, expected.width, 0.01f);
        EXPECT_NEAR(win().height, expected.height, 0.01f);
        EXPECT_FLOAT_EQ(view->getScaleX(), view->getScaleY()) << "stretched";
        EXPECT_NEAR(view->getViewportRect().size.width, frame.width, 1.f);
        EXPECT_NEAR(view->getViewportRect().size.height, frame.height, 1.f);
    }

    GameApplication app;
};

TEST_F(ResizeTest, AMenuIsBuiltAgainOnTheCanvasOfTheNewFrame) {
    struct Case {
        float width, height;
    } cases[] = {{2560, 1080}, {1024, 768}, {720, 1000}, {1920, 1080}, {960, 640}};
    open(ScreenId::SelectLevel, {2, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        engine::Node* before = running()->screen();
        resize(c.width, c.height);
        expectCanvasFits(Size(c.width, c.height));
        ASSERT_NE(running(), nullptr);
        EXPECT_EQ(running()->screenId(), ScreenId::SelectLevel);
        EXPECT_EQ(running()->args().stage, 2) << "opened with the same stage";
        EXPECT_NE(running()->screen(), before) << "built again";
        EXPECT_EQ(GLView::getInstance()->getResolutionPolicy(), ResolutionPolicy::NoBorder);
    }
}

TEST_F(ResizeTest, ASizeOfTheSameAspectOnlyScales) {
    open(ScreenId::MainMenu);
    engine::Node* before = running()->screen();
    resize(1920, 1280);
    EXPECT_EQ(running()->screen(), before);
    EXPECT_EQ(win(), Size(960, 640));
    EXPECT_FLOAT_EQ(GLView::getInstance()->getScaleX(), 2.f);
}

TEST_F(ResizeTest, ALevelKeepsItsCanvasAndStateAndTheNextScreenGetsTheNewOne) {
    open(ScreenId::Gameboard, {0, 0});
    auto* board = running()->screenAs<Gameboard>();
    ASSERT_NE(board, nullptr);
    step(gameapptest::GameAppFixture::framesFor(2.f));
    const GameboardState state = board->getState();

    resize(2560, 1080);
    ASSERT_EQ(running()->screenAs<Gameboard>(), board) << "the level was not rebuilt";
    EXPECT_EQ(board->getState(), state);
    EXPECT_EQ(win(), Size(960, 640)) << "the level's canvas";
    const GLView* view = GLView::getInstance();
    EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::ShowAll) << "all of it on screen, nothing cut";
    EXPECT_FLOAT_EQ(view->getScaleX(), view->getScaleY());
    EXPECT_FLOAT_EQ(view->getScaleY(), 1080.f / 640.f);

    open(ScreenId::MainMenu);
    ASSERT_NE(running(), nullptr);
    EXPECT_EQ(running()->screenId(), ScreenId::MainMenu);
    expectCanvasFits(Size(2560, 1080));
    EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::NoBorder);
}

// The level's canvas shown whole in a 21:9 frame: the bands beside it show
// the level's backdrop continued, not black.
class ResizeDrawTest : public gameapptest::GameAppFixture {};

TEST_F(ResizeDrawTest, ALevelKeptOnItsCanvasFillsTheWideFrame) {
    // The window is 2560x1080 from the start; the game is told 960x640 at
    // launch, then the real size, as a maximised window would.
    engine::GLContext* context = gameapptest::glContext(2560, 1080);
    ASSERT_NE(context, nullptr);
    GLView::getInstance()->setFrameSize(960, 640);
    UserSettings::sharedInstance()->setIntroShown(true);
    GameApplication app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    engine::Director* director = engine::Director::getInstance();
    director->setDrawHook([](engine::Scene* s) { engine::Renderer::getInstance()->drawScene(s); });
    director->replaceScene(ScreenGraph::build(ScreenId::Gameboard, {0, 0}));
    for (int i = 0; i < 60; ++i) director->stepFrame(gameapptest::kFrame);

    GLView::getInstance()->setFrameSize(2560, 1080);
    app.applicationDidChangeFrameSize();
    director->stepFrame(gameapptest::kFrame);
    EXPECT_EQ(director->getWinSize(), Size(960, 640));

    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(context->readFramebuffer(rgba, w, h));
    ASSERT_EQ(w, 2560);
    const std::string dir = std::string(HS_BINARY_DIR) + "/screenshots";
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/canvas_level_kept_canvas_2560x1080.png";
    EXPECT_TRUE(engine::PngWriter::write(path, rgba.data(), w, h, false, false)) << path;
    for (const canvastest::Edge& e : canvastest::edges(rgba, w, h))
        EXPECT_LT(e.blackShare, canvastest::kBandShare) << "the " << e.name << " is black, see " << path;
}

}  // namespace

// The board's dims (sentences before play, defeat, victory) in a window
// resized while the level runs: the bands beside the kept canvas darken as
// much as the canvas does, so the dim reads as one layer over the window.
// Each frame is drawn again with the dim and with the dim's colour
// transparent, and the bands' green and blue compared:
// a dim of alpha 150 keeps about 41 % of them (the defeat's adds red only).
class ResizeDimTest : public gameapptest::GameAppFixture {
  protected:
    // Mean green+blue outside the canvas's viewport (which is centred,
    // so the read-back's row order does not matter).
    static double bandBrightness(const gameapptest::Screenshot& shot) {
        const engine::Rect vp = GLView::getInstance()->getViewportRect();
        double sum = 0;
        long count = 0;
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x) {
                if (x >= vp.origin.x - 2 && x < vp.origin.x + vp.size.width + 2 && y >= vp.origin.y - 2 &&
                    y < vp.origin.y + vp.size.height + 2)
                    continue;
                const std::uint8_t* p = &shot.rgba[(static_cast<std::size_t>(y) * shot.width + x) * 4];
                sum += p[1] + p[2];
                ++count;
            }
        return count ? sum / count : 0;
    }
};

TEST_F(ResizeDimTest, TheBoardsDimsCoverTheBandsOfAResizedWindow) {
    struct Shape {
        int width, height;
    } shapes[] = {{2560, 1080}, {1024, 900}};
    enum class Moment { Sentences, Defeat, Victory };
    for (const Shape& shape : shapes) {
        for (Moment moment : {Moment::Sentences, Moment::Defeat, Moment::Victory}) {
            const char* name = moment == Moment::Sentences ? "sentences"
                               : moment == Moment::Defeat  ? "defeat"
                                                           : "victory";
            SCOPED_TRACE(testing::Message() << name << " at " << shape.width << "x" << shape.height);
            engine::GLContext* context = gameapptest::glContext(shape.width, shape.height);
            ASSERT_NE(context, nullptr);
            engine::Director::resetForTests();
            GLView::resetForTests();
            GLView::getInstance()->setFrameSize(960, 640);
            UserSettings::sharedInstance()->setIntroShown(true);
            GameApplication app;
            ASSERT_TRUE(app.applicationDidFinishLaunching());
            drawFrames();
            open(ScreenId::Gameboard, {0, 0});
            auto* board = running()->screenAs<Gameboard>();
            ASSERT_NE(board, nullptr);
            step(30);
            GLView::getInstance()->setFrameSize(static_cast<float>(shape.width),
                                                static_cast<float>(shape.height));
            app.applicationDidChangeFrameSize();
            ASSERT_EQ(GLView::getInstance()->getResolutionPolicy(), ResolutionPolicy::ShowAll);
            if (moment != Moment::Sentences) {
                while (board->getState() == StateDialog) board->nextDialog(nullptr);
                board->showEndingGame(moment == Moment::Defeat ? LevelOutcomePlayerDied : LevelOutcomeWon);
                step(framesFor(1.f));
            }
            step(1);
            engine::LayerColor* dim = board->getOverlayLayer();
            ASSERT_NE(dim, nullptr);
            EXPECT_EQ(dim->getContentSize(), win()) << "children are laid out on the canvas";

            const std::string shotName = std::string("canvas_dim_") + name + "_" +
                                         std::to_string(shape.width) + "x" + std::to_string(shape.height);
            const gameapptest::Screenshot dimmed = gameapptest::writeScreenshot(context, shotName);
            ASSERT_TRUE(dimmed.written);
            // The dim's own pictures (the victory's stone reaches into the
            // top band) are hidden for the comparison.
            for (engine::Node* child : dim->getChildren()) child->setVisible(false);
            auto draw = [&] {
                engine::Renderer::getInstance()->drawScene(director()->getRunningScene());
                gameapptest::Screenshot shot;
                EXPECT_TRUE(context->readFramebuffer(shot.rgba, shot.width, shot.height));
                return shot;
            };
            const gameapptest::Screenshot dimmedBare = draw();
            const std::uint8_t opacity = dim->getOpacity();
            dim->setOpacity(0);
            const gameapptest::Screenshot clear = draw();
            dim->setOpacity(opacity);
            for (engine::Node* child : dim->getChildren()) child->setVisible(true);

            const double without = bandBrightness(clear);
            ASSERT_GT(without, 20.0) << "the bands show the backdrop";
            const double ratio = bandBrightness(dimmedBare) / without;
            EXPECT_LT(ratio, 0.6) << "the bands are not dimmed, see " << shotName;
            EXPECT_GT(ratio, 0.3) << "the bands are darker than the dim";
        }
    }
}
