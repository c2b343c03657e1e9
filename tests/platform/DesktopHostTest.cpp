// The desktop host run in-process on SDL's offscreen driver: launch, the
// frame loop on the fixed step, lifecycle events, the ways the loop ends,
// start-up failures and the screenshot.
#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/FileUtils.h"
#include "engine/platform/Application.h"
#include "engine/platform/ControlInput.h"
#include "engine/platform/DesktopHost.h"
#include "engine/platform/GLContext.h"
#include "engine/platform/GLView.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Touch.h"
#include "engine/runtime/TouchDelegate.h"
#include "engine/runtime/TouchDispatcher.h"
#include "engine/scene/Scene.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;
using engine::Director;

namespace {

// An application that records what the host tells it and runs a scene whose
// update performs the step planned for each frame (1-based).
struct ProbeApp : engine::Application, engine::TouchDelegate {
    // When false, the launch callback fails before it creates a scene or registers for touches, so
    // the start-up failure test can check that no frame follows.
    bool launchResult = true;
    // Host callbacks and touches in the order they arrive. Frame size changes go to frameSizes
    // instead, so a resize leaves history() untouched.
    std::vector<std::string> calls;
    std::vector<float> dts;
    // Steps run inside the scene's update, in the middle of a frame. An event pushed in frame n
    // has been handled by the update of frame n + 1, which the focus and fullscreen tests rely on.
    std::map<int, std::function<void()>> atFrame;
    engine::Size canvasAtLaunch;

    bool applicationDidFinishLaunching() override {
        calls.push_back("launch");
        canvasAtLaunch = engine::GLView::getInstance()->getFrameSize();
        // The call is already recorded here, so a refused launch still shows up as "launch" in the
        // history.
        if (!launchResult) return false;
        engine::Scene* scene = engine::Scene::create();
        scene->schedule(
            [this](float dt) {
                // Recorded before the lookup, so dts.size() is the 1-based number of the frame
                // being run: the first update makes it 1 and finds atFrame[1]. Looking up first
                // would shift every planned step by one frame.
                dts.push_back(dt);
                auto step = atFrame.find(static_cast<int>(dts.size()));
                if (step != atFrame.end()) step->second();
            },
            "probe");
        // Makes the probe a touch receiver, so a mouse press pushed through SDL's queue shows up
        // in the history next to the lifecycle calls.
        Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
        Director::getInstance()->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
    void applicationWillTerminate() override { calls.push_back("terminate"); }
    void applicationDidChangeFrameSize() override {
        // Read back from the view instead of from the event, which proves that the view already
        // holds the new size when the application is told.
        const engine::Size frame = engine::GLView::getInstance()->getFrameSize();
        frameSizes.push_back(frame);
    }
    std::vector<engine::Size> frameSizes;  // as the GL view held them when told

    bool onTouchBegan(engine::Touch*) override {
        calls.push_back("touch");
        // Claims the touch; a touch that is not claimed would bring no later cancel to this
        // object.
        return true;
    }
    void onTouchCancelled(engine::Touch*) override { calls.push_back("touch-cancelled"); }

    std::string history() const {
        std::string s;
        // The separator goes before each entry but the first, so "launch" and "terminate" give
        // "launch terminate" with no stray space, and no calls give an empty string.
        for (const auto& c : calls) s += (s.empty() ? "" : " ") + c;
        return s;
    }
};

// Needs a host that is running, because the window comes from DesktopHost::current(), which is
// null once run() has returned. SDL copies the event into its queue, so the local variable may go
// away.
void pushWindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.windowID = SDL_GetWindowID(engine::DesktopHost::current()->context()->window());
    SDL_PushEvent(&e);
}

void pushEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
}

// The Director and the GL view are process-wide, so they are reset on both sides of each test.
// Each test also gets its own resource folder, named after the process and the test so that
// parallel runs do not share one.
class DesktopHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Director::resetForTests();
        engine::GLView::resetForTests();
        dir_ = fs::temp_directory_path() / ("hs_host_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override {
        Director::resetForTests();
        engine::GLView::resetForTests();
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the tear-down.
        fs::remove_all(dir_, ec);
    }

    // Puts the headless and resource options in front of the test's own and returns the host's
    // exit status. The host lives only for this call: what a test needs from it must be read in a
    // frame step or in the closing hook.
    int run(ProbeApp& app, std::vector<std::string> args, engine::DesktopHost::Closing closing = {}) {
        engine::HostOptions options;
        args.insert(args.begin(), {"--headless", "--resources", dir_.string()});
        std::string error;
        // EXPECT and not ASSERT, since a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(options.parse(args, &error)) << error;
        engine::DesktopHost host(options);
        host.setClosing(std::move(closing));
        return host.run(app);
    }

    fs::path dir_;
};

