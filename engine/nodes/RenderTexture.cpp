// RenderTexture: off-screen target plus the sprite that shows it (see RenderTexture.h).
#include "engine/nodes/RenderTexture.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/platform/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Director.h"

namespace engine {

// Draws nodes into an off-screen texture and shows that texture through a child sprite.
// Initialisation makes the texture and the sprite, while the framebuffer waits until something
// first needs it, since a GL context may not exist yet. begin() pushes the framebuffer onto the
// renderer's stack of targets and end() pops it, so nested targets must end in reverse order.
// begun_ records whether that push took place, and the drawing and reading methods test it instead
// of a return value. The framebuffer is tied to a context generation and is built anew when the
// generation changes.
RenderTexture* RenderTexture::create(int width, int height) {
    auto* rt = new RenderTexture();
    if (!rt->initWithSize(width, height)) {
        rt->release();
        return nullptr;
    }
    rt->autorelease();
    return rt;
}

RenderTexture* RenderTexture::createWithPixelSize(Size pointSize, int pixelsWide, int pixelsHigh,
                                                  Texture2D::ChannelOrder order) {
    auto* rt = new RenderTexture();
    if (!rt->initWithPixelSize(pointSize, pixelsWide, pixelsHigh, order)) {
        rt->release();
        return nullptr;
    }
    rt->autorelease();
    return rt;
}

RenderTexture::RenderTexture() = default;

RenderTexture::~RenderTexture() {
    // An open pass is popped first, so the renderer is not left drawing into a framebuffer that is
    // about to be deleted.
    if (begun_) end();
    // A name from an earlier context generation is not deleted, because the same number may belong
    // to another object in the current context.
    if (fbo_ && generation_ == GLContext::currentGeneration()) glDeleteFramebuffers(1, &fbo_);
}

bool RenderTexture::initWithSize(int width, int height) {
    float csf = Director::getInstance()->getContentScaleFactor();
    // Written as a negated comparison so that NaN falls back to 1 as well as zero and negative
    // factors. With a factor of 1.5, a width of 101 points gives 151.5, rounded to 152 pixels.
    if (!(csf > 0)) csf = 1.f;
    return initWithPixelSize(Size(float(width), float(height)), int(std::lround(width * csf)),
                             int(std::lround(height * csf)));
}

bool RenderTexture::initWithPixelSize(Size pointSize, int pixelsWide, int pixelsHigh,
                                      Texture2D::ChannelOrder order) {
    if (!Node::init()) return false;
    pixelsWide_ = pixelsWide;
    pixelsHigh_ = pixelsHigh;
    texture_ = Texture2D::createEmpty(pixelsWide_, pixelsHigh_, "render target", order);
    if (!texture_ || !(pointSize.width > 0) || !(pointSize.height > 0)) {
        logWarning("RenderTexture", "size %gx%g points (%dx%d pixels) refused", pointSize.width,
                   pointSize.height, pixelsWide, pixelsHigh);
        return false;
    }
    sizeInPoints_ = pointSize;
    setContentSize(sizeInPoints_);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    sprite_ = Sprite::createWithTexture(texture_.get());
    // With its anchor and position at the origin, the sprite's lower left corner meets that of
    // this node's content box; the node's own centred anchor then places both.
    sprite_->setAnchorPoint(Vec2());
    sprite_->setPosition(Vec2());
    sprite_->setFlipY(true);  // framebuffer rows run bottom-up, texture rows top-down
    addChild(sprite_.get());
    return true;
}

bool RenderTexture::ensureFramebuffer() {
    std::uint32_t current = GLContext::currentGeneration();
    if (current == 0) return false;
    if (fbo_ && generation_ == current) return true;
    // The old name died with its context, so it is forgotten without a GL call, and an earlier
    // failure gets another try.
    if (generation_ != current) {
        fbo_ = 0;
        failed_ = false;
    }
    if (failed_) return false;
    std::uint32_t name = texture_->getName();
    if (!name) {
        failed_ = true;
        return false;
    }
    // The caller may be in the middle of drawing to another target, so its binding is saved here
    // and put back once the attachment has been checked.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    // Set before the status test so that an incomplete framebuffer is remembered for this
    // generation and not rebuilt at each begin().
    generation_ = current;
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        logError("RenderTexture", "%dx%d framebuffer incomplete (0x%04x)", pixelsWide_, pixelsHigh_, status);
        glDeleteFramebuffers(1, &fbo_);
        fbo_ = 0;
        failed_ = true;
        return false;
    }
    // A fresh target starts transparent.
    Renderer::getInstance()->pushRenderTarget(fbo_, pixelsWide_, pixelsHigh_, sizeInPoints_);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    Renderer::getInstance()->popRenderTarget();
    return true;
}

void RenderTexture::begin() {
    if (begun_) {
        logWarning("RenderTexture", "begin() while already begun; ignored");
        return;
    }
    // On failure begun_ stays false, which turns the visit() and end() calls that follow into
    // no-ops.
    if (!ensureFramebuffer()) return;
    Renderer::getInstance()->pushRenderTarget(fbo_, pixelsWide_, pixelsHigh_, sizeInPoints_);
    begun_ = true;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    if (!begun_) return;
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void RenderTexture::end() {
    if (!begun_) return;
    Renderer::getInstance()->popRenderTarget();
    begun_ = false;
}

// The end() also closes a pass that was already open, so drawing after a clear() needs a new
// begin().
void RenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

void RenderTexture::visit(Node* node) {
    if (!begun_ || !node) return;
    Renderer* r = Renderer::getInstance();
    r->visit(node);
    r->flush();
}

bool RenderTexture::readPixels(const Rect& pixelRect, std::vector<std::uint8_t>& out) {
    out.clear();
    int x = int(pixelRect.origin.x), y = int(pixelRect.origin.y);
    int w = int(pixelRect.size.width), h = int(pixelRect.size.height);
    if (w <= 0 || h <= 0) return false;
    // A pass the caller has open is used and left open; otherwise one is opened just for the read.
    bool wasBegun = begun_;
    if (!wasBegun) begin();
    if (!begun_) return false;
    // Pixels outside the target read as transparent black.
    out.assign(std::size_t(w) * std::size_t(h) * 4, 0);
    // Clips the request to the target. For x = -2 and w = 5 on a target 100 pixels wide, columns 0
    // to 2 are read and land at columns 2 to 4 of each output row. A request wholly outside skips
    // the read and still succeeds, with zeros.
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + w, pixelsWide_), y1 = std::min(y + h, pixelsHigh_);
    bool ok = true;
    if (x0 < x1 && y0 < y1) {
        std::vector<std::uint8_t> part;
        ok = Renderer::getInstance()->readPixels(Rect(float(x0), float(y0), float(x1 - x0), float(y1 - y0)),
                                                 part);
        if (ok) {
            std::size_t rowBytes = std::size_t(x1 - x0) * 4;
            // The two buffers have different row lengths, the clipped width and the requested w,
            // so rows are copied one at a time.
            for (int row = y0; row < y1; ++row)
                std::copy(part.begin() + std::ptrdiff_t(std::size_t(row - y0) * rowBytes),
                          part.begin() + std::ptrdiff_t(std::size_t(row - y0 + 1) * rowBytes),
                          out.begin() + std::ptrdiff_t((std::size_t(row - y) * w + std::size_t(x0 - x)) * 4));
        }
    }
    if (!wasBegun) end();
    if (!ok) out.clear();
    return ok;
}

}  // namespace engine
