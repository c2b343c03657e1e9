// BrowserHost: runs an Application in a web page (WebAssembly + WebGL 1), the
// way DesktopHost runs it in a window. Built only for the browser.
//
// The browser owns the loop: start() hands a frame function to the page's
// animation frames and returns; the host and the application must outlive
// it (the page's main keeps them for the page's life).
//
// Start-up, spread over the first animation frames:
// - the saves folder (kSaveFolder) is mounted on IndexedDB and read back
//   from it; nothing is launched until that read has finished (or failed, in
//   which case the game plays with saves kept for the session only), and
//   until the launch gate, when there is one, lets it through;
// - SDL video on the page's canvas, the WebGL context (GLContext), gamepads;
// - FileUtils' resource root, the Renderer as the Director's draw hook;
// - applicationDidFinishLaunching.
//
// The canvas: the page lays it out (CSS, the whole page); every frame the
// host compares its CSS size and the device pixel ratio with the last ones and
// on a change sizes the canvas' drawing buffer to CSS size x ratio, which
// becomes the GL view's frame size: the picture is never stretched by the
// browser, and the game's canvas rules (design resolution, picture set) work
// from the real pixel size.
//
// Each frame: SDL events (mouse, touch, keyboard, gamepads through HostInput
// and ControlInput) -> Director::stepFrame(dt) -> saves written back when the
// store's files changed. dt is the real time since the previous frame, capped
// as the FramePacer caps it.
//
// Lifecycle: the tab hidden (another tab, the window minimised, the phone's
// screen off) sends the game to the background at once: touches are
// cancelled, effects pause and applicationDidEnterBackground runs (a level in
// play pauses behind its menu). Visible again: applicationWillEnterForeground.
// The browser starts sound only after the first click, touch or key; SDL's
// audio resumes the page's audio context then.
//
// Saves: the key-value store lives in kSaveFolder (HS_DATA_DIR). After a frame
// in which its file or its journal changed (a committed write), the folder is
// written back to IndexedDB; a change made while a write-back is running is
// written by the next one.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/platform/HostOptions.h"

union SDL_Event;

namespace engine {

class Application;
class FramePacer;
class GLContext;
class HostInput;

class BrowserHost {
  public:
    static constexpr const char* kSaveFolder = "/saves";
    static constexpr const char* kCanvasSelector = "#canvas";

    // options: resourceRoot (the packed resources' folder) and frames (a
    // limit, for tests; 0 runs for the page's life) are used.
    explicit BrowserHost(HostOptions options);
    ~BrowserHost();
    BrowserHost(const BrowserHost&) = delete;
    BrowserHost& operator=(const BrowserHost&) = delete;

    // Asked every frame before the launch, with the frame size the canvas
    // will have: false waits (the page still fetching what that size needs).
    using LaunchGate = std::function<bool(Size frame)>;
    void setLaunchGate(LaunchGate gate) { launchGate_ = std::move(gate); }

    // Called after each frame the game has stepped (the page's exports keep
    // their per-frame counts with it).
    using FrameObserver = std::function<void()>;
    void setFrameObserver(FrameObserver observer) { frameObserver_ = std::move(observer); }

    // Hands the loop to the browser and returns at once.
    void start(Application& app);

    static BrowserHost* current();

    bool isInBackground() const { return inBackground_; }
    bool hasLaunched() const { return launched_; }
    long framesRun() const { return frames_; }
    // Write-backs of the saves folder finished so far (tests read it).
    long savesWritten() const;
    GLContext* context() const { return context_.get(); }

  private:
    enum class Saves { Mounting, Ready, Unavailable };

    static void frameThunk(void* host);
    void frame();
    bool launch();
    void stop();
    void handleEvent(const SDL_Event& event);
    void setHidden(bool hidden);
    void updateCanvasSize(bool force);
    void watchSaves();

    HostOptions options_;
    LaunchGate launchGate_;
    FrameObserver frameObserver_;
    Application* app_ = nullptr;
    std::unique_ptr<GLContext> context_;
    std::unique_ptr<HostInput> input_;
    std::unique_ptr<FramePacer> pacer_;
    bool launched_ = false;
    bool stopped_ = false;
    bool hidden_ = false;
    bool savesWarned_ = false;
    bool inBackground_ = false;
    long frames_ = 0;
    double cssWidth_ = 0, cssHeight_ = 0, pixelRatio_ = 0;
    std::string savesState_;  // sizes and times of the store's files last written back
};

}  // namespace engine
