// Renderer: scene-graph walk and quad batching on GL ES 2.0 (see Renderer.h).
#include "engine/render/Renderer.h"

#include <GLES3/gl3.h>  // the ES 2.0 calls, and glBlitFramebuffer's type

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/GLContext.h"
#include "engine/platform/GLView.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

const BlendFunc BlendFunc::kAlphaPremultiplied{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
const BlendFunc BlendFunc::kAlphaNonPremultiplied{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
const BlendFunc BlendFunc::kAdditive{GL_SRC_ALPHA, GL_ONE};
const BlendFunc BlendFunc::kDisable{GL_ONE, GL_ZERO};

namespace {
// One index buffer of quads; larger batches are drawn in chunks of this many.
constexpr std::size_t kQuadsPerDraw = 16384;  // 65536 vertices: the reach of 16-bit indices
// On a software rasteriser, primitive setup runs on this thread and the
// rasterising threads wait for a flush; flushing every this many quads lets
// them start on the first part of the frame while the rest is set up.
constexpr std::size_t kPipelineQuads = 2040;
// llvmpipe's vertex stage hands primitives to setup in pieces of up to 1024
// indices, and setup recognises screen-aligned rectangles (one cheap
// rectangle instead of two triangles) only in pieces made of whole quads.
// Draw calls of 170 quads (1,020 indices) keep every piece whole: on
// 10,000 small sprites this halves the time spent in primitive setup.
constexpr std::size_t kSoftwareDrawQuads = 170;
static_assert(kPipelineQuads % kSoftwareDrawQuads == 0, "flush on a draw boundary");

// Quads drawn at exactly one texel per pixel, axis-aligned, are moved onto
// the pixel grid: texel centres then fall on pixel centres, so the picture
// stays crisp (no half-pixel blur) and nearest sampling gives the very pixels
// linear sampling would. Returns true when every quad of the run is such a quad.
bool snapToPixels(Quad* quads, std::size_t count, float texW, float texH, const float grid[4]) {
    const float sx = grid[0], sy = grid[1], ox = grid[2], oy = grid[3];
    const float eps = 1e-3f;
    bool all = true;
    for (Quad *q = quads, *end = quads + count; q != end; ++q) {
        bool axisAligned =
            q->bl.y == q->br.y && q->tl.y == q->tr.y && q->bl.x == q->tl.x && q->br.x == q->tr.x;
        float wpx = (q->br.x - q->bl.x) * sx, hpx = (q->tl.y - q->bl.y) * sy;
        float tw = std::fabs(q->br.u - q->bl.u) * texW, th = std::fabs(q->tl.v - q->bl.v) * texH;
        float u0 = std::min(q->bl.u, q->br.u) * texW, v0 = std::min(q->bl.v, q->tl.v) * texH;
        if (!axisAligned || !(wpx > 0) || !(hpx > 0) || std::fabs(wpx - tw) > eps ||
            std::fabs(hpx - th) > eps || std::fabs(u0 - std::round(u0)) > eps ||
            std::fabs(v0 - std::round(v0)) > eps || std::fabs(tw - std::round(tw)) > eps ||
            std::fabs(th - std::round(th)) > eps) {
            all = false;
            continue;
        }
        float px = q->bl.x * sx + ox, py = q->bl.y * sy + oy;
        float dx = (std::round(px) - px) / sx, dy = (std::round(py) - py) / sy;
        q->bl.x += dx;
        q->br.x += dx;
        q->tl.x += dx;
        q->tr.x += dx;
        q->bl.y += dy;
        q->br.y += dy;
        q->tl.y += dy;
        q->tr.y += dy;
    }
    return all;
}

bool allWhite(const Quad* quads, std::size_t count) {
    // Every vertex colour opaque white: the colour multiply is a no-op.
    const Quad* end = quads + count;
    for (const Quad* q = quads; q != end; ++q) {
        std::uint32_t c[4];
        std::memcpy(&c[0], &q->bl.r, 4);
        std::memcpy(&c[1], &q->br.r, 4);
        std::memcpy(&c[2], &q->tl.r, 4);
        std::memcpy(&c[3], &q->tr.r, 4);
        if ((c[0] & c[1] & c[2] & c[3]) != 0xFFFFFFFFu) return false;
    }
    return true;
}
}  // namespace

Renderer* Renderer::getInstance() {
    static Renderer* renderer = new Renderer();  // lives until the process ends
    return renderer;
}

Renderer::Renderer() {
    quads_.resize(1024);
    setProjection(960.f, 640.f);
}

Renderer::~Renderer() = default;

void Renderer::setProjection(const Rect& points) {
    setProjection(points.size.width, points.size.height);
    projection_[12] = -1.f - 2.f * points.origin.x / points.size.width;
    projection_[13] = -1.f - 2.f * points.origin.y / points.size.height;
}

void Renderer::setProjection(float width, float height) {
    // Orthographic: x in [0, width], y in [0, height] onto clip space, z in [-1024, 1024].
    std::memset(projection_, 0, sizeof projection_);
    projection_[0] = 2.f / width;
    projection_[5] = 2.f / height;
    projection_[10] = -1.f / 1024.f;
    projection_[12] = -1.f;
    projection_[13] = -1.f;
    projection_[15] = 1.f;
    ++projectionVersion_;
}

bool Renderer::ensureGL() {
    std::uint32_t current = GLContext::currentGeneration();
    if (current == 0) return false;
    if (current == generation_ && vbo_) return true;
    // A new context (or the first one): the old names are gone with it.
    generation_ = current;
    vbo_ = ibo_ = 0;
    vboCapacity_ = 0;
    stateValid_ = false;
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    std::vector<GLushort> indices(kQuadsPerDraw * 6);
    for (std::size_t q = 0; q < kQuadsPerDraw; ++q) {
        GLushort v = GLushort(q * 4);
        GLushort* i = &indices[q * 6];
        i[0] = v;
        i[1] = GLushort(v + 1);
        i[2] = GLushort(v + 2);
        i[3] = GLushort(v + 1);
        i[4] = GLushort(v + 3);
        i[5] = GLushort(v + 2);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::string rendererName = name ? name : "";
    softwareRasterizer_ = rendererName.find("llvmpipe") != std::string::npos ||
                          rendererName.find("softpipe") != std::string::npos;
    quadsSinceGLFlush_ = 0;
    return true;
}

void Renderer::onContextLost() {
    generation_ = 0;
    vbo_ = ibo_ = 0;
    vboCapacity_ = 0;
    quadCount_ = 0;
    invalidateStateCache();
}

void Renderer::invalidateStateCache() {
    stateValid_ = false;
    boundTexture_ = 0xFFFFFFFFu;
    boundProgram_ = nullptr;
    boundBlend_ = BlendFunc{0xFFFFFFFFu, 0xFFFFFFFFu};
}

// --- frames ---

void Renderer::drawScene(Scene* scene) {
    resetStats();
    if (!ensureGL()) return;
    invalidateStateCache();  // the game may have touched GL state between frames
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLView* view = GLView::getInstance();
    view->applyViewport();
    Size canvas = Director::getInstance()->getWinSize();
    if (!(canvas.width > 0) || !(canvas.height > 0)) canvas = view->getDesignResolutionSize();
    const Rect shown = view->getViewportInPoints();
    if (shown.origin.x == 0.f && shown.origin.y == 0.f)
        setProjection(canvas.width, canvas.height);
    else
        setProjection(shown);
    Rect vp = view->getViewportRect();
    pixelGrid_[0] = view->getScaleX();
    pixelGrid_[1] = view->getScaleY();
    pixelGrid_[2] = std::round(vp.origin.x);
    pixelGrid_[3] = std::round(vp.origin.y);

    bool depth = Director::getInstance()->getDepthTest();
    if (depth && !depthWarned_) {
        GLint bits = 0;
        glGetIntegerv(GL_DEPTH_BITS, &bits);
        if (bits == 0) {
            logWarning("Renderer",
                       "depth test asked for, but the window has no depth buffer "
                       "(create the context with depthBits > 0)");
            depthWarned_ = true;
        }
    }
    if (depth) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    // The clear waits for the first draw: a blit that covers the whole
    // window first makes it needless (see blit).
    pendingClear_ = GL_COLOR_BUFFER_BIT | (depth ? GL_DEPTH_BUFFER_BIT : 0);
    if (scene) visit(scene);
    flush();
}

void Renderer::applyPendingClear() {
    if (!pendingClear_ || !targets_.empty()) return;
    const std::uint32_t mask = pendingClear_;
    pendingClear_ = 0;
    if (generation_ == 0 || generation_ != GLContext::currentGeneration()) return;
    glClearColor(clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
    glClear(mask);
}

// --- visiting ---

void Renderer::visit(Node* node) {
    visit(node, AffineTransform::identity());
}

void Renderer::visit(Node* node, const AffineTransform& parentToCanvas) {
    if (!node) return;
    visitNode(node, parentToCanvas);
}

void Renderer::visitNode(Node* node, const AffineTransform& parentToCanvas) {
    if (!node->isVisible()) return;
    ++stats_.nodesVisited;
    const AffineTransform world = parentToCanvas.concat(node->nodeToParentTransform());
    const std::vector<Node*>& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) visitNode(children[i], world);
    node->draw(*this, world);
    for (; i < children.size(); ++i) visitNode(children[i], world);
}

// --- batching ---

Quad* Renderer::allocateQuads(Texture2D* texture, ShaderProgram* program, BlendFunc blend,
                              std::size_t count) {
    if (count == 0) return nullptr;
    if (generation_ == 0 || generation_ != GLContext::currentGeneration()) {
        if (!ensureGL()) return nullptr;
    }
    std::uint32_t name = texture ? texture->getName() : 0;
    if (quadCount_ && (name != batchTexture_ || program != batchProgram_ || blend != batchBlend_)) flush();
    // On a software rasteriser, hand over long runs as they grow, so the
    // rasterising threads work on the first part while the rest is visited.
    if (softwareRasterizer_ && quadCount_ + count > kPipelineQuads && quadCount_ > 0) flush();
    batchTexture_ = name;
    if (batchTextureObject_.get() != texture) batchTextureObject_ = texture;
    batchProgram_ = program;
    batchBlend_ = blend;
    if (quadCount_ + count > quads_.size()) quads_.resize(std::max(quads_.size() * 2, quadCount_ + count));
    Quad* out = &quads_[quadCount_];
    quadCount_ += count;
    return out;
}

void Renderer::addQuads(Texture2D* texture, ShaderProgram* program, BlendFunc blend, const Quad* quads,
                        std::size_t count) {
    Quad* out = allocateQuads(texture, program, blend, count);
    if (out) std::memcpy(out, quads, count * sizeof(Quad));
}

void Renderer::applyProgram(ShaderProgram* program) {
    if (program != boundProgram_) {
        glUseProgram(program->getProgram());
        boundProgram_ = program;
    }
    program->setBuiltinUniforms(projection_, projectionVersion_);
}

void Renderer::applyBlend(BlendFunc blend) {
    if (blend == boundBlend_) return;
    if (blend == BlendFunc::kDisable) {
        glDisable(GL_BLEND);
    } else {
        if (boundBlend_ == BlendFunc::kDisable || boundBlend_.src == 0xFFFFFFFFu) glEnable(GL_BLEND);
        glBlendFunc(blend.src, blend.dst);
    }
    boundBlend_ = blend;
}

void Renderer::applyTexture(std::uint32_t name) {
    if (name == boundTexture_) return;
    glBindTexture(GL_TEXTURE_2D, name);
    boundTexture_ = name;
}

void Renderer::flush() {
    applyPendingClear();
    if (quadCount_ == 0) return;
    std::size_t count = quadCount_;
    quadCount_ = 0;
    RefPtr<Texture2D> texture = batchTextureObject_;
    if (generation_ == 0 || generation_ != GLContext::currentGeneration()) return;

    ShaderProgram* program = batchProgram_;
    ShaderCache* shaders = ShaderCache::getInstance();
    bool exact = false;
    if (texture && pixelSnapping_)
        exact = snapToPixels(quads_.data(), count, float(texture->getPixelsWide()),
                             float(texture->getPixelsHigh()), pixelGrid_);
    if (program && batchTexture_ && program->isStandardTextureColor() && allWhite(quads_.data(), count)) {
        // Untinted, opaque quads of the standard look: the same pixels
        // without the colour varying, which saves work per vertex and pixel.
        ShaderProgram* plain = shaders->getProgram(ShaderCache::kPositionTexture);
        if (plain && plain->isUsable()) program = plain;
    }
    if (!program || !program->isUsable()) {
        // A program that does not build draws with the standard look instead.
        program = shaders->getProgram(batchTexture_ ? ShaderCache::kPositionTextureColor
                                                    : ShaderCache::kPositionColor);
        if (!program || !program->isUsable()) return;
    }
    if (!stateValid_) {
        glActiveTexture(GL_TEXTURE0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        glEnableVertexAttribArray(ShaderProgram::kAttribPosition);
        glEnableVertexAttribArray(ShaderProgram::kAttribColor);
        glEnableVertexAttribArray(ShaderProgram::kAttribTexCoord);
        stateValid_ = true;
    }
    applyProgram(program);
    applyBlend(batchBlend_);
    applyTexture(batchTexture_);
    if (texture) texture->useNearestForDraw(exact);

    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    std::size_t bytes = count * sizeof(Quad);
    if (bytes > vboCapacity_) {
        vboCapacity_ = std::max(bytes, vboCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vboCapacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), quads_.data());
    const std::size_t chunk = softwareRasterizer_ ? kSoftwareDrawQuads : kQuadsPerDraw;
    for (std::size_t first = 0; first < count; first += chunk) {
        std::size_t n = std::min(chunk, count - first);
        const char* base = reinterpret_cast<const char*>(first * sizeof(Quad));
        glVertexAttribPointer(ShaderProgram::kAttribPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              base + offsetof(Vertex, x));
        glVertexAttribPointer(ShaderProgram::kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                              base + offsetof(Vertex, r));
        glVertexAttribPointer(ShaderProgram::kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              base + offsetof(Vertex, u));
        glDrawElements(GL_TRIANGLES, GLsizei(n * 6), GL_UNSIGNED_SHORT, nullptr);
        ++stats_.drawCalls;
        quadsSinceGLFlush_ += n;
        if (softwareRasterizer_ && quadsSinceGLFlush_ >= kPipelineQuads) {
            glFlush();
            quadsSinceGLFlush_ = 0;
        }
    }
    stats_.quads += count;
    ++stats_.batches;
}

// --- render targets ---

void Renderer::pushRenderTarget(std::uint32_t fbo, int pixelWidth, int pixelHeight, Size pointSize) {
    if (!ensureGL()) return;
    flush();
    Target t;
    t.fbo = fbo;
    glGetIntegerv(GL_VIEWPORT, t.viewport);
    std::memcpy(t.projection, projection_, sizeof projection_);
    std::memcpy(t.pixelGrid, pixelGrid_, sizeof pixelGrid_);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    t.previousFbo = previous;
    targets_.push_back(t);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, pixelWidth, pixelHeight);
    Size points(pointSize.width > 0 ? pointSize.width : 1.f, pointSize.height > 0 ? pointSize.height : 1.f);
    setProjection(points.width, points.height);
    pixelGrid_[0] = float(pixelWidth) / points.width;
    pixelGrid_[1] = float(pixelHeight) / points.height;
    pixelGrid_[2] = pixelGrid_[3] = 0.f;
}

void Renderer::popRenderTarget() {
    if (targets_.empty()) return;
    flush();
    Target t = targets_.back();
    targets_.pop_back();
    if (generation_ == 0 || generation_ != GLContext::currentGeneration()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(t.previousFbo));
    glViewport(t.viewport[0], t.viewport[1], t.viewport[2], t.viewport[3]);
    std::memcpy(projection_, t.projection, sizeof projection_);
    std::memcpy(pixelGrid_, t.pixelGrid, sizeof pixelGrid_);
    ++projectionVersion_;
}

// --- copying between framebuffers ---

bool Renderer::canBlit() const {
    const GLContext* ctx = GLContext::current();
    return ctx && ctx->blitFramebufferProc();
}

bool Renderer::blit(std::uint32_t source, const PixelBox& from, const PixelBox& to) {
    if (!canBlit() || !ensureGL()) return false;
    // Onto the whole window, before anything else of the frame: the colour
    // clear would only be overwritten.
    if (pendingClear_ && targets_.empty() && std::min(to.x0, to.x1) <= 0 && std::min(to.y0, to.y1) <= 0 &&
        !glIsEnabled(GL_SCISSOR_TEST) && quadCount_ == 0) {
        const Size window = GLContext::current()->getDrawableSize();
        if (float(std::max(to.x0, to.x1)) >= window.width && float(std::max(to.y0, to.y1)) >= window.height &&
            std::abs(from.x1 - from.x0) == std::abs(to.x1 - to.x0) &&
            std::abs(from.y1 - from.y0) == std::abs(to.y1 - to.y0))
            pendingClear_ &= ~std::uint32_t(GL_COLOR_BUFFER_BIT);
    }
    flush();
    auto blitFramebuffer =
        reinterpret_cast<PFNGLBLITFRAMEBUFFERPROC>(GLContext::current()->blitFramebufferProc());
    const GLuint current = targets_.empty() ? 0 : GLuint(targets_.back().fbo);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    blitFramebuffer(from.x0, from.y0, from.x1, from.y1, to.x0, to.y0, to.x1, to.y1, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, current);
    return true;
}

// --- direct GL helpers ---

void Renderer::setColorMask(bool red, bool green, bool blue, bool alpha) {
    flush();
    if (!GLContext::current()) return;
    glColorMask(red, green, blue, alpha);
}

bool Renderer::readPixels(const Rect& pixelRect, std::vector<std::uint8_t>& out) {
    flush();
    out.clear();
    if (!GLContext::current()) return false;
    int x = int(pixelRect.origin.x), y = int(pixelRect.origin.y);
    int w = int(pixelRect.size.width), h = int(pixelRect.size.height);
    return GLContext::readPixels(x, y, w, h, out, false);
}

}  // namespace engine
