// GLContext: the SDL2 window and its OpenGL ES 2.0 context.
//
// One context is current at a time on the main thread; everything that talks
// to GL (textures, programs, the renderer) checks GLContext::current() and
// works without GL when there is none, uploading lazily once one exists.
//
// Contracts:
// - create() initialises SDL's video subsystem if needed (the driver is the
//   option, else SDL_VIDEODRIVER, else SDL's choice; "offscreen" runs headless
//   on Mesa), opens the window, creates an ES 2.0 context (RGB8, depth and
//   stencil as the options say) and makes it current. On failure it logs why and returns null.
// - Destroying the context makes nothing current and releases the video
//   subsystem reference it took. GL objects of a destroyed context are never
//   deleted afterwards: owners compare generation() with the one they were
//   made in.
// - readPixels reads the currently bound framebuffer (the window's, or a
//   render target while one is begun).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

struct SDL_Window;

namespace engine {

class GLContext {
  public:
    struct Options {
        std::string title = "Hollowstrike";
        int width = 960;  // window size in screen coordinates
        int height = 640;
        bool fullscreen = false;  // desktop fullscreen (the display's size)
        bool hidden = false;      // create the window hidden (tests, screenshots)
        bool resizable = false;
        bool vsync = false;
        // Depth and stencil buffers of the window. The 2D renderer needs
        // neither (depth test is off unless the Director asks for it), and a
        // colour-only framebuffer lets software rasterisers take their fast
        // paths; ask for depth when the game turns the depth test on.
        int depthBits = 0;
        int stencilBits = 0;
        std::string videoDriver;  // "" = SDL_VIDEODRIVER or SDL's default
    };

    static std::unique_ptr<GLContext> create(const Options& options);
    ~GLContext();
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    // The context made current last (null when none exists).
    static GLContext* current();
    // Changes each time a context is created; GL object names are only
    // meaningful within the generation they were made in.
    static std::uint32_t currentGeneration() { return currentGeneration_; }
    std::uint32_t generation() const { return generation_; }

    bool makeCurrent();
    // Presents the frame. SDL's offscreen driver presents nothing and its swap
    // does not flush, so the GL driver would queue frame upon frame (memory
    // grows with the run and frame times measure unfinished work): there the
    // swap finishes the frame (glFinish) instead.
    void swapBuffers();
    bool finishesFrames() const { return finishOnSwap_; }
    void setSwapInterval(int interval);  // 0 off, 1 vsync

    SDL_Window* window() const { return window_; }
    Size getDrawableSize() const;               // framebuffer size in pixels
    Size getWindowSize() const;                 // window size in screen coordinates
    std::string videoDriver() const;            // the SDL driver in use
    std::string rendererString() const;         // GL_RENDERER
    bool hasExtension(const char* name) const;  // GL_EXTENSIONS contains name
    // The context's glBlitFramebuffer (GL ES 3.0 and later), null when it has
    // none (an ES 2.0 context, WebGL 1). Cast to PFNGLBLITFRAMEBUFFERPROC.
    void* blitFramebufferProc() const { return blitFramebuffer_; }

    // Pixels of the current framebuffer as RGBA8: rect in pixels, origin at the
    // bottom-left; rows come bottom row first (GL order) unless topRowFirst.
    // False (and out emptied) for an empty or invalid rect.
    static bool readPixels(int x, int y, int width, int height, std::vector<std::uint8_t>& out,
                           bool topRowFirst = false);
    // The whole window framebuffer, top row first (screenshots).
    bool readFramebuffer(std::vector<std::uint8_t>& rgba, int& width, int& height) const;

  private:
    GLContext() = default;

    static inline std::uint32_t currentGeneration_ = 0;  // of the current context, 0 when none

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    std::uint32_t generation_ = 0;
    bool ownsVideo_ = false;
    bool finishOnSwap_ = false;  // the offscreen driver
    void* blitFramebuffer_ = nullptr;
};

}  // namespace engine
