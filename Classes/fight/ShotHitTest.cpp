// ShotHitTest: the CPU form of the two-colour read-back hit test (see ShotHitTest.h).
#include "fight/ShotHitTest.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Director.h"

using namespace engine;

namespace {

// GL blend factors as numbers (the renderer's BlendFunc carries them so).
constexpr std::uint32_t kZero = 0, kOne = 1, kSrcAlpha = 0x0302, kOneMinusSrcAlpha = 0x0303;
// The rasteriser snaps vertices to 1/256 pixel.
constexpr std::int64_t kSubpixel = 256;
// Channels read in the canvas: a target's alpha, the shot area's green.
constexpr int kAlpha = 3, kGreen = 1;

std::uint8_t mul8(unsigned a, unsigned b) {
    return std::uint8_t((a * b + 127) / 255);
}

// One edge of a quad in fixed point: e(x, y) = a * x + b * y + c, inside > 0,
// on the edge inside when tieInside.
struct Edge {
    std::int64_t a, b, c;
    bool tieInside;
    bool covers(std::int64_t x, std::int64_t y) const {
        std::int64_t e = a * x + b * y + c;
        return e > 0 || (e == 0 && tieInside);
    }
};

// One textured quad as the canvas would receive it, in canvas pixels.
struct Layer {
    const std::uint8_t* pixels = nullptr;
    int texW = 0, texH = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels that may be covered, [x0, x1) x [y0, y1)
    Edge edges[4];
    double ux = 0, uy = 0, u0 = 0, vx = 0, vy = 0, v0 = 0;  // texel at a pixel centre
    Color4B vertex;                                         // premultiplied vertex colour
    bool white = true;                                      // drawn without the colour multiply
    std::uint32_t srcFactor = kOne, dstFactor = kOneMinusSrcAlpha;

    // The channel's byte after this quad is blended over dst.
    std::uint8_t blend(int px, int py, int channel, std::uint8_t dst) const {
        if (px < x0 || px >= x1 || py < y0 || py >= y1) return dst;
        std::int64_t cx = px * kSubpixel + kSubpixel / 2, cy = py * kSubpixel + kSubpixel / 2;
        for (const Edge& e : edges)
            if (!e.covers(cx, cy)) return dst;
        double fx = px + 0.5, fy = py + 0.5;
        int tx = int(std::floor(ux * fx + uy * fy + u0)), ty = int(std::floor(vx * fx + vy * fy + v0));
        tx = std::clamp(tx, 0, texW - 1);
        ty = std::clamp(ty, 0, texH - 1);
        const std::uint8_t* t = pixels + (std::size_t(ty) * std::size_t(texW) + std::size_t(tx)) * 4;
        const std::uint8_t* v = &vertex.r;
        unsigned value = white ? t[channel] : mul8(t[channel], v[channel]);
        unsigned alpha = white ? t[kAlpha] : mul8(t[kAlpha], v[kAlpha]);
        unsigned src = srcFactor == kOne ? value : srcFactor == kSrcAlpha ? mul8(value, alpha) : 0u;
        unsigned keep = dstFactor == kOneMinusSrcAlpha ? 255u - alpha
                        : dstFactor == kOne            ? 255u
                        : dstFactor == kSrcAlpha       ? alpha
                                                       : 0u;
        return std::uint8_t(std::min(255u, src + mul8(dst, keep)));
    }
};

// Which edges own the pixel centres lying exactly on them (counter-clockwise
// quads, y up): the left and bottom ones, as this renderer's rasteriser
// fills render targets.
bool ownsTies(std::int64_t dx, std::int64_t dy) {
    return dy < 0 || (dy == 0 && dx > 0);
}

class LayerBuilder {
  public:
    LayerBuilder(int pixelsWide, int pixelsHigh, float gridX, float gridY)
        : pixelsWide_(pixelsWide), pixelsHigh_(pixelsHigh), gridX_(gridX), gridY_(gridY) {}

    // The node and its visible subtree in the renderer's order; the root is
    // taken even when hidden.
    void collect(const Node& node, const AffineTransform& parentWorld, bool root, std::vector<Layer>& out) {
        if (!root && !node.isVisible()) return;
        const AffineTransform world = parentWorld.concat(node.nodeToParentTransform());
        const std::vector<Node*>& children = node.getChildren();
        std::size_t i = 0;
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
            collect(*children[i], world, false, out);
        if (auto* sprite = dynamic_cast<const Sprite*>(&node)) add(*sprite, world, out);
        for (; i < children.size(); ++i) collect(*children[i], world, false, out);
    }

