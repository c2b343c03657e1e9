// WindowTarget: window pixels in canvas points (see WindowTarget.h).
#include "widgets/WindowTarget.h"

#include <cmath>

#include "engine/platform/GLView.h"

namespace WindowTarget {

Area current() {
    Area a;
    const engine::GLView* view = engine::GLView::getInstance();
    if (!view) return a;
    const engine::Size frame = view->getFrameSize();
    const engine::Rect vp = view->getViewportRect();
    const float sx = view->getScaleX(), sy = view->getScaleY();
    a.pixelsWide = int(std::lround(frame.width));
    a.pixelsHigh = int(std::lround(frame.height));
    if (sx > 0 && sy > 0)
        a.points = engine::Rect(-std::round(vp.origin.x) / sx, -std::round(vp.origin.y) / sy,
                                float(a.pixelsWide) / sx, float(a.pixelsHigh) / sy);
    return a;
}

void placeQuad(const Area& area, int left, int right, int bottom, int top, std::uint8_t opacity,
               engine::Quad& q) {
    const float sx = float(area.pixelsWide) / area.points.size.width;
    const float sy = float(area.pixelsHigh) / area.points.size.height;
    const float xs[4] = {float(left), float(right), float(left), float(right)};
    const float ys[4] = {float(bottom), float(bottom), float(top), float(top)};
    engine::Vertex* v = &q.bl;
    for (int i = 0; i < 4; ++i) {
        v[i].x = area.points.origin.x + xs[i] / sx;
        v[i].y = area.points.origin.y + ys[i] / sy;
        v[i].r = v[i].g = v[i].b = v[i].a = opacity;
        v[i].u = xs[i] / float(area.pixelsWide);
        v[i].v = ys[i] / float(area.pixelsHigh);
    }
}

}  // namespace WindowTarget
