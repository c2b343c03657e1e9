// Start-up cost on the real content: from an empty engine to the intro's
// first picture and to the main menu, and loading the large sprite sheets,
// with the texture memory they hold.
//
// Workloads (960x640 window on SDL's offscreen driver, the "HD" pictures,
// sounds on SDL's dummy audio driver, a fresh settings store in a temporary
// folder; every renderer cache emptied before each run):
//   Startup_FirstFrame     GameApplication launch and the first frame drawn:
//                          what a player waits for before the intro shows
//   Startup_SkipToMenu     a returning player: launch, first frame, a tap that
//                          skips the intro, frames until the main menu runs
//                          and its first frame is drawn
//   Startup_FullIntro      a first run: every 1/60 s frame of the intro,
//                          drawn, until the main menu runs (14.3 s of game
//                          time); msPerFrame is the average frame, launch included
//   Sheet_Load/<sheet>     SpriteFrameCache::addSpriteFramesWithFile of one
//                          sheet with its page decoded into the TextureCache
//                          and uploaded to GL (the file itself comes from the
//                          OS cache after the first run)
//
// Counters: textureBytes is TextureCache::totalBytes() afterwards (RGBA8
// pixels, width x height x 4). Each texture keeps a CPU copy of its pixels for
// pixel-exact hit tests, so the process holds that much again beside the GL
// copy.
//
// Run headless: SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ./bench_startup
// (set by default).
#include <GLES2/gl2.h>
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameApplication.h"
#include "app/ScreenGraph.h"
#include "audio/AudioEngine.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/platform/GLContext.h"
#include "engine/platform/GLView.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/TouchDispatcher.h"
#include "engine/scene/Scene.h"
#include "menus/MainMenu.h"
#include "menus/Splash.h"
#include "presentation/ShadersHandler.h"
#include "settings/UserSettings.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr int kW = 960, kH = 640;
constexpr float kFrame = 1.f / 60.f;
constexpr int kMaxIntroFrames = 60 * 20;  // the intro is 14.3 s; more means it never ended

std::string builtTree() {
    return HS_RESOURCE_DIR;
}

bool treeIsBuilt() {
    return fs::is_regular_file(fs::path(builtTree()) / "HD" / "monsters.plist") &&
           fs::is_regular_file(fs::path(builtTree()) / "HD" / "intro.plist");
}

using GlFinishFn = void (*)();
void glFinishNow() {
    static auto fn = reinterpret_cast<GlFinishFn>(SDL_GL_GetProcAddress("glFinish"));
    if (fn) fn();
}

// The window, the settings folder and the store, made once for the process.
struct Host {
    std::unique_ptr<GLContext> ctx;
    std::string dataDir;
    bool failed = false;

    static Host& get() {
        static Host host;
        return host;
    }

    bool ready(benchmark::State& state) {
        if (!treeIsBuilt()) {
            state.SkipWithError("resource tree not built (build the `content` target)");
            return false;
        }
        if (ctx) return ctx->makeCurrent();
        if (failed) {
            state.SkipWithError("no GL ES 2 context");
            return false;
        }
        failed = true;
        std::string pattern = (fs::temp_directory_path() / "hs-bench-startup-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            state.SkipWithError("cannot make a temporary folder");
            return false;
        }
        dataDir = pattern;
        GLContext::Options o;
        o.title = "bench startup";
        o.width = kW;
        o.height = kH;
        o.hidden = true;
        ctx = GLContext::create(o);
        if (!ctx) {
            state.SkipWithError("no GL ES 2 context (SDL_VIDEODRIVER=offscreen?)");
            return false;
        }
        failed = false;
        return true;
    }

    ~Host() {
        std::error_code ec;
        if (!dataDir.empty()) fs::remove_all(dataDir, ec);
    }
};

void clearCaches() {
    AutoreleasePool::shared().drain();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    BitmapFont::removeAllFonts();
    TextureCache::getInstance()->removeAllTextures();
    ShaderCache::getInstance()->purge();
}

// An engine and a game as a fresh process has them: nothing loaded, a new
// settings store (the intro counts as seen unless firstRun), the resource root
// set, the window's size as the frame.
void coldStart(bool firstRun) {
    Host& host = Host::get();
    AudioEngine::sharedInstance()->stopBackgroundMusic();
    Director::resetForTests();
    Director::getInstance()->setDrawHook(nullptr);
    clearCaches();
    std::error_code ec;
    KeyValueStore::getInstance()->close();
    fs::remove_all(host.dataDir, ec);
    fs::create_directories(host.dataDir, ec);
    KeyValueStore::getInstance()->open(host.dataDir + "/settings.db");
    UserSettings::resetForTests();
    if (firstRun) UserSettings::sharedInstance()->setIntroShown(false);
    AudioEngine::resetForTests();
    GLView::resetForTests();
    ShadersHandler::resetForTests();
    ScreenGraph::resetForTests();
    FileUtils::getInstance()->setResourceRoot(builtTree());
    Size drawable = host.ctx->getDrawableSize();
    GLView::getInstance()->setFrameSize(drawable.width, drawable.height);
}

