// WindowTarget: window pixels in canvas points (see WindowTarget.h).
#include "widgets/WindowTarget.h"

#include <cmath>
#include <cstring>

#include "engine/platform/GLContext.h"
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
    // The viewport's origin is negated to find where the window's corner falls on the canvas: at
    // scale 2 with the viewport at (0, -100), a 1920x1080 window shows 960x540 points starting at
    // (0, 50).
    if (sx > 0 && sy > 0)
        a.points = engine::Rect(-std::round(vp.origin.x) / sx, -std::round(vp.origin.y) / sy,
                                float(a.pixelsWide) / sx, float(a.pixelsHigh) / sy);
    return a;
}

// Needs an area that is usable(), as its sizes are divisors here.
void placeQuad(const Area& area, int left, int right, int bottom, int top, std::uint8_t opacity,
               engine::Quad& q) {
    const float sx = float(area.pixelsWide) / area.points.size.width;
    const float sy = float(area.pixelsHigh) / area.points.size.height;
    const float xs[4] = {float(left), float(right), float(left), float(right)};
    const float ys[4] = {float(bottom), float(bottom), float(top), float(top)};
    // Indexing from q.bl relies on the quad's corners lying in the order bl, br, tl, tr, which xs
    // and ys follow.
    engine::Vertex* v = &q.bl;
    for (int i = 0; i < 4; ++i) {
        v[i].x = area.points.origin.x + xs[i] / sx;
        v[i].y = area.points.origin.y + ys[i] / sy;
        v[i].r = v[i].g = v[i].b = v[i].a = opacity;
        // Texture coordinates come from the same pixel edges as the positions, which keeps texels
        // and pixels aligned; the whole window gives 0 to 1.
        v[i].u = xs[i] / float(area.pixelsWide);
        v[i].v = ys[i] / float(area.pixelsHigh);
    }
}

std::vector<std::uint32_t> record(const Area& area, const engine::AffineTransform& world) {
    std::vector<std::uint32_t> r;
    // A new GL context changes this word, so the record differs even when window and transform
    // stay the same.
    r.push_back(engine::GLContext::currentGeneration());
    r.push_back(std::uint32_t(area.pixelsWide));
    r.push_back(std::uint32_t(area.pixelsHigh));
    for (float f :
         {area.points.origin.x, area.points.origin.y, area.points.size.width, area.points.size.height})
        append(r, f);
    append(r, world);
    return r;
}

void append(std::vector<std::uint32_t>& record, float value) {
    std::uint32_t bits;
    // The float's bits are copied unrounded, so even the smallest change in a value makes the
    // records differ.
    std::memcpy(&bits, &value, sizeof bits);
    record.push_back(bits);
}

void append(std::vector<std::uint32_t>& record, const engine::AffineTransform& t) {
    for (float f : {t.a, t.b, t.c, t.d, t.tx, t.ty}) append(record, f);
}

}  // namespace WindowTarget
