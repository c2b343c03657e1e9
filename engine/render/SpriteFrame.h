// SpriteFrame: one picture of a sprite sheet: its texture, the rectangle it
// occupies there, and how the packer trimmed it.
//
// Sizes are stored in pixels of the texture; the point getters divide by the
// Director's content scale factor. Rectangles have their origin at the
// texture's top-left (y down). offset is the trimmed rect's centre relative
// to the untrimmed picture's centre, y up. Frames are never rotated in our
// sheets; a rotated frame is kept as given (rect size as packed).
#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

namespace engine {

class SpriteFrame : public Ref {
  public:
    // An untrimmed frame: offset zero, original size = rect size.
    static SpriteFrame* create(Texture2D* texture, const Rect& rectInPixels);
    static SpriteFrame* create(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                               Vec2 offsetInPixels, Size originalSizeInPixels);
    bool init(Texture2D* texture, const Rect& rectInPixels, bool rotated, Vec2 offsetInPixels,
              Size originalSizeInPixels);

    Texture2D* getTexture() const { return texture_.get(); }
    const Rect& getRectInPixels() const { return rectInPixels_; }
    bool isRotated() const { return rotated_; }
    Vec2 getOffsetInPixels() const { return offsetInPixels_; }
    Size getOriginalSizeInPixels() const { return originalSizeInPixels_; }

    Rect getRect() const;          // points
    Vec2 getOffset() const;        // points
    Size getOriginalSize() const;  // points

    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

    SpriteFrame() = default;

  private:
    RefPtr<Texture2D> texture_;
    Rect rectInPixels_;
    bool rotated_ = false;
    Vec2 offsetInPixels_;
    Size originalSizeInPixels_;
    std::string name_;
};

}  // namespace engine