TEST_F(DesktopHostTest, LaunchesRunsFixedStepsAndTerminates) {
    ProbeApp app;
    EXPECT_EQ(run(app, {"--size", "800x480", "--frames", "5"}), 0);
    EXPECT_EQ(app.history(), "launch terminate");
    EXPECT_EQ(app.canvasAtLaunch, engine::Size(800, 480)) << "the frame size is known at launch";
    ASSERT_EQ(app.dts.size(), 5u);
    for (float dt : app.dts) EXPECT_FLOAT_EQ(dt, 1.f / 60.f);
    EXPECT_EQ(fs::path(engine::FileUtils::getInstance()->getResourceRoot()), fs::absolute(dir_));
    // Read after the host has gone; the Director outlives it, so its ended state can still be
    // checked.
    EXPECT_TRUE(Director::getInstance()->isEnded()) << "the scenes are ended with the host";
    EXPECT_EQ(engine::DesktopHost::current(), nullptr);
}

// Frame 3 loses the focus with a touch down, so the touch is cancelled before the background call.
// Frame 4 still runs, which shows that losing the focus does not stop the loop. Its three events
// add a single "foreground", and only minimising in frame 5 halts the stepping until the restorer
// thread brings the window back.
TEST_F(DesktopHostTest, FocusAndMinimiseDriveBackgroundAndForeground) {
    ProbeApp app;
    // Written by the loop's thread and read by the restorer thread, hence atomic.
    std::atomic<std::size_t> frames{0};
    std::atomic<std::size_t> framesWhileMinimised{0};
    std::thread restorer;
    app.atFrame[2] = [] {
        SDL_Event down{};
        down.type = SDL_MOUSEBUTTONDOWN;
        down.button.button = SDL_BUTTON_LEFT;
        SDL_PushEvent(&down);
        SDL_Event other{};  // another window losing the focus is not ours
        other.type = SDL_WINDOWEVENT;
        other.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        // An id that is not the host's window. If the host did not compare ids, this event would
        // cancel the touch and go to the background a frame early.
        other.window.windowID = SDL_GetWindowID(engine::DesktopHost::current()->context()->window()) + 100;
        SDL_PushEvent(&other);
    };
    app.atFrame[3] = [] { pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST); };
    app.atFrame[4] = [] {
        pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);  // already in the background
        pushWindowEvent(SDL_WINDOWEVENT_RESTORED);   // on screen, but not focused yet
        pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    };
    app.atFrame[5] = [&] {
        pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
        // Restored from elsewhere, as a window manager would; the loop must
        // not have stepped meanwhile.
        const Uint32 window = SDL_GetWindowID(engine::DesktopHost::current()->context()->window());
        // The window id is captured by value, because it is local to this step and gone by the
        // time the thread wakes. The counters are captured by reference and outlive the thread,
        // which is joined before the test ends.
        restorer = std::thread([&, window] {
            // Gives a loop that failed to pause time to run past frame 5, which would then show in
            // framesWhileMinimised.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            framesWhileMinimised = frames.load();
            SDL_Event restore{};
            restore.type = SDL_WINDOWEVENT;
            restore.window.event = SDL_WINDOWEVENT_RESTORED;
            restore.window.windowID = window;
            SDL_PushEvent(&restore);
        });
    };
    // Wraps each planned step so that the frame number is stored before the step runs; at frame 5
    // the counter thus reads 5 before the restorer starts. The step is copied first because the
    // assignment overwrites it, and indexing frames without a plan (1, 6, 7 and 8) creates empty
    // functions, which must not be called.
    for (int f = 1; f <= 8; ++f) {
        auto step = app.atFrame[f];
        app.atFrame[f] = [&frames, step, f] {
            frames = static_cast<std::size_t>(f);
            if (step) step();
        };
    }
    EXPECT_EQ(run(app, {"--frames", "8"}), 0);
    // If the run ended before frame 5 the thread was never started, and joining it would throw.
    if (restorer.joinable()) restorer.join();
    EXPECT_EQ(app.history(),
              "launch touch touch-cancelled background foreground background foreground terminate");
    EXPECT_EQ(framesWhileMinimised.load(), 5u) << "frames were stepped while minimised";
    // The time spent minimised does not count against the frame limit: all 8 frames are still
    // stepped.
    EXPECT_EQ(app.dts.size(), 8u);
}

