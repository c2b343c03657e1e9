// BackdropCover: mirrored copies around a backdrop (see BackdropCover.h).
#include "widgets/BackdropCover.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/runtime/Director.h"

using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::Vec2;

namespace {
// Copies beyond this many on a side would mean a canvas of absurd aspect.
constexpr int kMostCopiesPerSide = 4;

// How many picture widths (or heights) fill a gap of the given length.
int copiesToReach(float gap, float step) {
    // Gaps of half a unit or less count as covered, so rounding adds no copies. The negated tests
    // also turn NaN into 0.
    if (!(gap > 0.5f) || !(step > 0.f)) return 0;
    // Rounds up so the last copy reaches past the edge: a gap of 1224 with a step of 960 gives
    // 1.275, hence 2 copies.
    return std::min(kMostCopiesPerSide, static_cast<int>(std::ceil(gap / step)));
}
}  // namespace

namespace BackdropCover {

int extend(Sprite* backdrop, const Rect& area) {
    if (!backdrop || !backdrop->displayFrame()) return 0;
    const Size size = backdrop->getContentSize();
    // A negative scale flips the picture but must still give a positive width and height for the
    // gaps.
    const float sx = std::fabs(backdrop->getScaleX()), sy = std::fabs(backdrop->getScaleY());
    const float w = size.width * sx, h = size.height * sy;
    if (!(w > 0.f) || !(h > 0.f)) return 0;
    const Vec2 anchor = backdrop->getAnchorPoint();
    const Vec2 at = backdrop->getPosition();
    const float left = at.x - anchor.x * w, bottom = at.y - anchor.y * h;

    // Gaps run from the picture's edges to the area's, in the parent's coordinates. A negative
    // gap, where the picture already sticks out, gives no copies.
    const int toLeft = copiesToReach(left - area.origin.x, w);
    const int toRight = copiesToReach(area.origin.x + area.size.width - (left + w), w);
    const int below = copiesToReach(bottom - area.origin.y, h);
    const int above = copiesToReach(area.origin.y + area.size.height - (bottom + h), h);

    int added = 0;
    // Walks the whole grid, corners included, and skips the backdrop's own cell. With 2 copies on
    // each side and 1 above and below, that is 5 x 3 - 1 = 14 sprites.
    for (int j = -below; j <= above; ++j) {
        for (int i = -toLeft; i <= toRight; ++i) {
            if (i == 0 && j == 0) continue;
            Sprite* copy = Sprite::createWithSpriteFrame(backdrop->displayFrame());
            if (!copy) continue;
            // Every other copy is mirrored, so neighbours share their edge.
            copy->setFlipX(((i % 2) != 0) != backdrop->isFlipX());
            copy->setFlipY(((j % 2) != 0) != backdrop->isFlipY());
            copy->setBlendFunc(backdrop->getBlendFunc());
            copy->setAnchorPoint(Vec2(0.f, 0.f));
            // Offsets use the unscaled size because the copies are children and take on the
            // backdrop's scale; using w and h would apply it twice.
            copy->setPosition(size.width * static_cast<float>(i), size.height * static_cast<float>(j));
            backdrop->addChild(copy, -1);
            ++added;
        }
    }
    return added;
}

Rect coverArea(Size canvas) {
    // One extra canvas on every side: 1136x640 gives an area from (-1136, -640) that measures
    // 3408x1920.
    return Rect(-canvas.width, -canvas.height, 3.f * canvas.width, 3.f * canvas.height);
}

int extendToCanvas(Sprite* backdrop) {
    return extend(backdrop, coverArea(engine::Director::getInstance()->getWinSize()));
}

engine::Sprite* addCentred(engine::Node* screen, const char* sheet, const char* frame, int z) {
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    engine::Sprite* backdrop = engine::Sprite::createWithSpriteFrameName(frame);
    if (!backdrop) {
        engine::logError("BackdropCover", "the backdrop \"%s\" is missing: the screen stands on black",
                         frame);
        // Nothing has been added to the screen at this point, so callers must expect null.
        return nullptr;
    }
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // The position must be set before extending, since the gaps are measured from it.
    backdrop->setPosition(win.width / 2, win.height / 2);
    extendToCanvas(backdrop);
    screen->addChild(backdrop, z);
    return backdrop;
}

}  // namespace BackdropCover
