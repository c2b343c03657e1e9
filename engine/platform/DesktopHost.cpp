/*
 * Builds the window, input, pacer and draw hook around one Application, drives them frame by frame
 * and takes them down again. run() is the spine: start(), the application's launch, loop(), then
 * shutdown(), which follows even when an earlier step failed. Inside the loop SDL events change
 * quit_, minimised_ and focused_, and updateLifecycle() turns the last two into a single
 * background state. Director, GLView, AudioPlayer and MessageBox are process-wide, so what start()
 * hooks into the Director and MessageBox has to be unhooked before the window goes.
 */
#include "engine/platform/DesktopHost.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/audio/AudioPlayer.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/Application.h"
#include "engine/platform/ControlInput.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/GLContext.h"
#include "engine/platform/GLView.h"
#include "engine/platform/HostInput.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/PngWriter.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Director.h"

namespace engine {

namespace {

constexpr const char* kTag = "Host";
constexpr int kIdleWaitMs = 100;  // how often a minimised window looks for events

// Not owned: points at the host inside run() and is also what stops a second run from starting
// within the first.
DesktopHost* gCurrent = nullptr;

}  // namespace

DesktopHost::DesktopHost(HostOptions options) : options_(std::move(options)) {}

// Defined here because the unique_ptr members need the complete GLContext, HostInput and
// FramePacer types, which the header only forward-declares.
DesktopHost::~DesktopHost() = default;

DesktopHost* DesktopHost::current() {
    return gCurrent;
}

// Exit status 2 means a bad command line, 0 that help was printed; otherwise the status comes from
// run(). The error goes to stderr and the requested help to stdout.
int DesktopHost::main(int argc, char** argv, Application& app, const std::string& defaultResources,
                      const Prepare& prepare, Closing closing) {
    HostOptions options;
    std::string error;
    const char* program = argc > 0 ? argv[0] : "hollowstrike";
    if (!options.parse(argc, argv, &error)) {
        std::fprintf(stderr, "%s: %s\n%s", program, error.c_str(), HostOptions::usage());
        return 2;
    }
    if (options.help) {
        std::printf("usage: %s [options]\n%s", program, HostOptions::usage());
        return 0;
    }
    // The default is filled in before prepare runs, so prepare sees the folder that will be used
    // and may still replace it.
    if (options.resourceRoot.empty()) options.resourceRoot = defaultResources;
    if (prepare) prepare(options);
    DesktopHost host(std::move(options));
    host.setClosing(std::move(closing));
    return host.run(app);
}

// --- start-up ---

bool DesktopHost::start() {
    if (!options_.resourceRoot.empty()) {
        std::error_code ec;
        // The error_code overload reports an unreadable path as "not a directory" instead of
        // throwing. Checking here fails the start before any window has opened.
        if (!std::filesystem::is_directory(options_.resourceRoot, ec)) {
            logError(kTag, "resource folder '%s' does not exist", options_.resourceRoot.c_str());
            return false;
        }
        // Made absolute so that a later change of working directory does not move the resource
        // root.
        FileUtils::getInstance()->setResourceRoot(
            std::filesystem::absolute(options_.resourceRoot, ec).string());
    }

    // Touch devices give touches; the mouse stays a mouse (HostInput makes
    // it touch 0), so SDL must not turn one into the other.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // With this hint Android's back button arrives as a key event instead of closing the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");

    // The video subsystem and the GL driver stay loaded for the rest of the
    // process: reloading the driver for another run gains nothing, and Mesa's
    // drivers leave their allocations behind when unloaded.
    // The first run of the process picks the video driver for all of them.
    static bool videoHeld = false;
    // SDL counts subsystem references. This one is not given back, so the reference GLContext
    // takes and releases for itself never drops the count to zero. The flag is set on success
    // alone, which lets a later run try again.
    if (!videoHeld) {
        // SDL reads the driver hint when video starts, so it must be set before the call below.
        if (options_.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            videoHeld = true;
            SDL_GL_LoadLibrary(nullptr);  // a failure shows when the context is made
        }
    }
    // Events still queued from an earlier window belong to nobody now.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    GLContext::Options gl;
    gl.width = options_.width;
    gl.height = options_.height;
    gl.fullscreen = options_.fullscreen;
    // With a fixed step dt does not follow the clock, so waiting for the display would only slow
    // the run down.
    gl.vsync = !options_.usesFixedStep();
    gl.resizable = true;
    if (options_.headless) gl.videoDriver = "offscreen";
    // Kept inside the desktop: a window as large as the space the desktop
    // leaves for windows opens maximised instead of hanging off its edges.
    bool maximise = false;
    SDL_Rect usable{};
    // Reaching the usable size in one direction is enough. Asking for 1920x1080 where 1920x1040 is
    // usable gives a 1920x1040 window that is then maximised.
    if (!options_.headless && !gl.fullscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 &&
        usable.h > 0 && (gl.width >= usable.w || gl.height >= usable.h)) {
        gl.width = std::min(gl.width, usable.w);
        gl.height = std::min(gl.height, usable.h);
        maximise = true;
    }
    context_ = GLContext::create(gl);
    if (!context_) {
        MessageBox::show("The game window could not be opened: OpenGL ES 2.0 is not available (" +
                             std::string(SDL_GetError()) + ").",
                         "Hollowstrike", MessageBox::Kind::Error);
        return false;
    }
    // Both coordinates must be given; with either one left at kCentred the window stays where it
    // opened.
    if (!options_.headless && !gl.fullscreen && options_.x != HostOptions::kCentred &&
        options_.y != HostOptions::kCentred) {
        // A saved place is used only while some display still shows the
        // window's title bar: a display unplugged since must not hide it.
        const SDL_Rect title{options_.x, options_.y, std::max(gl.width, 1), 32};
        bool seen = false;
        for (int d = 0; d < SDL_GetNumVideoDisplays() && !seen; ++d) {
            SDL_Rect bounds{}, meet{};
            // At least 64x16 of the title strip must lie on one display. On a single display 1920
            // wide, a 960 wide window saved at x = 1900 shows just 20 columns of it, so the saved
            // place is ignored.
            seen = SDL_GetDisplayUsableBounds(d, &bounds) == 0 && SDL_IntersectRect(&title, &bounds, &meet) &&
                   meet.w >= 64 && meet.h >= 16;
        }
        if (seen) SDL_SetWindowPosition(context_->window(), options_.x, options_.y);
    }
    // Has to come before maximising: a maximised window is not recorded, and the plain size to
    // return to would be lost.
    rememberWindowedPlace();
    if (maximise) SDL_MaximizeWindow(context_->window());
    MessageBox::setParentWindow(context_->window());
    ControlInput::setPointerVisible(ControlInput::isPointerVisible());
    Size drawable = context_->getDrawableSize();
    logInfo(kTag, "window of %gx%g pixels on video driver '%s'", drawable.width, drawable.height,
            context_->videoDriver().c_str());

    // The callback gets a position as fractions of the window and scales it to frame pixels: 0.5
    // across a 1280 pixel frame is 640. The frame size is read on each call, so a resize needs no
    // new HostInput.
    input_ = std::make_unique<HostInput>([](float fx, float fy) {
        Size frame = GLView::getInstance()->getFrameSize();
        return GLView::getInstance()->convertFramePixelToCanvas(Vec2(fx * frame.width, fy * frame.height));
    });
    // Needs both context_ and input_, hence its place after the two are made.
    updateFrameSize();

    if (!options_.headless) {
        // Remembers whether shutdown() has a subsystem reference to give back. A failure costs
        // gamepad support, not the start.
        gamepads_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (!gamepads_) logWarning(kTag, "no gamepad support (%s)", SDL_GetError());
    }
    pacer_ = std::make_unique<FramePacer>();
    Director::getInstance()->setDrawHook([](Scene* scene) { Renderer::getInstance()->drawScene(scene); });
    return true;
}

// Leaves windowed_ untouched while the window is fullscreen, maximised or minimised, so it keeps
// the last plain geometry through those states.
void DesktopHost::rememberWindowedPlace() {
    SDL_Window* window = context_ ? context_->window() : nullptr;
    if (!window) return;
    const Uint32 flags = SDL_GetWindowFlags(window);
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
    SDL_GetWindowPosition(window, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window, &windowed_.width, &windowed_.height);
}

DesktopHost::WindowPlace DesktopHost::windowPlace() const {
    WindowPlace place = windowed_;
    place.fullscreen = isFullscreen();
    // No plain window has been recorded yet, as after opening in fullscreen, so the requested size
    // stands in.
    if (place.width <= 0 || place.height <= 0) {
        place.width = options_.width;
        place.height = options_.height;
    }
    return place;
}

// The two sizes differ on high-density displays: a 960x640 window may have a 1920x1280
// framebuffer. Drawing takes the pixels, while input takes window units, the ones SDL reports the
// mouse in.
void DesktopHost::updateFrameSize() {
    Size drawable = context_->getDrawableSize();
    Size window = context_->getWindowSize();
    GLView::getInstance()->setFrameSize(drawable.width, drawable.height);
    input_->setWindowSize(static_cast<int>(window.width), static_cast<int>(window.height));
}

// --- the loop ---

int DesktopHost::run(Application& app) {
    if (gCurrent) {
        logError(kTag, "a host is already running");
        return 1;
    }
    // Set before start() and cleared after shutdown(), so current() also answers during the
    // launch, applicationWillTerminate and the closing callback.
    gCurrent = this;
    // A quit requested before run() is forgotten here; one requested during the launch survives
    // and keeps loop() from stepping a single frame.
    quit_ = failed_ = false;
    frames_ = 0;
    focused_ = true;
    minimised_ = inBackground_ = false;

    bool launched = false;
    if (start()) {
        launched = app.applicationDidFinishLaunching();
        if (!launched) logError(kTag, "the application did not finish launching");
    }
    if (launched) loop(app);
    // Runs after a failed start too, so it has to cope with members that were never created.
    shutdown(app, launched);
    gCurrent = nullptr;
    return launched && !failed_ ? 0 : 1;
}

void DesktopHost::loop(Application& app) {
    Director* director = Director::getInstance();
    const bool fixed = options_.usesFixedStep();
    while (!quit_) {
        double interval = director->getAnimationInterval();
        double dt = fixed ? interval : pacer_->beginFrame(interval);

        SDL_Event event;
        while (!quit_ && SDL_PollEvent(&event)) handleEvent(event, app);
        // A quit found among the events ends the loop without stepping another frame.
        if (quit_) break;
        if (minimised_) {
            // Nothing to show: sleep until something happens.
            if (SDL_WaitEventTimeout(&event, kIdleWaitMs)) handleEvent(event, app);
            continue;
        }

        director->stepFrame(static_cast<float>(dt));
        // Tested before counting and swapping: the step that ended the Director is neither counted
        // nor shown.
        if (director->isEnded()) break;
        ++frames_;
        // A limit of 0 means no limit. With 3, the third step makes frames_ 3 and becomes the
        // last.
        bool last = options_.frames > 0 && frames_ >= options_.frames;
        // Must precede the swap, after which the back buffer's contents are undefined. A failed
        // screenshot changes the exit status, but the frame is still shown.
        if (last && !options_.screenshotPath.empty() && !writeScreenshot()) failed_ = true;
        context_->swapBuffers();
        if (last) break;
        if (!fixed) pacer_->waitForNextFrame(interval);
    }
}

bool DesktopHost::isFullscreen() const {
    return context_ && (SDL_GetWindowFlags(context_->window()) & SDL_WINDOW_FULLSCREEN) != 0;
}

void DesktopHost::setFullscreen(bool on) {
    if (!context_ || on == isFullscreen()) return;
    if (SDL_SetWindowFullscreen(context_->window(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        logWarning(kTag, "cannot switch to %s (%s)", on ? "fullscreen" : "a window", SDL_GetError());
        return;
    }
    // Drawn at the new size from the next frame, whether or not the size event comes first.
    updateFrameSize();
}

void DesktopHost::handleEvent(const SDL_Event& event, Application& app) {
    // F11 and Alt+Enter switch fullscreen before anything else sees the key.
    if (event.type == SDL_KEYDOWN && !event.key.repeat &&
        (event.key.keysym.sym == SDLK_F11 ||
         ((event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) &&
          (event.key.keysym.mod & KMOD_ALT)))) {
        // Key repeats are excluded above, so holding F11 does not flip the mode over and over.
        setFullscreen(!isFullscreen());
        return;
    }
    // Input has first refusal; an event it consumes does not reach the window and lifecycle
    // handling below.
    if (input_->handleEvent(event)) return;
    // Cases that break go on to updateLifecycle(); those that return leave the background state
    // alone.
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            quit_ = true;
            return;
        case SDL_APP_WILLENTERBACKGROUND:
            minimised_ = true;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            minimised_ = false;
            break;
        case SDL_APP_LOWMEMORY:
            Director::getInstance()->purgeCachedData();
            return;
        case SDL_WINDOWEVENT:
            // Events of any other SDL window in the process must not change this one's state.
            if (event.window.windowID != SDL_GetWindowID(context_->window())) return;
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused_ = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focused_ = true;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    minimised_ = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    minimised_ = false;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // The view and input get the new size first, so the application already finds
                    // it in place when told.
                    updateFrameSize();
                    rememberWindowedPlace();
                    app.applicationDidChangeFrameSize();
                    return;
                case SDL_WINDOWEVENT_MOVED:
                    rememberWindowedPlace();
                    return;
                default:
                    return;
            }
            break;
        default:
            return;
    }
    updateLifecycle(app);
}

void DesktopHost::updateLifecycle(Application& app) {
    // Acts on changes only. Minimising may bring both a focus loss and a minimise event: the first
    // enters the background, the second finds nothing new. Coming back needs focus and visibility
    // together. Focus loss alone does not stop the stepping in loop(); minimised_ does.
    bool background = minimised_ || !focused_;
    if (background == inBackground_) return;
    inBackground_ = background;
    if (background) {
        logInfo(kTag, "entering the background");
        // Touches are cancelled before the application is told, so none is still held down when it
        // enters the background.
        input_->cancelAll();
        AudioPlayer::getInstance()->pauseAllEffects();
        app.applicationDidEnterBackground();
    } else {
        logInfo(kTag, "returning to the foreground");
        app.applicationWillEnterForeground();
        AudioPlayer::getInstance()->resumeAllEffects();
        pacer_ = std::make_unique<FramePacer>();  // the time away is not a frame
    }
}

// Reads the frame just drawn, so it must be called between stepFrame() and swapBuffers().
bool DesktopHost::writeScreenshot() {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    if (!context_->readFramebuffer(rgba, width, height)) {
        logError(kTag, "cannot read the window back for the screenshot");
        return false;
    }
    if (!PngWriter::write(options_.screenshotPath, rgba.data(), width, height, false, false)) {
        logError(kTag, "cannot write the screenshot '%s'", options_.screenshotPath.c_str());
        return false;
    }
    logInfo(kTag, "screenshot %dx%d written to %s after %ld frames", width, height,
            options_.screenshotPath.c_str(), frames_);
    return true;
}

// --- shut-down ---

void DesktopHost::shutdown(Application& app, bool launched) {
    Director* director = Director::getInstance();
    if (launched) app.applicationWillTerminate();
    // Also called when the launch failed but the window had opened. windowPlace() asks the live
    // window whether it is fullscreen, so this cannot move below context_.reset().
    if (closing_ && context_) closing_(*this);
    // Skipped when the loop stopped because the Director had already ended.
    if (context_ && !director->isEnded()) {
        director->end();
        director->stepFrame(0.f);  // runs the end: scenes exit and are cleaned up
    }
    director->setDrawHook(nullptr);
    AudioPlayer::getInstance()->end();
    input_.reset();
    if (gamepads_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    // Cleared so that a later headless run does not release a reference it never took.
    gamepads_ = false;
    // MessageBox must let go of the window before context_.reset() destroys it.
    MessageBox::setParentWindow(nullptr);
    context_.reset();
    pacer_.reset();
}

}  // namespace engine