  private:
    void add(const Sprite& sprite, const AffineTransform& m, std::vector<Layer>& out) {
        Texture2D* texture = sprite.getTexture();
        Rect rect = sprite.getTextureRect();
        if (!texture || !(rect.size.width > 0) || !(rect.size.height > 0)) return;  // draws nothing
        if (!texture->hasPixelData()) {
            logWarning("ShotHitTest", "texture '%s' keeps no pixels; its sprite cannot be hit",
                       texture->getPath().c_str());
            return;
        }
        Quad q = sprite.getLocalQuad();
        // The same arithmetic as the sprite's draw, so that the whole-pixel
        // snapping below sees the very quad the renderer would.
        Vertex* corners[4] = {&q.bl, &q.br, &q.tr, &q.tl};
        for (Vertex* v : corners) {
            float x = v->x, y = v->y;
            v->x = m.a * x + m.c * y + m.tx;
            v->y = m.b * x + m.d * y + m.ty;
        }
        snapToPixels(q, float(texture->getPixelsWide()), float(texture->getPixelsHigh()));

        Layer layer;
        layer.pixels = texture->getPixels().data();
        layer.texW = texture->getPixelsWide();
        layer.texH = texture->getPixelsHigh();
        Color3B c = sprite.getDisplayedColor();
        unsigned a = sprite.getDisplayedOpacity();
        layer.vertex = Color4B(mul8(c.r, a), mul8(c.g, a), mul8(c.b, a), std::uint8_t(a));
        layer.white =
            layer.vertex.r == 255 && layer.vertex.g == 255 && layer.vertex.b == 255 && layer.vertex.a == 255;
        BlendFunc blend = sprite.getBlendFunc();
        layer.srcFactor = blend.src;
        layer.dstFactor = blend.dst;
        if (blend.src != kOne && blend.src != kSrcAlpha && blend.src != kZero) layer.srcFactor = kOne;

        // Corners in canvas pixels, float (texture mapping) and fixed (coverage).
        double px[4], py[4];
        std::int64_t fx[4], fy[4];
        for (int k = 0; k < 4; ++k) {
            px[k] = double(corners[k]->x * gridX_);
            py[k] = double(corners[k]->y * gridY_);
            fx[k] = std::llround(px[k] * kSubpixel);
            fy[k] = std::llround(py[k] * kSubpixel);
        }
        std::int64_t area2 = 0;
        for (int k = 0; k < 4; ++k) area2 += fx[k] * fy[(k + 1) % 4] - fx[(k + 1) % 4] * fy[k];
        if (area2 == 0) return;
        int order[4] = {0, 1, 2, 3};
        if (area2 < 0) std::swap(order[1], order[3]);  // mirrored: walk the other way round
        for (int k = 0; k < 4; ++k) {
            int i = order[k], j = order[(k + 1) % 4];
            std::int64_t dx = fx[j] - fx[i], dy = fy[j] - fy[i];
            // e(p) = cross(d, p - v_i) = dx * (y - yi) - dy * (x - xi)
            layer.edges[k] = Edge{-dy, dx, dy * fx[i] - dx * fy[i], ownsTies(dx, dy)};
        }
        double minX = *std::min_element(px, px + 4), maxX = *std::max_element(px, px + 4);
        double minY = *std::min_element(py, py + 4), maxY = *std::max_element(py, py + 4);
        layer.x0 = std::max(0, int(std::floor(minX)) - 1);
        layer.y0 = std::max(0, int(std::floor(minY)) - 1);
        layer.x1 = std::min(pixelsWide_, int(std::ceil(maxX)) + 1);
        layer.y1 = std::min(pixelsHigh_, int(std::ceil(maxY)) + 1);
        if (layer.x0 >= layer.x1 || layer.y0 >= layer.y1) return;

        // Texel coordinates are affine over the quad: solve for the two
        // edge parameters (s along bl->br, t along bl->tl) at a pixel.
        double e1x = px[1] - px[0], e1y = py[1] - py[0], e2x = px[3] - px[0], e2y = py[3] - py[0];
        double det = e1x * e2y - e1y * e2x;
        if (det == 0) return;
        double sx = e2y / det, sy = -e2x / det, s0 = -(px[0] * sx + py[0] * sy);
        double tx = -e1y / det, ty = e1x / det, t0 = -(px[0] * tx + py[0] * ty);
        double du1 = double(q.br.u) - q.bl.u, du2 = double(q.tl.u) - q.bl.u;
        double dv1 = double(q.br.v) - q.bl.v, dv2 = double(q.tl.v) - q.bl.v;
        double w = layer.texW, h = layer.texH;
        layer.ux = (du1 * sx + du2 * tx) * w;
        layer.uy = (du1 * sy + du2 * ty) * w;
        layer.u0 = (q.bl.u + du1 * s0 + du2 * t0) * w;
        layer.vx = (dv1 * sx + dv2 * tx) * h;
        layer.vy = (dv1 * sy + dv2 * ty) * h;
        layer.v0 = (q.bl.v + dv1 * s0 + dv2 * t0) * h;
        out.push_back(layer);
    }

