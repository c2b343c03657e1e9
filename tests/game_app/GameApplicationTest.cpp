// The application shell: fitting the canvas to the screen, the picture set and
// the search paths chosen at launch, and what going to the background and
// coming back does on the menus and on a level in play.
#include <gtest/gtest.h>

#include <cmath>

#include "app/GameApplication.h"
#include "app/GameboardLifecycle.h"
#include "app/ScreenGraph.h"
#include "engine/base/Create.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game_app/GameAppFixture.h"
#include "menus/Splash.h"

using engine::Size;
using gameapptest::GameAppFixture;

namespace {

struct FitCase {
    float frameW, frameH;
    float canvasW, canvasH;
    bool widthKept;
    const char* directory;
    float contentScale;
};

TEST(GameApplicationFit, CanvasPictureSetAndContentScaleFollowTheFrame) {
    // One side of the 960x640 canvas is kept and the other follows the frame's aspect. 800x480 is
    // wider than 3:2, so the height stays 640 and the width becomes 640 * 800 / 480 = 1066.667.
    // 1024x768 is narrower, so the width stays 960 and the height becomes 960 * 768 / 1024 = 720.
    // The rows with heights of 320 and 321 pin the border between the SD and HD sets.
    const FitCase cases[] = {
        {480, 320, 960, 640, false, "SD", 0.5f},  // 3:2 keeps the height, canvas exactly 960x640
        {960, 640, 960, 640, false, "HD", 1.f},
        {800, 480, 1066.667f, 640, false, "HD", 1.f},  // wider than 3:2
        {1024, 768, 960, 720, true, "HD", 1.f},        // narrower than 3:2
        {427, 320, 960, 719.438f, true, "SD", 0.5f},   // narrow and exactly 320 high
        {482, 321, 960.997f, 640, false, "HD", 1.f},   // one pixel too high for SD
        {1920, 1080, 1137.778f, 640, false, "HD", 1.f},
        {2048, 1536, 960, 720, true, "HD", 1.f},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frameW << "x" << c.frameH);
        GameApplication::CanvasFit fit = GameApplication::fitCanvas(Size(c.frameW, c.frameH));
        // The table holds values rounded to three decimals, such as 1066.667, so the comparison
        // needs a tolerance.
        EXPECT_NEAR(fit.designSize.width, c.canvasW, 0.01);
        EXPECT_NEAR(fit.designSize.height, c.canvasH, 0.01);
        EXPECT_EQ(fit.widthKept, c.widthKept);
        // An ASSERT, because the next line dereferences the pointer and would crash where an
        // EXPECT carried on.
        ASSERT_NE(fit.resources, nullptr);
        EXPECT_STREQ(fit.resources->directory, c.directory);
        // The factor goes with the picture set and not with the canvas: 480x320 and 427x320 both
        // give 0.5, though their canvases are 640 and 719.438 high.
        EXPECT_FLOAT_EQ(fit.contentScaleFactor, c.contentScale);
        // The canvas has the frame's aspect, so the fill-keeping policy crops nothing.
        EXPECT_NEAR(fit.designSize.width / fit.designSize.height, c.frameW / c.frameH, 1e-4);
    }
}

// A frame of zero size has no aspect to follow, and dividing by its sides would give infinity or
// NaN. The test pins the fallback to 960x640 and a finite scale.
TEST(GameApplicationFit, AnEmptyFrameFallsBackToTheDesignCanvas) {
    GameApplication::CanvasFit fit = GameApplication::fitCanvas(Size(0, 0));
    EXPECT_FLOAT_EQ(fit.designSize.width, 960);
    EXPECT_FLOAT_EQ(fit.designSize.height, 640);
    EXPECT_TRUE(std::isfinite(fit.contentScaleFactor));
}

class GameApplicationTest : public GameAppFixture {
  protected:
    // googletest builds a new fixture object for each test, so the application is new per test but
    // shared by all rounds of a loop inside one.
    GameApplication app;
};

