// Application: what the game implements so that a host (the desktop host, a
// phone's activity) can tell it about its lifecycle. The host calls, on its
// main thread:
//   applicationDidFinishLaunching  once, after the window, the GL context and
//                                  the GL view exist and the resource root is
//                                  set; the game fits its canvas and runs its
//                                  first scene. Returning false ends the host.
//   applicationDidEnterBackground  the window lost focus or was minimised; the
//                                  GL context may be lost until the return.
//   applicationWillEnterForeground the window is back, before the next frame.
//   applicationWillTerminate       the loop has ended, before the engine and
//                                  the window are torn down.
//   applicationDidChangeFrameSize  the window's framebuffer changed size
//                                  (resize, maximise, fullscreen); the GL view
//                                  already holds the new frame size.
#pragma once

namespace engine {

class Application {
  public:
    virtual ~Application() = default;

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    virtual void applicationWillTerminate() {}
    virtual void applicationDidChangeFrameSize() {}
};

}  // namespace engine
