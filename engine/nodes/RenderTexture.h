// RenderTexture: an off-screen canvas (a GL framebuffer object with a colour
// texture) that nodes are drawn into, and a node that shows the result.
//
// Usage:
//   rt->beginWithClear(0, 0, 0, 0.9f);   // or begin() to draw over what is there
//   rt->visit(node);                      // node and its subtree, in its parent's space
//   rt->readPixels(rect, pixels);         // optional, while begun or not
//   rt->end();
//
// Contracts:
// - The size is given in points; the texture has size * content scale
//   factor pixels, and canvas points [0, size] map onto it, so a canvas-sized
//   target sees nodes where the screen would show them.
// - Draws go to the target only between begin() and end(); GL state the
//   caller changes in between (glColorMask, through Renderer::setColorMask or
//   directly) applies to the visits that follow, since each visit is flushed.
// - The target is shown by its sprite (a child, flipped so the picture is
//   upright), centred on the node's position like any node with anchor (0.5,
//   0.5) and content size = the target's size.
// - readPixels: RGBA8, premultiplied, rect in pixels from the bottom-left,
//   rows bottom row first; always width*height*4 bytes, the part of the rect
//   outside the target reading as transparent black.
// - Without a GL context the node exists and draws nothing; begin/end/visit
//   do nothing and readPixels returns false.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

class RenderTexture : public Node {
  public:
    static RenderTexture* create(int width, int height);  // points
    // A target of exactly pixelsWide x pixelsHigh pixels onto which canvas
    // points [0, pointSize] map (for targets that match the window's pixels).
    static RenderTexture* createWithPixelSize(Size pointSize, int pixelsWide, int pixelsHigh,
                                              Texture2D::ChannelOrder order = Texture2D::ChannelOrder::Rgba);
    RenderTexture();
    ~RenderTexture() override;
    bool initWithSize(int width, int height);
    bool initWithPixelSize(Size pointSize, int pixelsWide, int pixelsHigh,
                           Texture2D::ChannelOrder order = Texture2D::ChannelOrder::Rgba);

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    bool isBegun() const { return begun_; }
    // Clears the whole target (begin, clear, end).
    void clear(float r, float g, float b, float a);
    // Draws node and its subtree into the target (between begin and end).
    void visit(Node* node);

    bool readPixels(const Rect& pixelRect, std::vector<std::uint8_t>& out);

    Sprite* getSprite() const { return sprite_.get(); }
    Texture2D* getTexture() const { return texture_.get(); }
    // The target's framebuffer in the current context (made if need be), 0
    // without one; for Renderer::blit.
    std::uint32_t getFramebuffer() { return ensureFramebuffer() ? fbo_ : 0; }
    int getPixelsWide() const { return pixelsWide_; }
    int getPixelsHigh() const { return pixelsHigh_; }

  private:
    bool ensureFramebuffer();

    RefPtr<Texture2D> texture_;
    RefPtr<Sprite> sprite_;
    int pixelsWide_ = 0, pixelsHigh_ = 0;
    Size sizeInPoints_;
    std::uint32_t fbo_ = 0;
    std::uint32_t generation_ = 0;
    bool begun_ = false;
    bool failed_ = false;
};

}  // namespace engine