TEST_F(GameApplicationTest, LaunchSetsUpTheCanvasAndRunsTheIntro) {
    struct Launch {
        float frameW, frameH;
        const char* directory;
        float canvasW, canvasH, contentScale;
    };
    // The two frames fall on different sides of both choices: 480x320 takes SD and keeps the
    // height, 1024x768 takes HD and keeps the width.
    for (const Launch& l : {Launch{480, 320, "SD", 960, 640, 0.5f}, Launch{1024, 768, "HD", 960, 720, 1.f}}) {
        SCOPED_TRACE(l.directory);
        engine::Director::resetForTests();
        engine::GLView::resetForTests();
        // The search path and the 0.5 s interval are deliberately different from what a launch
        // should leave, so the checks below pass only if the launch itself replaces them.
        engine::FileUtils::getInstance()->setSearchPaths({"elsewhere"});
        director()->setAnimationInterval(0.5);
        // The frame size has to be in place before the launch, which derives the canvas and the
        // picture set from it.
        engine::GLView::getInstance()->setFrameSize(l.frameW, l.frameH);

        ASSERT_TRUE(app.applicationDidFinishLaunching());
        // Compares the whole list, so the other picture set must be absent and the chosen one must
        // come before "Shaders".
        EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(),
                  (std::vector<std::string>{l.directory, "Shaders"}));
        EXPECT_FLOAT_EQ(director()->getWinSize().width, l.canvasW);
        EXPECT_FLOAT_EQ(director()->getWinSize().height, l.canvasH);
        EXPECT_EQ(engine::GLView::getInstance()->getResolutionPolicy(), engine::ResolutionPolicy::NoBorder);
        EXPECT_FLOAT_EQ(director()->getContentScaleFactor(), l.contentScale);
        EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 60.0);

        step(1);
        engine::Scene* scene = director()->getRunningScene();
        ASSERT_NE(scene, nullptr);
        // Guards the index below, which would read past the end of an empty child list.
        ASSERT_EQ(scene->getChildrenCount(), 1u);
        EXPECT_NE(dynamic_cast<Splash*>(scene->getChildren()[0]), nullptr);
        // The intro's pictures come from the chosen set.
        EXPECT_NE(engine::FileUtils::getInstance()
                      ->fullPathForFilename("intro.plist")
                      .find(std::string("/") + l.directory + "/"),
                  std::string::npos);
    }
}

// A game board stand-in: a layer in the state the test sets, counting the
// pause requests.
class BoardStandIn : public engine::Layer, public GameboardLifecycle {
  public:
    static BoardStandIn* create() { return engine::createAutoreleased<BoardStandIn>(); }
    bool isStatePlaying() const override { return playing; }
    // Counts each call but pauses the director and opens a menu only while none is open. Nothing
    // here clears pauseMenuOpen, so two calls give pauseRequests 2 and pauseMenusOpened 1.
    void pauseGame(engine::Ref* sender) override {
        ++pauseRequests;
        lastSender = sender;
        if (!pauseMenuOpen) {
            pauseMenuOpen = true;
            ++pauseMenusOpened;
            engine::Director::getInstance()->pause();
        }
    }
    bool playing = false;
    bool pauseMenuOpen = false;
    int pauseRequests = 0;
    int pauseMenusOpened = 0;
    // Starts as a non-null address that is never dereferenced. Finding nullptr here later proves
    // that pauseGame was called with a null sender, which a null default could not show.
    engine::Ref* lastSender = reinterpret_cast<engine::Ref*>(1);
};

class LifecycleTest : public GameApplicationTest {
  protected:
    // Runs a scene like the game board's: a screen scene of the given kind
    // whose main layer is the board, with a display layer above it.
    BoardStandIn* runBoard(bool playing, ScreenId screen = ScreenId::Gameboard) {
        BoardStandIn* board = BoardStandIn::create();
        // Set before the scene runs, so the board already reports its state on the first frame.
        board->playing = playing;
        ScreenScene* scene = ScreenScene::create(screen, board);
        // Makes the board one of two children, so a lookup that finds it has to tell the main
        // layer from the display layer.
        scene->addChild(engine::Layer::create(), 1);
        director()->runWithScene(scene);
        step(1);
        return board;
    }
    void playMusic() {
        AudioEngine::sharedInstance()->setBackgroundMusic("bgm_mainMenu.ogg");
        AudioEngine::sharedInstance()->playBackgroundMusic();
        audio.take();
    }
};