    // The renderer moves quads drawn at exactly one texel per pixel onto
    // whole pixels; the same rule, for one quad.
    void snapToPixels(Quad& q, float texW, float texH) const {
        const float eps = 1e-3f;
        bool axisAligned = q.bl.y == q.br.y && q.tl.y == q.tr.y && q.bl.x == q.tl.x && q.br.x == q.tr.x;
        float wpx = (q.br.x - q.bl.x) * gridX_, hpx = (q.tl.y - q.bl.y) * gridY_;
        float tw = std::fabs(q.br.u - q.bl.u) * texW, th = std::fabs(q.tl.v - q.bl.v) * texH;
        float u0 = std::min(q.bl.u, q.br.u) * texW, v0 = std::min(q.bl.v, q.tl.v) * texH;
        if (!axisAligned || !(wpx > 0) || !(hpx > 0) || std::fabs(wpx - tw) > eps ||
            std::fabs(hpx - th) > eps || std::fabs(u0 - std::round(u0)) > eps ||
            std::fabs(v0 - std::round(v0)) > eps || std::fabs(tw - std::round(tw)) > eps ||
            std::fabs(th - std::round(th)) > eps)
            return;
        float x = q.bl.x * gridX_, y = q.bl.y * gridY_;
        float dx = (std::round(x) - x) / gridX_, dy = (std::round(y) - y) / gridY_;
        for (Vertex* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
            v->x += dx;
            v->y += dy;
        }
    }

    int pixelsWide_, pixelsHigh_;
    float gridX_, gridY_;
};

std::uint8_t composite(const std::vector<Layer>& layers, int px, int py, int channel) {
    std::uint8_t value = 0;
    for (const Layer& layer : layers) value = layer.blend(px, py, channel, value);
    return value;
}

}  // namespace

ShotHitTest::ShotHitTest(Size canvasPoints, float contentScale)
    : canvasPoints_(canvasPoints), contentScale_(contentScale > 0 ? contentScale : 1.f) {
    if (!(canvasPoints.width > 0) || !(canvasPoints.height > 0)) {
        logWarning("ShotHitTest", "canvas %gx%g points has no area; no shot will hit",
                   double(canvasPoints.width), double(canvasPoints.height));
        canvasPoints_ = Size();
        return;
    }
    canvasPixelsWide_ = int(std::lround(canvasPoints.width * contentScale_));
    canvasPixelsHigh_ = int(std::lround(canvasPoints.height * contentScale_));
}

ShotHitTest::ShotHitTest()
    : ShotHitTest(Director::getInstance()->getWinSize(), Director::getInstance()->getContentScaleFactor()) {}

bool ShotHitTest::isDrawnAfter(const Node& a, const Node& b) {
    if (a.getLocalZOrder() != b.getLocalZOrder()) return a.getLocalZOrder() > b.getLocalZOrder();
    return a.getOrderOfArrival() > b.getOrderOfArrival();
}

// The shot area's pixels, worked out when first asked for and kept for the
// other pictures tested against the same shot.
struct ShotHitTest::Area {
    Rect box;  // the shot sprite's bounding box, points
    std::vector<Layer> layers;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    mutable std::vector<std::uint8_t> known;  // [x0, x1) x [y0, y1): 0 not yet, 1 off, 2 on
    bool at(int px, int py) const {
        if (px < x0 || px >= x1 || py < y0 || py >= y1) return false;
        std::uint8_t& k = known[std::size_t(py - y0) * std::size_t(x1 - x0) + std::size_t(px - x0)];
        if (k == 0) k = composite(layers, px, py, kGreen) != 0 ? 2 : 1;
        return k == 2;
    }
};

