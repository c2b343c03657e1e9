// Sprite: a node that shows a rectangle of a texture, usually a frame of a
// sprite sheet.
//
// Contracts:
// - The content size is the untrimmed picture size in points; a trimmed
//   frame's quad sits inside it where the frame's offset puts it, so a
//   trimmed and an untrimmed frame of the same picture draw the same pixels.
// - Anchor (0.5, 0.5) by default. Flipping mirrors the picture inside the
//   content size (the trimmed quad moves with it).
// - Colour and opacity tint the vertices (premultiplied: the colour is
//   scaled by the displayed opacity).
// - A missing file or frame gives an empty sprite (nothing drawn, zero size)
//   and a log line, never a null that would crash the caller.
// - Pixel access for hit tests: texelAt() reads the texture's CPU copy at a
//   point in node space, through flipping and trimming.
#pragma once

#include <string>

#include "engine/actions/AnimationTarget.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Drawable.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite : public Node, public Drawable, public AnimationTarget {
  public:
    static Sprite* create();
    static Sprite* create(const std::string& file);  // whole picture
    static Sprite* create(const std::string& file, const Rect& rectInPoints);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rectInPoints);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);

    Sprite();
    ~Sprite() override;
    bool init() override;
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rectInPoints);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rectInPoints, bool rotated);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& frameName);
    virtual bool initWithFile(const std::string& file);

    // --- picture ---
    void setTexture(Texture2D* texture);  // whole texture unless a rect was set
    Texture2D* getTexture() const { return texture_.get(); }
    // Rect of the texture in points; the content size becomes its size.
    void setTextureRect(const Rect& rectInPoints);
    // Rect in points with the untrimmed size (trimmed pictures).
    void setTextureRect(const Rect& rectInPoints, bool rotated, Size untrimmedSizeInPoints);
    Rect getTextureRect() const;  // points
    void setDisplayFrame(SpriteFrame* frame);
    SpriteFrame* displayFrame() const { return frame_.get(); }
    bool isFrameDisplayed(SpriteFrame* frame) const;
    void setDisplayFrameWithName(const std::string& frameName);  // logs when missing
    // Frame animations (Animate) show SpriteFrames through these.
    void setAnimationFrame(Ref* frame) override;
    Ref* getAnimationFrame() const override { return frame_.get(); }

    void setFlipX(bool flip);
    void setFlipY(bool flip);
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }

    // --- colour ---
    void updateDisplayedOpacity(std::uint8_t parentOpacity) override;
    void updateDisplayedColor(Color3B parentColor) override;

    // --- drawing ---
    void draw(Renderer& renderer, const AffineTransform& world) override;
    // The quad in node space (positions in points), as drawn.
    const Quad& getLocalQuad() const;
    // The picture's rectangle in its texture, in texels (y down).
    const Rect& getTextureRectInPixels() const { return rectInPixels_; }
    // Large ragged pictures are drawn as the bands of texels that show (see
    // Texture2D::visibleBands); off draws every quad whole (for comparing pictures).
    static void setDrawingVisibleBands(bool on);

    // --- pixels ---
    // The premultiplied texel shown at nodePoint (node space, points). False
    // outside the drawn quad or without CPU pixels.
    bool texelAt(Vec2 nodePoint, Color4B& out) const;
    // True when the texel under worldPoint has alpha >= minAlpha.
    bool containsOpaquePixelAt(Vec2 worldPoint, std::uint8_t minAlpha = 1) const;

  protected:
    void updateQuad() const;
    void updateQuadColor();

    RefPtr<Texture2D> texture_;
    RefPtr<SpriteFrame> frame_;
    Rect rectInPixels_;       // in the texture, y down
    Vec2 offsetInPixels_;     // trimmed centre minus untrimmed centre, y up
    Size untrimmedInPixels_;  // the whole picture the rect was trimmed from
    bool rectSet_ = false;
    bool flipX_ = false, flipY_ = false;
    mutable bool quadDirty_ = true;
    mutable Quad quad_{};  // node space
    Color4B quadColor_{255, 255, 255, 255};
};

}  // namespace engine