TEST_F(LifecycleTest, OnAMenuTheBackgroundPausesEverythingAndTheReturnResumesIt) {
    engine::Scene* scene = engine::Scene::create();
    director()->runWithScene(scene);
    step(1);
    playMusic();
    // Loaded first, so that the unloaded flag checked after the background call shows a change and
    // not the starting state.
    ShadersHandler::loadShaders();

    app.applicationDidEnterBackground();
    EXPECT_FALSE(ShadersHandler::shadersLoaded());
    EXPECT_TRUE(director()->isPaused());
    EXPECT_TRUE(audio.paused);

    app.applicationWillEnterForeground();
    EXPECT_FALSE(director()->isPaused());
    EXPECT_TRUE(audio.playing);
    EXPECT_FALSE(audio.paused);
}

TEST_F(LifecycleTest, ALevelInPlayOpensThePauseMenuAndStaysPausedOnReturn) {
    BoardStandIn* board = runBoard(true);
    playMusic();

    app.applicationDidEnterBackground();
    EXPECT_EQ(board->pauseRequests, 1);
    EXPECT_EQ(board->lastSender, nullptr);
    EXPECT_TRUE(director()->isPaused());

    app.applicationWillEnterForeground();
    EXPECT_TRUE(director()->isPaused()) << "the player resumes through the pause menu";
    EXPECT_TRUE(audio.playing);
    EXPECT_FALSE(audio.paused) << "the music plays again behind the pause menu";

    // Away again with the menu already open: the board is asked, no second menu.
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    EXPECT_EQ(board->pauseMenusOpened, 1);
    EXPECT_TRUE(director()->isPaused());
}

TEST_F(LifecycleTest, ABoardNotInPlayOrNotFoundIsLeftAloneAndTheDirectorResumes) {
    struct Case {
        const char* what;
        bool playing;
        ScreenId screen;
    };
    // Each case breaks one of the two conditions and meets the other: the first has the right
    // screen but is not playing, the second is playing but belongs to the Armory screen.
    const Case cases[] = {
        {"board in a dialog or on its end panel", false, ScreenId::Gameboard},
        {"playing board in a scene of another screen", true, ScreenId::Armory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Director::resetForTests();
        BoardStandIn* board = runBoard(c.playing, c.screen);
        app.applicationDidEnterBackground();
        EXPECT_TRUE(director()->isPaused());
        app.applicationWillEnterForeground();
        EXPECT_EQ(board->pauseRequests, 0);
        EXPECT_FALSE(director()->isPaused());
    }
}

TEST_F(LifecycleTest, ABoardSceneWhoseMainLayerIsAnotherNodeOrAPlainSceneIsNotABoard) {
    for (bool screenScene : {true, false}) {
        SCOPED_TRACE(screenScene ? "board scene holding a plain node" : "plain scene");
        engine::Director::resetForTests();
        // The first round has the right screen id but a main layer that is no GameboardLifecycle,
        // so the id alone must not be enough to treat it as a board.
        engine::Scene* scene = screenScene ? ScreenScene::create(ScreenId::Gameboard, engine::Node::create())
                                           : engine::Scene::create();
        director()->runWithScene(scene);
        step(1);
        app.applicationDidEnterBackground();
        app.applicationWillEnterForeground();
        EXPECT_FALSE(director()->isPaused());
        // Asks the lookup directly as well, since a resumed director alone would not show that no
        // board was found.
        EXPECT_EQ(GameApplication::boardInPlay(), nullptr);
    }
}

}  // namespace