ShotHitTest::Area ShotHitTest::areaOf(const Sprite& shot) const {
    Area area;
    area.box = shot.getBoundingBox();
    if (canvasPixelsWide_ <= 0 || canvasPixelsHigh_ <= 0) return area;
    float gridX = float(canvasPixelsWide_) / canvasPoints_.width;
    float gridY = float(canvasPixelsHigh_) / canvasPoints_.height;
    LayerBuilder builder(canvasPixelsWide_, canvasPixelsHigh_, gridX, gridY);
    builder.collect(shot, AffineTransform::identity(), true, area.layers);
    if (area.layers.empty()) return area;
    area.x0 = area.layers.front().x0;
    area.y0 = area.layers.front().y0;
    area.x1 = area.layers.front().x1;
    area.y1 = area.layers.front().y1;
    for (const Layer& l : area.layers) {
        area.x0 = std::min(area.x0, l.x0);
        area.y0 = std::min(area.y0, l.y0);
        area.x1 = std::max(area.x1, l.x1);
        area.y1 = std::max(area.y1, l.y1);
    }
    area.known.assign(std::size_t(area.x1 - area.x0) * std::size_t(area.y1 - area.y0), 0);
    return area;
}

bool ShotHitTest::overlaps(const Sprite& picture, const Sprite& shot) const {
    return overlaps(picture, areaOf(shot));
}

bool ShotHitTest::overlaps(const Sprite& picture, const Area& area) const {
    if (area.layers.empty()) return false;
    Rect a = picture.getBoundingBox(), b = area.box;
    if (!(a.minX() <= b.maxX() && a.maxX() >= b.minX() && a.minY() <= b.maxY() && a.maxY() >= b.minY()))
        return false;
    // The read-back rectangle: truncated in points, scaled, truncated in pixels.
    float ox = std::max(a.minX(), b.minX()), oy = std::max(a.minY(), b.minY());
    float w = std::min(a.maxX(), b.maxX()) - ox, h = std::min(a.maxY(), b.maxY()) - oy;
    int rx = int(float(int(ox)) * contentScale_), ry = int(float(int(oy)) * contentScale_);
    int rw = int(float(int(w)) * contentScale_), rh = int(float(int(h)) * contentScale_);
    int x0 = std::max({rx, 0, area.x0}), y0 = std::max({ry, 0, area.y0});
    int x1 = std::min({rx + rw, canvasPixelsWide_, area.x1}),
        y1 = std::min({ry + rh, canvasPixelsHigh_, area.y1});
    if (x0 >= x1 || y0 >= y1) return false;

    float gridX = float(canvasPixelsWide_) / canvasPoints_.width;
    float gridY = float(canvasPixelsHigh_) / canvasPoints_.height;
    LayerBuilder builder(canvasPixelsWide_, canvasPixelsHigh_, gridX, gridY);
    std::vector<Layer> target;
    builder.collect(picture, AffineTransform::identity(), true, target);
    if (target.empty()) return false;
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px)
            if (area.at(px, py) && composite(target, px, py, kAlpha) != 0) return true;
    return false;
}

ShotResult ShotHitTest::resolve(const Sprite& shot, const std::vector<const Sprite*>& bodies,
                                const std::vector<const Sprite*>& items, ShotMode mode) const {
    ShotResult result;
    const Area area = areaOf(shot);
    std::vector<int> order;
    for (int i = 0; i < int(bodies.size()); ++i) {
        if (bodies[i])
            order.push_back(i);
        else
            logWarning("ShotHitTest", "body %d is null; skipped", i);
    }
    if (mode == ShotMode::Spread) {
        for (int i : order)
            if (overlaps(*bodies[std::size_t(i)], area)) result.hits.push_back(i);
        return result;
    }
    // Front to back; the first body under the shot is the target.
    std::stable_sort(order.begin(), order.end(), [&](int l, int r) {
        return isDrawnAfter(*bodies[std::size_t(l)], *bodies[std::size_t(r)]);
    });
    int target = -1;
    for (int i : order)
        if (overlaps(*bodies[std::size_t(i)], area)) {
            target = i;
            break;
        }
    if (target < 0) return result;
    const Sprite& body = *bodies[std::size_t(target)];
    for (int k = 0; k < int(items.size()); ++k) {
        const Sprite* item = items[std::size_t(k)];
        if (!item) {
            logWarning("ShotHitTest", "item %d is null; skipped", k);
            continue;
        }
        if (isDrawnAfter(*item, body) && overlaps(*item, area)) {
            result.blockedBy = k;
            return result;
        }
    }
    result.hits.push_back(target);
    return result;
}