template <class T>
T* screen() {
    Scene* scene = Director::getInstance()->getRunningScene();
    return scene && scene->getChildrenCount() ? dynamic_cast<T*>(scene->getChildren()[0]) : nullptr;
}

// One frame as the desktop host runs it: the director's frame (drawing
// through the hook), then the swap.
void frame() {
    Director::getInstance()->stepFrame(kFrame);
    Host::get().ctx->swapBuffers();
}

void launch(GameApplication& app) {
    Director::getInstance()->setDrawHook([](Scene* s) { Renderer::getInstance()->drawScene(s); });
    app.applicationDidFinishLaunching();
}

void reportTextures(benchmark::State& state) {
    state.counters["textureBytes"] =
        benchmark::Counter(double(TextureCache::getInstance()->totalBytes()), benchmark::Counter::kDefaults,
                           benchmark::Counter::OneK::kIs1024);
    state.counters["textures"] = double(TextureCache::getInstance()->count());
}

void Startup_FirstFrame(benchmark::State& state) {
    if (!Host::get().ready(state)) return;
    for (auto _ : state) {
        state.PauseTiming();
        coldStart(false);
        GameApplication app;
        state.ResumeTiming();
        launch(app);
        frame();
        glFinishNow();
        if (!screen<Splash>()) {
            state.SkipWithError("the intro did not start");
            break;
        }
    }
    reportTextures(state);
}
BENCHMARK(Startup_FirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

void Startup_SkipToMenu(benchmark::State& state) {
    if (!Host::get().ready(state)) return;
    TouchDispatcher* touches = Director::getInstance()->getTouchDispatcher();
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        coldStart(false);
        GameApplication app;
        state.ResumeTiming();
        launch(app);
        frame();
        touches->touchesBegan({{1, Vec2(480, 320)}});
        touches->touchesEnded({{1, Vec2(480, 320)}});
        frames = 1;
        while (!screen<MainMenu>() && frames < kMaxIntroFrames) {
            frame();
            ++frames;
        }
        glFinishNow();
        if (!screen<MainMenu>()) {
            state.SkipWithError("the tap did not lead to the main menu");
            break;
        }
    }
    state.counters["frames"] = frames;
    reportTextures(state);
}
BENCHMARK(Startup_SkipToMenu)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

void Startup_FullIntro(benchmark::State& state) {
    if (!Host::get().ready(state)) return;
    int frames = 0;
    double drawn = 0, seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        coldStart(true);
        GameApplication app;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        launch(app);
        frames = 0;
        while (!screen<MainMenu>() && frames < kMaxIntroFrames) {
            frame();
            ++frames;
        }
        glFinishNow();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        drawn += frames;
        if (!screen<MainMenu>()) {
            state.SkipWithError("the intro did not end in the main menu");
            break;
        }
    }
    state.counters["frames"] = frames;
    if (drawn > 0) state.counters["msPerFrame"] = seconds * 1000.0 / drawn;
    reportTextures(state);
}
BENCHMARK(Startup_FullIntro)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// --- sheets ---------------------------------------------------------------------

void Sheet_Load(benchmark::State& state, const char* sheet) {
    if (!Host::get().ready(state)) return;
    coldStart(false);
    FileUtils::getInstance()->setSearchPaths({"HD", "Shaders"});
    std::size_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        clearCaches();
        state.ResumeTiming();
        if (!SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet)) {
            state.SkipWithError((std::string(sheet) + " was refused").c_str());
            break;
        }
        // Upload now rather than at the first draw, as a loading screen does.
        std::vector<std::string> names = SpriteFrameCache::getInstance()->frameNamesOfFile(sheet);
        frames = names.size();
        if (!names.empty())
            if (SpriteFrame* f = SpriteFrameCache::getInstance()->findSpriteFrame(names.front()))
                if (Texture2D* t = f->getTexture()) t->getName();
        glFinishNow();
    }
    state.counters["frames"] = double(frames);
    reportTextures(state);
}
BENCHMARK_CAPTURE(Sheet_Load, monsters, "monsters.plist")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Sheet_Load, armory, "armory.plist")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Sheet_Load, hud, "hud.plist")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setLogLevel(LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The game and the engine let go of everything before the window goes.
    if (Host::get().ctx) {
        AudioEngine::sharedInstance()->stopBackgroundMusic();
        AudioPlayer::getInstance()->end();
        Director::resetForTests();
        Director::getInstance()->setDrawHook(nullptr);
        clearCaches();
        UserSettings::resetForTests();
        AudioEngine::resetForTests();
        KeyValueStore::getInstance()->close();
    }
    return 0;
}
