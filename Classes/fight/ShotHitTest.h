// ShotHitTest: which creatures one shot of the normal weapon hits, decided
// pixel by pixel on the CPU from the pixels the textures keep.
//
// The answer is the one of the two-colour read-back test (draw the target
// alone into a cleared canvas, then the shot area over it, read the overlap
// rectangle back), computed without the GPU:
// - The two pictures are tested only inside the overlap of their bounding
//   boxes (touching edges count), with origin and size truncated to whole
//   points, then scaled to pixels and truncated again, and clipped to the
//   canvas.
// - A pixel belongs to a sprite when the rasteriser would cover its centre
//   (vertices snapped to 1/256 pixel, the GL fill rule) and the texel under
//   that centre (nearest sampling, clamp to edge, through flipping, trimming
//   and scaling as the quad is drawn, whole-pixel snapping included) draws
//   there: a body or an item with a non-zero alpha, the shot area with a
//   non-zero green (only green marks the hit area of the shot pictures).
//   Vertex colour, opacity and the blend function are applied as the
//   renderer applies them; custom shader programs are not (the picture
//   decides, not a flash or glow drawn over it).
// - A target counts together with its visible sprite descendants (a health
//   bar that is showing), drawn in the renderer's order; the target itself is
//   tested even when hidden, like the shot sprite, which the board never shows.
//
// Drawing order decides what is in front: bodies and items are siblings (the
// board's children), ordered by local z-order (-y, see SpriteOrderZ), then
// order of arrival, the way the renderer draws them.
//
// Nothing is cached: every call reads the sprites as they are now, so frames,
// flips, scales and positions changed by actions are always current. The
// verdict is complete before anyone is hurt, so the caller may kill and
// remove creatures while it walks the result (keeping them retained).
#pragma once

#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// How a shot spends itself: on the front-most creature under it (blocked by
// scenery in front), or on every creature under its wide area.
enum class ShotMode { SingleTarget, Spread };

struct ShotResult {
    // Indices into the bodies given: at most one for a single shot, every
    // body hit in the given order for a spread shot.
    std::vector<int> hits;
    // Single shot: index into the items of the scenery that stopped it
    // (hits is then empty); -1 when nothing did.
    int blockedBy = -1;
};

class ShotHitTest {
  public:
    // The collision canvas: its size in points and the content scale factor
    // (points to pixels), as the board's off-screen canvas would have.
    ShotHitTest(engine::Size canvasPoints, float contentScale);
    // The Director's canvas and content scale factor now.
    ShotHitTest();

    // One shot. shot: the shot area's sprite placed at the crosshair.
    // bodies: the living creatures' body sprites (the board's list order);
    // items: the scenery that may cover them. A null sprite is skipped with a
    // log line.
    ShotResult resolve(const engine::Sprite& shot, const std::vector<const engine::Sprite*>& bodies,
                       const std::vector<const engine::Sprite*>& items, ShotMode mode) const;

    // The pixel test of one picture (and its visible descendants) against
    // the shot area.
    bool overlaps(const engine::Sprite& picture, const engine::Sprite& shot) const;

    // True when a is drawn after (in front of) its sibling b.
    static bool isDrawnAfter(const engine::Node& a, const engine::Node& b);

    engine::Size getCanvasPoints() const { return canvasPoints_; }
    float getContentScale() const { return contentScale_; }

  private:
    struct Area;
    Area areaOf(const engine::Sprite& shot) const;
    bool overlaps(const engine::Sprite& picture, const Area& area) const;

    engine::Size canvasPoints_;
    float contentScale_ = 1.f;
    int canvasPixelsWide_ = 0, canvasPixelsHigh_ = 0;
};