TEST_F(DesktopHostTest, TheLoopEndsOnCloseOnDirectorEndAndOnRequest) {
    struct Case {
        const char* name;
        std::function<void()> action;
        // Updates expected in total. The frame that asks for the end is the last one, so an action
        // in frame 3 gives 3.
        std::size_t frames;
    };
    const Case cases[] = {
        {"window closed", [] { pushEvent(SDL_QUIT); }, 3},
        {"director ended", [] { Director::getInstance()->end(); }, 3},
        {"last scene popped", [] { Director::getInstance()->popScene(); }, 3},
        {"host asked to quit", [] { engine::DesktopHost::current()->requestQuit(); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole test, while the previous case has left the Director ended.
        Director::resetForTests();
        ProbeApp app;
        app.atFrame[3] = c.action;
        // The limit is only a backstop: a loop that ignored the action would stop at 1000 frames
        // and fail the count instead of hanging.
        EXPECT_EQ(run(app, {"--frames", "1000"}), 0);
        EXPECT_EQ(app.dts.size(), c.frames);
        EXPECT_EQ(app.history(), "launch terminate");
    }
}

TEST_F(DesktopHostTest, StartUpFailuresEndWithStatusOne) {
    {
        ProbeApp app;
        app.launchResult = false;
        testsupport::LogCapture log;
        EXPECT_EQ(run(app, {"--frames", "3"}), 1);
        EXPECT_EQ(app.history(), "launch") << "no frames and no termination without a launch";
        EXPECT_TRUE(log.hasWarning({"did not finish launching"}));
    }
    {
        ProbeApp app;
        engine::HostOptions options;
        // Parsing accepts a folder that does not exist; the failure comes only when the host runs.
        ASSERT_TRUE(options.parse({"--headless", "--resources", (dir_ / "nowhere").string()}, nullptr));
        testsupport::LogCapture log;
        // Built directly because the run() helper would add its own, existing resource folder.
        EXPECT_EQ(engine::DesktopHost(options).run(app), 1);
        // The folder is checked before the launch, so the application hears nothing at all.
        EXPECT_TRUE(app.calls.empty());
        EXPECT_TRUE(log.hasWarning({"nowhere", "does not exist"}));
    }
}

// Reads a PNG into RGB rows, top row first.
bool readPng(const fs::path& path, int& w, int& h, std::vector<std::uint8_t>& rgb) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // On failure the output arguments keep their old values.
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // Must be set between the two read calls: it makes libpng convert to three bytes a pixel, and
    // PNG_IMAGE_SIZE depends on it. A 480x320 picture needs 460800 bytes.
    image.format = PNG_FORMAT_RGB;
    rgb.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, so the pixel at (x, y) starts at (y * w + x) *
    // 3.
    bool ok = png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
    w = static_cast<int>(image.width);
    h = static_cast<int>(image.height);
    return ok;
}

TEST_F(DesktopHostTest, ScreenshotHoldsTheLastFrame) {
    ProbeApp app;
    // Blue at first and orange only in frame 3 of 3, so a picture taken from an earlier frame
    // would have the wrong colour. The green of 0.5 falls on 127.5, hence the tolerance of 1
    // below.
    app.atFrame[1] = [] { engine::Renderer::getInstance()->setClearColor({0.f, 0.f, 1.f, 1.f}); };
    app.atFrame[3] = [] { engine::Renderer::getInstance()->setClearColor({1.f, 0.5f, 0.f, 1.f}); };
    const fs::path shot = dir_ / "shot.png";
    EXPECT_EQ(run(app, {"--size", "480x320", "--screenshot", shot.string(), "--frames", "3"}), 0);
    // The clear colour belongs to the shared renderer and the fixture does not reset it, so it is
    // put back for later tests.
    engine::Renderer::getInstance()->setClearColor({0.f, 0.f, 0.f, 1.f});
    EXPECT_EQ(app.dts.size(), 3u);

    int w = 0, h = 0;
    std::vector<std::uint8_t> rgb;
    ASSERT_TRUE(readPng(shot, w, h, rgb));
    EXPECT_EQ(w, 480);
    EXPECT_EQ(h, 320);
    EXPECT_EQ(rgb[0], 255);
    EXPECT_NEAR(rgb[1], 128, 1);
    EXPECT_EQ(rgb[2], 0);
    EXPECT_FALSE(fs::exists(shot.string() + ".partial"));

    // A screenshot that cannot be written fails the run.
    ProbeApp again;
    Director::resetForTests();
    testsupport::LogCapture log;
    EXPECT_EQ(run(again, {"--screenshot", (dir_ / "no/such/dir/shot.png").string(), "--frames", "1"}), 1);
    EXPECT_TRUE(log.hasWarning({"screenshot"}));
}

}  // namespace

