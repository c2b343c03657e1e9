// Geometry: points, sizes, rectangles and 2D affine transforms in canvas
// points (origin bottom-left, y up). Rotation angles in the scene graph are in
// degrees, clockwise; the transforms here take radians counter-clockwise.
#pragma once

#include <cmath>
#include <string>

namespace engine {

// Serves as both position and direction. Division does not check for a zero divisor.
struct Vec2 {
    float x = 0.f;
    float y = 0.f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Exact comparison; results of float arithmetic are better compared with fuzzyEquals.
    constexpr bool operator==(Vec2 o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(Vec2 o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
    constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
    // Tests each axis separately, so the tolerance is a square around the point and not a circle.
    // NaN on either axis gives false.
    bool fuzzyEquals(Vec2 o, float eps = 1e-4f) const {
        return std::fabs(x - o.x) <= eps && std::fabs(y - o.y) <= eps;
    }
};
using Point = Vec2;

// Width and height are stored as given, negative values included.
struct Size {
    float width = 0.f;
    float height = 0.f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr bool operator==(Size o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(Size o) const { return !(*this == o); }
};

// Stored as origin and size, with the max and mid edges computed on demand. Nothing normalises a
// negative size: a width of -5 puts maxX left of minX, and containsPoint is then false for every
// point.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}

    constexpr float minX() const { return origin.x; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float midX() const { return origin.x + size.width * 0.5f; }
    constexpr float minY() const { return origin.y; }
    constexpr float maxY() const { return origin.y + size.height; }
    constexpr float midY() const { return origin.y + size.height * 0.5f; }

    constexpr bool containsPoint(Vec2 p) const {  // edges inclusive
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    // Tests for a gap on either axis and negates it, so touching edges count as intersecting. For
    // x ranges 0..10 and 10..20 this is true although intersection() returns a zero size.
    constexpr bool intersectsRect(const Rect& r) const {
        return !(maxX() < r.minX() || r.maxX() < minX() || maxY() < r.minY() || r.maxY() < minY());
    }
    Rect intersection(const Rect& r) const;  // empty (zero size) when apart
    Rect unionWith(const Rect& r) const;
    constexpr bool operator==(const Rect& r) const { return origin == r.origin && size == r.size; }
    constexpr bool operator!=(const Rect& r) const { return !(*this == r); }
};

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty
struct AffineTransform {
    // The defaults form the identity, which is why identity() can return an empty initialiser. (a,
    // b) is the image of the x axis and (c, d) that of the y axis.
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;

    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static AffineTransform rotation(float radiansCcw);

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Turning the result back with the inverse generally gives a larger box than the original,
    // since only the bounds are kept.
    Rect apply(const Rect& r) const;  // bounding box of the transformed rect
    // this * o: apply o first, then this
    AffineTransform concat(const AffineTransform& o) const;
    // Returns identity when the determinant is exactly 0, so callers that must tell this case
    // apart have to check for it themselves.
    AffineTransform inverse() const;
    // Exact on all six values; a transform combined with its inverse may differ from identity by
    // rounding.
    bool operator==(const AffineTransform& o) const {
        return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
    }
};

// The output uses the brace format read by the parse functions below, so finite values can be read
// back, to six significant digits.
std::string toString(Vec2 p);
std::string toString(Size s);
std::string toString(const Rect& r);

// Parses "{x,y}", "{w,h}" and "{{x,y},{w,h}}" (spaces allowed); false if
// malformed or if a number is not finite.
bool parseVec2(const std::string& text, Vec2& out);
bool parseSize(const std::string& text, Size& out);
bool parseRect(const std::string& text, Rect& out);

// Changes only the unit, 180 becoming about 3.14159, and keeps the sign. A clockwise scene angle
// must therefore still be negated before it goes to AffineTransform::rotation.
constexpr float degreesToRadians(float deg) {
    return deg * 3.14159265358979323846f / 180.f;
}
constexpr float radiansToDegrees(float rad) {
    return rad * 180.f / 3.14159265358979323846f;
}

}  // namespace engine
