// WindowTarget: the window's pixels as a rectangle of canvas points, and the
// quad that shows a window-sized render target on them, one texel on each
// window pixel. Shared by the layers that draw once into such a target and
// show it from there.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/RenderTypes.h"

namespace WindowTarget {

// The window's pixels and the canvas rectangle they show: the viewport maps
// the canvas onto the frame, and may leave bands beside it or reach past its
// edges. Empty (zero pixels) without a view.
struct Area {
    int pixelsWide = 0, pixelsHigh = 0;
    engine::Rect points;

    bool usable() const {
        return pixelsWide > 0 && pixelsHigh > 0 && points.size.width > 0 && points.size.height > 0;
    }
};
Area current();

// Fills q with the window pixels [left, right) x [bottom, top) (counted from
// the window's bottom-left corner) of a window-sized target, placed in canvas
// points, coloured by opacity (premultiplied grey).
void placeQuad(const Area& area, int left, int right, int bottom, int top, std::uint8_t opacity,
               engine::Quad& q);

// What a window-sized target was drawn from, as words to compare: when the
// record of this frame differs from the one the target was drawn from, it
// is drawn again. The record starts with the GL context, the window and the
// world transform of the layer; the layer appends what it draws.
std::vector<std::uint32_t> record(const Area& area, const engine::AffineTransform& world);
void append(std::vector<std::uint32_t>& record, float value);
void append(std::vector<std::uint32_t>& record, const engine::AffineTransform& transform);

}  // namespace WindowTarget
