// GLContext: SDL2 window plus OpenGL ES 2.0 context (see GLContext.h).
#include "engine/platform/GLContext.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {

namespace {
// The context last made current through makeCurrent(); not owned, and cleared by that context's
// destructor.
GLContext* gCurrent = nullptr;
// Counts contexts up from 1, leaving 0 to mean that none is current.
std::uint32_t gGeneration = 0;
}  // namespace

// From the moment ctx exists, every early return lets its destructor release whatever was made so
// far. A failure of SDL video itself returns earlier, with nothing to undo.
std::unique_ptr<GLContext> GLContext::create(const Options& options) {
    // Has an effect only if video is not running yet; otherwise SDL keeps the driver it already
    // chose.
    if (!options.videoDriver.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, options.videoDriver.c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logError("GL", "cannot start SDL video (driver '%s'): %s",
                 options.videoDriver.empty() ? "default" : options.videoDriver.c_str(), SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<GLContext> ctx(new GLContext());
    ctx->ownsVideo_ = true;

    // These attributes are global to SDL and are read when the window and context are created, so
    // leftovers are cleared and the new values set before either exists.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, options.depthBits > 0 ? options.depthBits : 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, options.stencilBits > 0 ? options.stencilBits : 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    int w = options.width > 0 ? options.width : 960;
    int h = options.height > 0 ? options.height : 640;
    ctx->window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!ctx->window_) {
        logError("GL", "cannot open a %dx%d window on '%s': %s", w, h, SDL_GetCurrentVideoDriver(),
                 SDL_GetError());
        return nullptr;
    }
    ctx->context_ = SDL_GL_CreateContext(ctx->window_);
    if (!ctx->context_) {
        logError("GL", "cannot create an OpenGL ES 2.0 context on '%s': %s", SDL_GetCurrentVideoDriver(),
                 SDL_GetError());
        return nullptr;
    }
    // Numbered before makeCurrent(), which copies the number into currentGeneration_.
    ctx->generation_ = ++gGeneration;
    if (!ctx->makeCurrent()) return nullptr;
    // The swap interval belongs to the current context, so this has to follow makeCurrent().
    ctx->setSwapInterval(options.vsync ? 1 : 0);
    ctx->finishOnSwap_ = ctx->videoDriver() == "offscreen";
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    logInfo("GL", "%s on '%s', %s", version ? version : "?", SDL_GetCurrentVideoDriver(),
            ctx->rendererString().c_str());
    // An ES 2.0 request may be granted a later version ("OpenGL ES 3.2 Mesa
    // ..."); only then is the blit entry point usable. The browser's WebGL 1
    // has none, whatever a lookup returns.
#ifndef __EMSCRIPTEN__
    int major = 0;
    // "OpenGL ES 3.2 Mesa" yields 3 and looks the function up; "OpenGL ES 2.0" yields 2 and leaves
    // blitFramebuffer_ as it was.
    if (version && std::sscanf(version, "OpenGL ES %d.", &major) == 1 && major >= 3)
        ctx->blitFramebuffer_ = SDL_GL_GetProcAddress("glBlitFramebuffer");
#endif
    return ctx;
}

// Takes things down in reverse: unbind, context, window, then the video reference. The null checks
// cover a context that create() gave up on halfway. Destroying one that is not current leaves the
// current one bound.
GLContext::~GLContext() {
    if (gCurrent == this) {
        if (window_) SDL_GL_MakeCurrent(window_, nullptr);
        gCurrent = nullptr;
        currentGeneration_ = 0;
    }
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

GLContext* GLContext::current() {
    return gCurrent;
}

// On failure gCurrent and currentGeneration_ keep their earlier values; on success both change
// together.
bool GLContext::makeCurrent() {
    if (SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) != 0) {
        logError("GL", "cannot make the context current: %s", SDL_GetError());
        return false;
    }
    gCurrent = this;
    currentGeneration_ = generation_;
    return true;
}

void GLContext::swapBuffers() {
    SDL_GL_SwapWindow(window_);
    // glFinish blocks until the GL has completed the frame; create() turns this on for the
    // offscreen driver.
    if (finishOnSwap_) glFinish();
}

void GLContext::setSwapInterval(int interval) {
    // A refused interval is only logged, and rendering goes on without it.
    if (SDL_GL_SetSwapInterval(interval) != 0 && interval != 0)
        logInfo("GL", "swap interval %d not available: %s", interval, SDL_GetError());
}

// In framebuffer pixels, which can exceed getWindowSize() because the window allows high-density
// drawing.
Size GLContext::getDrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return Size(float(w), float(h));
}

Size GLContext::getWindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return Size(float(w), float(h));
}

std::string GLContext::videoDriver() const {
    // SDL returns null when video is not running, which becomes an empty string.
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

std::string GLContext::rendererString() const {
    const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return r ? r : "";
}

// Accepts whole names only. Searching for "GL_OES_depth" hits "GL_OES_depth24", but the character
// after the match is '2', so the search moves on by one character.
bool GLContext::hasExtension(const char* name) const {
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!all || !name || !*name) return false;
    std::size_t n = std::strlen(name);
    for (const char* p = std::strstr(all, name); p; p = std::strstr(p + 1, name)) {
        bool startOk = p == all || p[-1] == ' ';
        // Reading p[n] stays inside the string: after a match of n characters there is at least
        // the terminator.
        bool endOk = p[n] == '\0' || p[n] == ' ';
        if (startOk && endOk) return true;
    }
    return false;
}

// Reads RGBA, four bytes a pixel, from whichever framebuffer is bound. out is empty whenever the
// result is false.
bool GLContext::readPixels(int x, int y, int width, int height, std::vector<std::uint8_t>& out,
                           bool topRowFirst) {
    out.clear();
    if (!gCurrent || width <= 0 || height <= 0 || x < 0 || y < 0) return false;
    // Widened before multiplying, so a large image does not overflow int.
    out.resize(std::size_t(width) * std::size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    if (glGetError() != GL_NO_ERROR) {
        out.clear();
        return false;
    }
    if (topRowFirst) {
        std::size_t stride = std::size_t(width) * 4;
        std::vector<std::uint8_t> row(stride);
        // GL delivers the bottom row first, so rows are swapped in pairs from the outside in. With
        // height 5, rows 0 and 4 then 1 and 3 change places, and row 2 stays.
        for (int r = 0; r < height / 2; ++r) {
            std::uint8_t* a = out.data() + std::size_t(r) * stride;
            std::uint8_t* b = out.data() + std::size_t(height - 1 - r) * stride;
            std::memcpy(row.data(), a, stride);
            std::memcpy(a, b, stride);
            std::memcpy(b, row.data(), stride);
        }
    }
    return true;
}

// This context must be current: the size comes from its window, but the pixels come from the
// current context. width and height are set even when the read fails.
bool GLContext::readFramebuffer(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
    Size s = getDrawableSize();
    width = int(s.width);
    height = int(s.height);
    GLint previous = 0;
    // The caller's framebuffer binding is saved and put back, so reading the window does not
    // disturb rendering into a texture.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    bool ok = readPixels(0, 0, width, height, rgba, true);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    return ok;
}

}  // namespace engine
