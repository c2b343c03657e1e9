// Renderer: scene-graph walk and quad batching on GL ES 2.0 (see Renderer.h).
#include "engine/render/Renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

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
        i[0] = v; i[1] = GLushort(v + 1); i[2] = GLushort(v + 2);
        i[3] = GLushort(v + 1); i[4] = GLushort(v + 3); i[5] = GLushort(v + 2);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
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
    setProjection(canvas.width, canvas.height);

    bool depth = Director::getInstance()->getDepthTest();
    if (depth) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glClearColor(clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
    glClear(GL_COLOR_BUFFER_BIT | (depth ? GL_DEPTH_BUFFER_BIT : 0));
    if (scene) visit(scene);
    flush();
}

// --- visiting ---

void Renderer::visit(Node* node) { visit(node, AffineTransform::identity()); }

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

Quad* Renderer::allocateQuads(Texture2D* texture, ShaderProgram* program, BlendFunc blend, std::size_t count) {
    if (count == 0) return nullptr;
    if (generation_ == 0 || generation_ != GLContext::currentGeneration()) {
        if (!ensureGL()) return nullptr;
    }
    std::uint32_t name = texture ? texture->getName() : 0;
    if (quadCount_ && (name != batchTexture_ || program != batchProgram_ || blend != batchBlend_)) flush();
    batchTexture_ = name;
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
    if (quadCount_ == 0) return;
    std::size_t count = quadCount_;
    quadCount_ = 0;
    if (generation_ == 0 || generation_ != GLContext::currentGeneration()) return;

    ShaderProgram* program = batchProgram_;
    if (!program || !program->isUsable()) {
        // A program that does not build draws with the standard look instead.
        program = ShaderCache::getInstance()->getProgram(batchTexture_ ? ShaderCache::kPositionTextureColor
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

    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    std::size_t bytes = count * sizeof(Quad);
    if (bytes > vboCapacity_) {
        vboCapacity_ = std::max(bytes, vboCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vboCapacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), quads_.data());
    for (std::size_t first = 0; first < count; first += kQuadsPerDraw) {
        std::size_t n = std::min(kQuadsPerDraw, count - first);
        const char* base = reinterpret_cast<const char*>(first * sizeof(Quad));
        glVertexAttribPointer(ShaderProgram::kAttribPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              base + offsetof(Vertex, x));
        glVertexAttribPointer(ShaderProgram::kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                              base + offsetof(Vertex, r));
        glVertexAttribPointer(ShaderProgram::kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              base + offsetof(Vertex, u));
        glDrawElements(GL_TRIANGLES, GLsizei(n * 6), GL_UNSIGNED_SHORT, nullptr);
        ++stats_.drawCalls;
    }
    stats_.quads += count;
}

// --- render targets ---

void Renderer::pushRenderTarget(std::uint32_t fbo, int pixelWidth, int pixelHeight, Size pointSize) {
    if (!ensureGL()) return;
    flush();
    Target t;
    t.fbo = fbo;
    glGetIntegerv(GL_VIEWPORT, t.viewport);
    std::memcpy(t.projection, projection_, sizeof projection_);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    t.previousFbo = previous;
    targets_.push_back(t);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, pixelWidth, pixelHeight);
    setProjection(pointSize.width > 0 ? pointSize.width : 1.f, pointSize.height > 0 ? pointSize.height : 1.f);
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
    ++projectionVersion_;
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
