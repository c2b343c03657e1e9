// Renderer: draws the scene graph with OpenGL ES 2.0.
//
// Visiting: a node is drawn with its world transform; its children with
// negative z come first, then the node itself, then the other children (the
// node's child order is already z, then order of arrival). Invisible nodes
// are skipped with their whole subtree.
//
// Batching: drawables hand over quads already transformed to canvas points.
// Consecutive quads that share texture, program and blend function go into
// one glDrawElements call from a dynamic vertex buffer; any change of key, a
// render-target change, a colour-mask change, a read-back or the end of a
// frame flushes the batch.
//
// Projection: canvas points map onto the current target: the window (through
// the GL view's viewport) or a render target (its point size onto its
// pixels). The program's "u_MVPMatrix" and "u_texture" are set at each draw.
//
// At flush time a run of untinted, opaque quads drawn with the standard
// program uses the texture-only program (same pixels, less work), and quads
// at exactly one texel per pixel are placed on whole pixels and sampled
// nearest (crisp pictures and text; see setPixelSnapping). On a software
// rasteriser (llvmpipe), runs are drawn 170 quads per call, so that the
// driver sees each quad as one screen-aligned rectangle rather than two
// triangles, and handed over in parts with glFlush so rasterising overlaps
// the rest of the frame's setup.
//
// GL state the game may change directly (glColorMask, glBlendFunc...): call
// flush() first, and invalidateStateCache() after, or use the helpers here.
//
// Without a GL context every call is a no-op, so nodes and tests of game
// logic never need one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class Node;
class Scene;
class ShaderProgram;
class Texture2D;

class Renderer {
  public:
    static Renderer* getInstance();

    // --- frames ---
    // One frame into the window framebuffer: clear, viewport and projection
    // from the GL view and the Director's canvas, depth test as the Director
    // asks, visit the scene, flush. The clear is applied just before the
    // first thing drawn (or at the end), and its colour part is left out when
    // that first thing is a blit over the whole window. Install as the
    // Director's draw hook:
    //   director->setDrawHook([](Scene* s) { Renderer::getInstance()->drawScene(s); });
    void drawScene(Scene* scene);
    void setClearColor(Color4F color) { clearColor_ = color; }
    Color4F getClearColor() const { return clearColor_; }

    // --- visiting ---
    // Draws node and its subtree as if the node's parent space were the canvas.
    void visit(Node* node);
    // Draws node and its subtree under the given parent-to-canvas transform.
    void visit(Node* node, const AffineTransform& parentToCanvas);

    // --- submitting quads (for drawable nodes) ---
    // Room for count quads in the batch of (texture, program, blend); the
    // caller fills them at once (the pointer is valid until the next call).
    // texture may be null for untextured programs. Returns null without GL.
    Quad* allocateQuads(Texture2D* texture, ShaderProgram* program, BlendFunc blend, std::size_t count);
    void addQuads(Texture2D* texture, ShaderProgram* program, BlendFunc blend, const Quad* quads,
                  std::size_t count);
    void flush();

    // --- render targets (RenderTexture uses these) ---
    // Makes framebuffer fbo of the given pixel size current, with canvas
    // points [0, pointSize] mapped onto it. Targets nest.
    void pushRenderTarget(std::uint32_t fbo, int pixelWidth, int pixelHeight, Size pointSize);
    void popRenderTarget();
    bool isDrawingToTarget() const { return !targets_.empty(); }

    // Quads drawn at one texel per pixel (unrotated, unscaled at the picture
    // set's resolution) are placed on whole pixels so they stay crisp. On by
    // default; off keeps sub-pixel positions (smoother slow motion, softer picture).
    void setPixelSnapping(bool on) { pixelSnapping_ = on; }
    bool isPixelSnapping() const { return pixelSnapping_; }

    // --- copying between framebuffers ---
    // A rectangle of framebuffer pixels from the bottom-left, ends excluded;
    // y1 below y0 runs the rows the other way (a mirrored copy).
    struct PixelBox {
        int x0, y0, x1, y1;
    };
    // True when the current context copies framebuffers itself (GL ES 3.0's glBlitFramebuffer).
    bool canBlit() const;
    // Copies framebuffer source's pixels `from` onto the current target's
    // pixels `to` (same size: no filtering), unblended, after everything
    // queued before it; the scissor box applies as to any draw. False, with
    // nothing copied, when the context cannot.
    bool blit(std::uint32_t source, const PixelBox& from, const PixelBox& to);

    // --- direct GL helpers ---
    void setColorMask(bool red, bool green, bool blue, bool alpha);
    // RGBA8 pixels of the current target, rect in pixels from its bottom-left;
    // rows bottom row first. False when there is no context or the rect is empty.
    bool readPixels(const Rect& pixelRect, std::vector<std::uint8_t>& out);
    // Forgets what the renderer believes is bound or enabled (after direct GL calls).
    void invalidateStateCache();
    // The GL objects of the old context are gone: drop their names (the buffers
    // are made again on the next draw).
    void onContextLost();

    // --- statistics of the current frame (reset at the start of drawScene) ---
    struct Stats {
        std::size_t batches = 0;    // runs of quads sharing texture, program and blend
        std::size_t drawCalls = 0;  // GL draw calls (a large batch may take several)
        std::size_t quads = 0;
        std::size_t nodesVisited = 0;
    };
    const Stats& getStats() const { return stats_; }
    void resetStats() { stats_ = Stats(); }

    // The current projection (column-major 4x4), as set into u_MVPMatrix.
    const float* getProjectionMatrix() const { return projection_; }

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

  private:
    struct Target {
        std::uint32_t fbo;
        int viewport[4];
        float projection[16];
        float pixelGrid[4];
        int previousFbo;
    };
    bool ensureGL();
    void applyPendingClear();  // the frame's clear, before the first thing drawn into the window
    void setProjection(float width, float height);  // over (0, 0)-(width, height)
    void setProjection(const Rect& points);         // over any rectangle of points
    void visitNode(Node* node, const AffineTransform& parentToCanvas);
    void applyProgram(ShaderProgram* program);
    void applyBlend(BlendFunc blend);
    void applyTexture(std::uint32_t name);

    Color4F clearColor_{0.f, 0.f, 0.f, 1.f};
    std::uint32_t pendingClear_ = 0;  // GL clear mask drawScene has yet to apply
    Stats stats_;
    float projection_[16];
    std::uint32_t projectionVersion_ = 1;
    std::vector<Target> targets_;

    // the pending batch
    std::vector<Quad> quads_;
    std::size_t quadCount_ = 0;
    std::uint32_t batchTexture_ = 0;
    RefPtr<Texture2D> batchTextureObject_;
    bool pixelSnapping_ = true;
    float pixelGrid_[4] = {1, 1, 0, 0};  // canvas point -> target pixel: scale x, y, offset x, y
    ShaderProgram* batchProgram_ = nullptr;
    BlendFunc batchBlend_{1, 0x0303};

    // GL objects and the state believed to be current
    std::uint32_t generation_ = 0;
    std::uint32_t vbo_ = 0, ibo_ = 0;
    std::size_t vboCapacity_ = 0;
    std::uint32_t boundTexture_ = 0xFFFFFFFFu;
    ShaderProgram* boundProgram_ = nullptr;
    BlendFunc boundBlend_{0xFFFFFFFFu, 0xFFFFFFFFu};
    bool stateValid_ = false;
    bool softwareRasterizer_ = false;
    bool depthWarned_ = false;  // llvmpipe and the like: pipeline the frame
    std::size_t quadsSinceGLFlush_ = 0;
};

}  // namespace engine
