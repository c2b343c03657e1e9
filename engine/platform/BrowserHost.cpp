// BrowserHost: the game in a web page (see BrowserHost.h). Compiled for the
// browser only; the desktop build gets an empty file.
#include "engine/platform/BrowserHost.h"

#ifdef __EMSCRIPTEN__

#include <SDL.h>
#include <dirent.h>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/AudioPlayer.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/Application.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/GLContext.h"
#include "engine/platform/GLView.h"
#include "engine/platform/HostInput.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Director.h"

namespace engine {

namespace {

constexpr const char* kTag = "Host";
BrowserHost* gCurrent = nullptr;

// Module.hsSaves: "mounting", then "ready" or "failed".
enum SavesState { kSavesMounting = 0, kSavesReady = 1, kSavesFailed = 2 };

// clang-format off
EM_JS(void, hs_js_mount_saves, (const char* folder), {
    var dir = UTF8ToString(folder);
    Module.hsSaves = "mounting";
    Module.hsSavesWriting = false;
    Module.hsSavesWritten = 0;
    try {
        try { FS.mkdir(dir); } catch (e) { /* already there */ }
        FS.mount(IDBFS, {}, dir);
        FS.syncfs(true, function(err) {
            if (err) console.warn("[W] Host: saved games cannot be read from this browser (" + err + ")");
            Module.hsSaves = err ? "failed" : "ready";
        });
    } catch (e) {
        console.warn("[W] Host: no IndexedDB for saved games (" + e + ")");
        Module.hsSaves = "failed";
    }
});

EM_JS(int, hs_js_saves_state, (), {
    return Module.hsSaves === "ready" ? 1 : Module.hsSaves === "failed" ? 2 : 0;
});

// Starts a write-back of the saves folder; false while one is running.
EM_JS(int, hs_js_write_saves, (), {
    if (Module.hsSavesWriting) return 0;
    Module.hsSavesWriting = true;
    FS.syncfs(false, function(err) {
        Module.hsSavesWriting = false;
        if (err) console.warn("[W] Host: saved games cannot be written to this browser (" + err + ")");
        else Module.hsSavesWritten++;
    });
    return 1;
});

EM_JS(int, hs_js_saves_written, (), { return Module.hsSavesWritten | 0; });

EM_JS(void, hs_js_page_event, (const char* name, int value), {
    if (typeof Module.onHostEvent === "function") Module.onHostEvent(UTF8ToString(name), value);
});
// clang-format on

// Names, sizes and change times of the files in folder, as one string.
std::string folderState(const char* folder) {
    std::vector<std::string> entries;
    if (DIR* dir = opendir(folder)) {
        while (dirent* e = readdir(dir)) {
            std::string name = e->d_name;
            if (name == "." || name == "..") continue;
            struct stat st {};
            if (stat((std::string(folder) + "/" + name).c_str(), &st) != 0) continue;
            char line[64];
            std::snprintf(line, sizeof line, " %lld %lld.%09ld", static_cast<long long>(st.st_size),
                          static_cast<long long>(st.st_mtim.tv_sec), static_cast<long>(st.st_mtim.tv_nsec));
            entries.push_back(name + line);
        }
        closedir(dir);
    }
    std::sort(entries.begin(), entries.end());
    std::string state;
    for (const std::string& e : entries) state += e + "\n";
    return state;
}

}  // namespace

BrowserHost::BrowserHost(HostOptions options) : options_(std::move(options)) {}

BrowserHost::~BrowserHost() {
    if (gCurrent == this) gCurrent = nullptr;
}

BrowserHost* BrowserHost::current() {
    return gCurrent;
}

long BrowserHost::savesWritten() const {
    return hs_js_saves_written();
}

void BrowserHost::start(Application& app) {
    if (gCurrent) {
        logError(kTag, "a host is already running");
        return;
    }
    gCurrent = this;
    app_ = &app;
    // The store opens its file in the saves folder, once that is read back.
    setenv("HS_DATA_DIR", kSaveFolder, 1);
    hs_js_mount_saves(kSaveFolder);
    emscripten_set_visibilitychange_callback(
        this, false, [](int type, const EmscriptenVisibilityChangeEvent* e, void* host) -> EM_BOOL {
            static_cast<BrowserHost*>(host)->setHidden(e->hidden != 0);
            return false;
        });
    // The browser calls frame() before each repaint; start-up runs there too,
    // so that the page keeps drawing its loading screen meanwhile.
    emscripten_set_main_loop_arg(&BrowserHost::frameThunk, this, 0, false);
}

void BrowserHost::frameThunk(void* host) {
    static_cast<BrowserHost*>(host)->frame();
}

// --- start-up ---

bool BrowserHost::launch() {
    if (!options_.resourceRoot.empty()) FileUtils::getInstance()->setResourceRoot(options_.resourceRoot);
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");

    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvasSelector, &cssW, &cssH);
    GLContext::Options gl;
    gl.width = std::max(1, static_cast<int>(std::lround(cssW)));
    gl.height = std::max(1, static_cast<int>(std::lround(cssH)));
    // The page's frame pacing is the browser's; the canvas is sized here, not by SDL.
    gl.vsync = false;
    gl.resizable = false;
    context_ = GLContext::create(gl);
    if (!context_) {
        logError(kTag, "WebGL is not available: %s", SDL_GetError());
        hs_js_page_event("no-webgl", 0);
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        logWarning(kTag, "no gamepad support (%s)", SDL_GetError());

    input_ = std::make_unique<HostInput>([](float fx, float fy) {
        Size frame = GLView::getInstance()->getFrameSize();
        return GLView::getInstance()->convertFramePixelToCanvas(Vec2(fx * frame.width, fy * frame.height));
    });
    updateCanvasSize(true);
    pacer_ = std::make_unique<FramePacer>();
    Director::getInstance()->setDrawHook([](Scene* scene) { Renderer::getInstance()->drawScene(scene); });
    if (!app_->applicationDidFinishLaunching()) {
        logError(kTag, "the application did not finish launching");
        return false;
    }
    launched_ = true;
    hs_js_page_event("launched", 0);
    return true;
}

void BrowserHost::updateCanvasSize(bool force) {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvasSelector, &cssW, &cssH);
    const double ratio = emscripten_get_device_pixel_ratio();
    if (!force && cssW == cssWidth_ && cssH == cssHeight_ && ratio == pixelRatio_) return;
    cssWidth_ = cssW;
    cssHeight_ = cssH;
    pixelRatio_ = ratio;
    const int pixelsW = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
    const int pixelsH = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
    emscripten_set_canvas_element_size(kCanvasSelector, pixelsW, pixelsH);
    GLView::getInstance()->setFrameSize(static_cast<float>(pixelsW), static_cast<float>(pixelsH));
    // SDL scales mouse positions to its window size whatever the canvas' size.
    Size window = context_->getWindowSize();
    input_->setWindowSize(static_cast<int>(window.width), static_cast<int>(window.height));
    logInfo(kTag, "canvas of %gx%g CSS pixels at %g device pixels each: frame %dx%d", cssW, cssH, ratio,
            pixelsW, pixelsH);
}

