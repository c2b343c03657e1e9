// DesktopHost: runs an Application in an SDL2 window with an OpenGL ES 2.0
// context, the way a phone's activity would run it.
//
// Start-up: SDL video on the chosen driver ("offscreen" with --headless), the
// window and context (GLContext), the GL view's frame size from the window's
// framebuffer, FileUtils' resource root, the Renderer as the Director's draw
// hook, gamepads (not when headless); then applicationDidFinishLaunching.
//
// Each frame: pump SDL events (input through HostInput and ControlInput,
// window and lifecycle events) -> Director::stepFrame(dt) (which draws) ->
// screenshot if this is the last frame -> swap -> wait for the next frame.
// dt is the real time since the previous frame, or the Director's animation
// interval exactly with the fixed step (headless, --screenshot, --fixed-step),
// which also skips the waiting.
//
// The window is resizable; one as large as the desktop's usable space opens
// maximised. F11 and Alt+Enter toggle desktop fullscreen (the keys go no
// further); a new size redraws at once at that size.
//
// Lifecycle: losing the focus or being minimised (or hidden) sends the game
// to the background once: touches that are down are cancelled, effects pause
// and applicationDidEnterBackground runs. While minimised nothing is stepped
// or drawn. Focus and visibility back give applicationWillEnterForeground.
// Closing the window, Director::end() (or popping the last scene), the frame
// limit and requestQuit() end the loop; applicationWillTerminate runs (when
// the launch succeeded), then the scenes end and the window closes.
//
// run() returns the process exit status: 0, or 1 when start-up, the launch or
// the screenshot failed. The video subsystem and the GL driver stay loaded
// after run() (a later run in the same process uses the same video driver).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/platform/HostOptions.h"

union SDL_Event;

namespace engine {

class Application;
class FramePacer;
class GLContext;
class HostInput;

class DesktopHost {
  public:
    explicit DesktopHost(HostOptions options);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    int run(Application& app);

    // Parses the command line and runs app (what a desktop main() does).
    // defaultResources is the resource root when --resources is not given.
    // prepare may change the options before the window opens (a game puts
    // back the window it saved); closing sees the host once the loop ended,
    // before the window closes (the game saves the window).
    using Prepare = std::function<void(HostOptions& options)>;
    using Closing = std::function<void(const DesktopHost& host)>;
    static int main(int argc, char** argv, Application& app, const std::string& defaultResources,
                    const Prepare& prepare = {}, Closing closing = {});

    // The host whose loop is running (null outside run()).
    static DesktopHost* current();

    void requestQuit() { quit_ = true; }
    // Desktop fullscreen or back to the window (F11 and Alt+Enter do the same).
    void setFullscreen(bool on);
    bool isFullscreen() const;
    bool isInBackground() const { return inBackground_; }
    const HostOptions& options() const { return options_; }
    GLContext* context() const { return context_.get(); }
    long framesRun() const { return frames_; }

    // The window as a player left it: the last size and position it had as a
    // plain window (neither fullscreen nor maximised; the opening ones until
    // then), and whether it is fullscreen now.
    struct WindowPlace {
        int x = 0, y = 0, width = 0, height = 0;
        bool fullscreen = false;
    };
    WindowPlace windowPlace() const;
    void setClosing(Closing closing) { closing_ = std::move(closing); }

  private:
    bool start();
    void loop(Application& app);
    void handleEvent(const SDL_Event& event, Application& app);
    void updateLifecycle(Application& app);
    void updateFrameSize();
    void rememberWindowedPlace();
    bool writeScreenshot();
    void shutdown(Application& app, bool launched);

    HostOptions options_;
    std::unique_ptr<GLContext> context_;
    std::unique_ptr<HostInput> input_;
    std::unique_ptr<FramePacer> pacer_;
    bool gamepads_ = false;
    bool quit_ = false;
    bool failed_ = false;
    bool focused_ = true;
    bool minimised_ = false;
    bool inBackground_ = false;
    long frames_ = 0;
    Closing closing_;
    WindowPlace windowed_;  // the last plain-window place
};

}  // namespace engine
