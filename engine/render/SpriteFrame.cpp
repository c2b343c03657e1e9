// SpriteFrame: a rectangle of a texture with its trim data (see SpriteFrame.h).
#include "engine/render/SpriteFrame.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"

namespace engine {

namespace {
// Read from the Director on each call, so the point getters follow a later change of the factor. A
// zero, negative or NaN factor counts as 1, which keeps the divisions below finite.
float scaleFactor() {
    float csf = Director::getInstance()->getContentScaleFactor();
    return csf > 0 ? csf : 1.f;
}
}  // namespace

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rectInPixels) {
    return create(texture, rectInPixels, false, Vec2(), rectInPixels.size);
}

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                                 Vec2 offsetInPixels, Size originalSizeInPixels) {
    return createAutoreleased<SpriteFrame>(texture, rectInPixels, rotated, offsetInPixels,
                                           originalSizeInPixels);
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rectInPixels, bool rotated, Vec2 offsetInPixels,
                       Size originalSizeInPixels) {
    // Only the texture is checked here. A rect that reaches past the texture is accepted, so the
    // sheet loader compares the two before it creates its frames.
    if (!texture) {
        logWarning("SpriteFrame", "a frame needs a texture");
        return false;
    }
    texture_ = texture;
    rectInPixels_ = rectInPixels;
    rotated_ = rotated;
    offsetInPixels_ = offsetInPixels;
    originalSizeInPixels_ = originalSizeInPixels;
    return true;
}

Rect SpriteFrame::getRect() const {
    float s = scaleFactor();
    // Origin and size need the same scale: with a factor of 2, a 100x50 pixel rect at (64, 32)
    // becomes 50x25 points at (32, 16).
    return Rect(rectInPixels_.origin / s, rectInPixels_.size * (1.f / s));
}

Vec2 SpriteFrame::getOffset() const {
    return offsetInPixels_ / scaleFactor();
}

Size SpriteFrame::getOriginalSize() const {
    return originalSizeInPixels_ * (1.f / scaleFactor());
}

}  // namespace engine
