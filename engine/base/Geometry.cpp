/*
 * Implements the rectangle and affine arithmetic, plus the text form of points, sizes and
 * rectangles. Rectangles are handled through their min and max edges and turned back into origin
 * and size at the end. The three parse functions share parseNumbers and differ only in how many
 * numbers they expect; they write their output only on success, so a caller's default survives bad
 * text.
 */
#include "engine/base/Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

Rect Rect::intersection(const Rect& r) const {
    float x0 = std::max(minX(), r.minX()), y0 = std::max(minY(), r.minY());
    float x1 = std::min(maxX(), r.maxX()), y1 = std::min(maxY(), r.maxY());
    // Rectangles that only touch also end here: x ranges 0..10 and 10..20 give x0 = x1 = 10 and a
    // zero size.
    if (x1 <= x0 || y1 <= y0) return Rect(x0, y0, 0, 0);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// An empty rectangle is not skipped: its origin still stretches the result.
Rect Rect::unionWith(const Rect& r) const {
    float x0 = std::min(minX(), r.minX()), y0 = std::min(minY(), r.minY());
    float x1 = std::max(maxX(), r.maxX()), y1 = std::max(maxY(), r.maxY());
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

AffineTransform AffineTransform::rotation(float radiansCcw) {
    float s = std::sin(radiansCcw), c = std::cos(radiansCcw);
    // At 90 degrees s is 1 and c about 0, so apply() sends (1,0) to about (0,1), a
    // counter-clockwise turn with y up.
    return {c, s, -s, c, 0, 0};
}

// A rotated rectangle is no longer axis-aligned, so all four corners are transformed and their
// extremes taken.
Rect AffineTransform::apply(const Rect& r) const {
    Vec2 p[4] = {apply(Vec2(r.minX(), r.minY())), apply(Vec2(r.maxX(), r.minY())),
                 apply(Vec2(r.minX(), r.maxY())), apply(Vec2(r.maxX(), r.maxY()))};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

AffineTransform AffineTransform::concat(const AffineTransform& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

AffineTransform AffineTransform::inverse() const {
    float det = a * d - b * c;
    // A transform that flattens the plane, such as a scale by 0, has no inverse; identity avoids
    // dividing by zero.
    if (det == 0.f) return identity();
    float id = 1.f / det;
    // With scale 2 and tx 10, det is 4 and the result has scale 0.5 and tx -5, so x = 3 maps to 16
    // and back to 3.
    return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
}

std::string toString(Vec2 p) {
    char buf[64];
    // %g keeps six significant digits, so larger or finer values are rounded in the text.
    std::snprintf(buf, sizeof buf, "{%g,%g}", p.x, p.y);
    return buf;
}
std::string toString(Size s) {
    return toString(Vec2(s.width, s.height));
}
std::string toString(const Rect& r) {
    return "{" + toString(r.origin) + "," + toString(r.size) + "}";
}

namespace {
// Collects the numbers of a brace expression, ignoring braces, commas and
// spaces. Infinity, NaN and numbers beyond float's range do not parse: no
// caller can place, size or cast them.
bool parseNumbers(const std::string& text, float* out, int count) {
    int found = 0;
    const char* s = text.c_str();
    int depth = 0;
    bool sawBrace = false;
    while (*s) {
        char ch = *s;
        if (ch == '{') {
            ++depth;
            sawBrace = true;
            ++s;
            continue;
        }
        if (ch == '}') {
            --depth;
            ++s;
            continue;
        }
        if (ch == ',' || ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r') {
            ++s;
            continue;
        }
        char* end = nullptr;
        float v = std::strtof(s, &end);
        // Rejects text that is not a number, one number too many, and overflow, which strtof
        // returns as infinity.
        if (end == s || found >= count || !std::isfinite(v)) return false;
        out[found++] = v;
        s = end;
    }
    // "{{1,2},{3,4}}" ends with depth 0 and four numbers, so it fits a rectangle but not a point.
    return sawBrace && depth == 0 && found == count;
}
}  // namespace

bool parseVec2(const std::string& text, Vec2& out) {
    float v[2];
    if (!parseNumbers(text, v, 2)) return false;
    out = {v[0], v[1]};
    return true;
}
bool parseSize(const std::string& text, Size& out) {
    float v[2];
    if (!parseNumbers(text, v, 2)) return false;
    out = {v[0], v[1]};
    return true;
}
bool parseRect(const std::string& text, Rect& out) {
    float v[4];
    if (!parseNumbers(text, v, 4)) return false;
    out = Rect(v[0], v[1], v[2], v[3]);
    return true;
}

}  // namespace engine