// --- the loop ---

void BrowserHost::frame() {
    if (stopped_) return;
    Director* director = Director::getInstance();
    if (!launched_) {
        const int saves = hs_js_saves_state();
        if (saves == kSavesMounting) return;
        if (saves == kSavesFailed && !savesWarned_) {
            logWarning(kTag, "saved games last for this visit only");
            savesWarned_ = true;
        }
        if (launchGate_) {
            double cssW = 0, cssH = 0;
            emscripten_get_element_css_size(kCanvasSelector, &cssW, &cssH);
            const double ratio = emscripten_get_device_pixel_ratio();
            if (!launchGate_(Size(float(std::lround(cssW * ratio)), float(std::lround(cssH * ratio)))))
                return;
        }
        if (!launch()) stop();
        return;
    }
    updateCanvasSize(false);
    const double interval = director->getAnimationInterval();
    const double dt = pacer_->beginFrame(interval);
    SDL_Event event;
    while (!stopped_ && SDL_PollEvent(&event)) handleEvent(event);
    if (stopped_ || inBackground_) return;

    director->stepFrame(static_cast<float>(dt));
    if (director->isEnded()) {
        stop();
        return;
    }
    ++frames_;
    if (frameObserver_) frameObserver_();
    if (frames_ == 1) hs_js_page_event("first-frame", 0);
    watchSaves();
    context_->swapBuffers();
    if (options_.frames > 0 && frames_ >= options_.frames) stop();
}

void BrowserHost::handleEvent(const SDL_Event& event) {
    if (input_->handleEvent(event)) return;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Keys and buttons held when the page loses the focus never see their release.
        input_->cancelAll();
    }
    // Visibility comes straight from the page (setHidden); SDL's quit event
    // is the page closing, after which nothing runs anyway.
}

void BrowserHost::setHidden(bool hidden) {
    hidden_ = hidden;
    if (!launched_ || stopped_ || hidden == inBackground_) return;
    inBackground_ = hidden;
    if (hidden) {
        logInfo(kTag, "page hidden: entering the background");
        input_->cancelAll();
        AudioPlayer::getInstance()->pauseAllEffects();
        app_->applicationDidEnterBackground();
        // What the game stored on its way out reaches the browser's storage now.
        watchSaves();
    } else {
        logInfo(kTag, "page visible: returning to the foreground");
        app_->applicationWillEnterForeground();
        AudioPlayer::getInstance()->resumeAllEffects();
        pacer_ = std::make_unique<FramePacer>();  // the time away is not a frame
    }
}

void BrowserHost::watchSaves() {
    if (hs_js_saves_state() != kSavesReady) return;
    std::string state = folderState(kSaveFolder);
    if (state == savesState_) return;
    // While a write-back runs the change waits for the next frame.
    if (hs_js_write_saves()) savesState_ = std::move(state);
}

// --- the end ---

void BrowserHost::stop() {
    if (stopped_) return;
    stopped_ = true;
    emscripten_cancel_main_loop();
    Director* director = Director::getInstance();
    if (launched_) {
        app_->applicationWillTerminate();
        if (!director->isEnded()) {
            director->end();
            director->stepFrame(0.f);  // runs the end: scenes exit and are cleaned up
        }
        watchSaves();
    }
    director->setDrawHook(nullptr);
    AudioPlayer::getInstance()->end();
    logInfo(kTag, "the game has ended after %ld frames", frames_);
    hs_js_page_event("ended", 0);
}

}  // namespace engine

#endif  // __EMSCRIPTEN__