// F11 and Alt+Enter switch fullscreen and back; the keys go no further.
TEST_F(DesktopHostTest, AResizedWindowGivesTheViewItsNewSizeAndTellsTheGame) {
    ProbeApp app;
    // Resizes the real window instead of pushing an event, so the notice comes from SDL itself.
    // The remaining frames leave time for it to arrive.
    app.atFrame[2] = [] { SDL_SetWindowSize(engine::DesktopHost::current()->context()->window(), 1260, 540); };
    EXPECT_EQ(run(app, {"--size", "960x640", "--frames", "5"}), 0);
    ASSERT_FALSE(app.frameSizes.empty()) << "the game was not told of the new size";
    // Only the last size is compared, as one resize may be reported more than once.
    EXPECT_EQ(app.frameSizes.back(), engine::Size(1260, 540));
    EXPECT_EQ(app.history(), "launch terminate") << "a resize is not a trip to the background";
}

TEST_F(DesktopHostTest, F11AndAltEnterToggleFullscreen) {
    ProbeApp app;
    std::vector<int> states;
    int keysSeen = 0;
    // Counts and takes every control event that reaches it, so keysSeen tells how many keys the
    // host let through.
    engine::ControlInput::setHook([&](const engine::ControlEvent&) { return ++keysSeen > 0; });
    auto press = [](SDL_Keycode sym, Uint16 mod) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    };
    auto record = [&] { states.push_back(engine::DesktopHost::current()->isFullscreen() ? 1 : 0); };
    // Each step records the mode before it presses a key, so a state shows the effect of the
    // previous frame's key: 0 at the start, 1 after F11, 0 after Alt+Enter, and still 0 after
    // Return alone.
    app.atFrame[1] = [&] {
        record();
        press(SDLK_F11, KMOD_NONE);
    };
    app.atFrame[2] = [&] {
        record();
        press(SDLK_RETURN, KMOD_LALT);
    };
    app.atFrame[3] = [&] {
        record();
        press(SDLK_RETURN, KMOD_NONE);  // Return alone is the menus'
    };
    app.atFrame[4] = record;
    EXPECT_EQ(run(app, {"--frames", "5"}), 0);
    // The hook refers to keysSeen, a local variable, and must not outlive this test.
    engine::ControlInput::setHook(nullptr);
    EXPECT_EQ(states, (std::vector<int>{0, 1, 0, 0}));
    EXPECT_EQ(keysSeen, 1);
}

namespace {

TEST_F(DesktopHostTest, TheClosingHookSeesTheModeAndTheLastPlainWindow) {
    ProbeApp app;
    // Done two frames before F11, so the resize has been handled by the time the window goes
    // fullscreen and 900x600 is the plain size to remember.
    app.atFrame[1] = [] { SDL_SetWindowSize(engine::DesktopHost::current()->context()->window(), 900, 600); };
    app.atFrame[3] = [] {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_F11;
        SDL_PushEvent(&e);
    };
    engine::DesktopHost::WindowPlace seen;
    int calls = 0;
    EXPECT_EQ(run(app, {"--size", "800x480", "--frames", "6"},
                  [&](const engine::DesktopHost& host) {
                      ++calls;
                      // Copied out, since the host no longer exists when run() returns.
                      seen = host.windowPlace();
                      EXPECT_NE(host.context(), nullptr) << "before the window closes";
                  }),
              0);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(seen.fullscreen);
    EXPECT_EQ(seen.width, 900) << "the window's size before it went fullscreen";
    EXPECT_EQ(seen.height, 600);
    EXPECT_EQ(app.history(), "launch terminate");
}

}  // namespace
