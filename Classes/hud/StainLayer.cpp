// StainLayer: stains composed into a window-sized target, shown in tiles (see StainLayer.h).
#include "hud/StainLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/platform/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"

using engine::AffineTransform;
using engine::Rect;

namespace {
constexpr const char* kTag = "StainLayer";
}  // namespace

StainLayer* StainLayer::create() {
    return engine::createAutoreleased<StainLayer>();
}

bool StainLayer::init() {
    if (!Node::init()) return false;
    holder_ = engine::Node::create();
    if (!holder_) return false;
    holder_->setVisible(false);
    addChild(holder_);
    program_ = engine::ShaderCache::getInstance()->getProgram(engine::ShaderCache::kPositionTextureColor);
    return true;
}

void StainLayer::addStain(engine::Sprite* stain) {
    if (stain) holder_->addChild(stain);
}

const std::vector<engine::Node*>& StainLayer::getStains() const {
    return holder_->getChildren();
}

std::vector<std::uint32_t> StainLayer::signature(const AffineTransform& world, const Window& window,
                                                 std::size_t settled) const {
    std::vector<std::uint32_t> sig = WindowTarget::record(window, world);
    sig.push_back(std::uint32_t(settled));
    for (std::size_t i = 0; i < settled; ++i) {
        auto* stain = dynamic_cast<engine::Sprite*>(holder_->getChildren()[i]);
        if (!stain) continue;
        WindowTarget::append(sig, stain->nodeToParentTransform());
        const engine::Color3B c = stain->getDisplayedColor();
        sig.push_back(std::uint32_t(stain->isVisible()) | std::uint32_t(stain->getDisplayedOpacity()) << 8 |
                      std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 24);
        sig.push_back(c.b);
        const Rect r = stain->getTextureRect();
        for (float f : {r.origin.x, r.origin.y, r.size.width, r.size.height}) WindowTarget::append(sig, f);
        const auto texture = reinterpret_cast<std::uintptr_t>(stain->getTexture());
        sig.push_back(std::uint32_t(texture));
        sig.push_back(std::uint32_t(std::uint64_t(texture) >> 32));
    }
    return sig;
}

void StainLayer::drawDirectly(engine::Renderer& renderer, const AffineTransform& world) {
    holder_->setVisible(true);
    renderer.visit(holder_, world);
    holder_->setVisible(false);
}

bool StainLayer::compose(engine::Renderer& renderer, const AffineTransform& world, const Window& window,
                         std::size_t settled) {
    if (!target_ || target_->getPixelsWide() != window.pixelsWide ||
        target_->getPixelsHigh() != window.pixelsHigh || target_->getContentSize() != window.points.size) {
        target_ = engine::RenderTexture::createWithPixelSize(window.points.size, window.pixelsWide,
                                                             window.pixelsHigh);
        if (!target_) {
            engine::logError(kTag, "no %dx%d target: the stains are drawn one by one", window.pixelsWide,
                             window.pixelsHigh);
            return false;
        }
    }
    target_->beginWithClear(0, 0, 0, 0);
    if (!target_->isBegun()) return false;
    const AffineTransform toTarget =
        AffineTransform::translation(-window.points.origin.x, -window.points.origin.y).concat(world);
    // Only the settled stains; the growing ones are drawn over the target.
    const std::vector<engine::Node*>& stains = holder_->getChildren();
    std::vector<bool> shown(stains.size());
    for (std::size_t i = settled; i < stains.size(); ++i) {
        shown[i] = stains[i]->isVisible();
        stains[i]->setVisible(false);
    }
    holder_->setVisible(true);
    renderer.visit(holder_, toTarget);
    holder_->setVisible(false);
    for (std::size_t i = settled; i < stains.size(); ++i) stains[i]->setVisible(shown[i]);
    target_->end();
    classify(world, window, settled);
    ++composes_;
    return true;
}

// The cells are worked out from the stains themselves, not read back from
// the target: a read-back of the whole window stalls the frame that composes
// (tens of milliseconds at 1920x1080 on a software rasteriser). Each stain's
// visible texel bands (or its whole quad when it has none) are carried to
// window pixels, one pixel wider for filtering and rounding, and every cell
// a band's bounds reach is drawn blended. What this gives up is the
// unblended cover of tiles the stains fill completely: grown stains are
// translucent, and that almost never happened.
void StainLayer::classify(const AffineTransform& world, const Window& window, std::size_t settled) {
    const int w = window.pixelsWide, h = window.pixelsHigh;
    cellsWide_ = (w + kCellPixels - 1) / kCellPixels;
    cellsHigh_ = (h + kCellPixels - 1) / kCellPixels;
    cells_.assign(std::size_t(cellsWide_) * std::size_t(cellsHigh_), TileFill::Empty);
    const float sx = float(w) / window.points.size.width, sy = float(h) / window.points.size.height;
    const AffineTransform toLayer = holder_->nodeToParentTransform().concat(world);

    // Marks the cells under the window-pixel bounds of four canvas points.
    auto mark = [&](const engine::Vec2(&corners)[4]) {
        float x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
        for (const engine::Vec2& c : corners) {
            const float px = (c.x - window.points.origin.x) * sx;
            const float py = float(h) - (c.y - window.points.origin.y) * sy;  // from the top
            x0 = std::min(x0, px), x1 = std::max(x1, px), y0 = std::min(y0, py), y1 = std::max(y1, py);
        }
        if (!(x1 >= -1.f && y1 >= -1.f && x0 <= float(w) + 1.f && y0 <= float(h) + 1.f)) return;
        const int cx0 = std::max(0, int(std::floor((x0 - 1.f) / kCellPixels)));
        const int cx1 = std::min(cellsWide_ - 1, int(std::floor((x1 + 1.f) / kCellPixels)));
        const int cy0 = std::max(0, int(std::floor((y0 - 1.f) / kCellPixels)));
        const int cy1 = std::min(cellsHigh_ - 1, int(std::floor((y1 + 1.f) / kCellPixels)));
        for (int cy = cy0; cy <= cy1; ++cy)
            for (int cx = cx0; cx <= cx1; ++cx)
                cells_[std::size_t(cy) * std::size_t(cellsWide_) + std::size_t(cx)] = TileFill::Blended;
    };

    const std::vector<engine::Node*>& stains = holder_->getChildren();
    for (std::size_t i = 0; i < settled && i < stains.size(); ++i) {
        auto* stain = dynamic_cast<engine::Sprite*>(stains[i]);
        if (!stain || !stain->isVisible() || stain->getDisplayedOpacity() == 0 || !stain->getTexture())
            continue;
        const AffineTransform m = stain->nodeToParentTransform().concat(toLayer);
        const engine::Quad& q = stain->getLocalQuad();
        auto place = [&m](float x, float y) {
            return engine::Vec2(m.a * x + m.c * y + m.tx, m.b * x + m.d * y + m.ty);
        };
        engine::Texture2D* texture = stain->getTexture();
        const std::vector<engine::Texture2D::TexelRect>* bands =
            texture->visibleBands(stain->getTextureRectInPixels());
        const float du = q.br.u - q.bl.u, dv = q.tl.v - q.bl.v;
        if (!bands || du == 0.f || dv == 0.f) {
            mark(
                {place(q.bl.x, q.bl.y), place(q.br.x, q.br.y), place(q.tl.x, q.tl.y), place(q.tr.x, q.tr.y)});
            continue;
        }
        // The quad is affine in its texture coordinates: u along its bottom
        // edge, v up its left edge.
        const float tw = float(texture->getPixelsWide()), th = float(texture->getPixelsHigh());
        const float ex = q.br.x - q.bl.x, ey = q.br.y - q.bl.y;
        const float fx = q.tl.x - q.bl.x, fy = q.tl.y - q.bl.y;
        auto atTexel = [&](float tx, float ty) {
            const float s = (tx / tw - q.bl.u) / du, t = (ty / th - q.bl.v) / dv;
            return place(q.bl.x + s * ex + t * fx, q.bl.y + s * ey + t * fy);
        };
        // In pieces about as wide as a band is high: the bounds of a whole
        // band turned by the stain's rotation would reach far past it.
        for (const engine::Texture2D::TexelRect& band : *bands) {
            const int piece = std::max(band.y1 - band.y0, 1);
            const float y0 = float(band.y0), y1 = float(band.y1);
            for (int x = band.x0; x < band.x1; x += piece) {
                const float x0 = float(x), x1 = float(std::min(x + piece, band.x1));
                mark({atTexel(x0, y0), atTexel(x1, y0), atTexel(x0, y1), atTexel(x1, y1)});
            }
        }
    }

    // A tile is drawn when one of its cells is.
    constexpr int kCellsPerTile = kTilePixels / kCellPixels;
    tilesWide_ = (w + kTilePixels - 1) / kTilePixels;
    tilesHigh_ = (h + kTilePixels - 1) / kTilePixels;
    tiles_.assign(std::size_t(tilesWide_) * std::size_t(tilesHigh_), TileFill::Empty);
    for (int cy = 0; cy < cellsHigh_; ++cy)
        for (int cx = 0; cx < cellsWide_; ++cx)
            if (cells_[std::size_t(cy) * std::size_t(cellsWide_) + std::size_t(cx)] != TileFill::Empty)
                tiles_[std::size_t(cy / kCellsPerTile) * std::size_t(tilesWide_) +
                       std::size_t(cx / kCellsPerTile)] = TileFill::Blended;
}

void StainLayer::draw(engine::Renderer& renderer, const AffineTransform& world) {
    blendedTiles_ = 0;
    if (holder_->getChildrenCount() == 0) return;
    const Window window = WindowTarget::current();
    if (!composing_ || renderer.isDrawingToTarget() || engine::GLContext::currentGeneration() == 0 ||
        !window.usable()) {
        drawDirectly(renderer, world);
        return;
    }
    // Stains still growing (running an action) at the end of the list are
    // drawn one by one over the target until they settle: composing costs a
    // whole-window read-back, once per change, not once per frame of growth.
    const std::vector<engine::Node*>& stains = holder_->getChildren();
    std::size_t settled = stains.size();
    while (settled > 0 && stains[settled - 1]->getNumberOfRunningActions() > 0) --settled;
    if (settled == 0) {
        drawDirectly(renderer, world);
        return;
    }
    std::vector<std::uint32_t> sig = signature(world, window, settled);
    if (sig != composed_) {
        composed_.clear();
        if (!compose(renderer, world, window, settled)) {
            drawDirectly(renderer, world);
            return;
        }
        composed_ = std::move(sig);
    }
    drawTiles(renderer, window);
    for (std::size_t i = settled; i < stains.size(); ++i) renderer.visit(stains[i], world);
}

void StainLayer::drawTiles(engine::Renderer& renderer, const Window& window) {
    const std::uint8_t opacity = displayedOpacity_;
    struct Run {
        int left, right, bottom, top;  // window pixels
    };
    std::vector<Run> runs;
    for (const TileFill t : tiles_) blendedTiles_ += t != TileFill::Empty;
    // Runs of drawn cells along each row of cells.
    auto cellAt = [this](int cx, int cy) {
        return cells_[std::size_t(cy) * std::size_t(cellsWide_) + std::size_t(cx)];
    };
    for (int cy = 0; cy < cellsHigh_; ++cy) {
        const int top = window.pixelsHigh - cy * kCellPixels, bottom = std::max(top - kCellPixels, 0);
        for (int cx = 0; cx < cellsWide_;) {
            const TileFill fill = cellAt(cx, cy);
            int end = cx + 1;
            while (end < cellsWide_ && cellAt(end, cy) == fill) ++end;
            if (fill != TileFill::Empty)
                runs.push_back(
                    {cx * kCellPixels, std::min(end * kCellPixels, window.pixelsWide), bottom, top});
            cx = end;
        }
    }
    // The target already holds the stains where the canvas shows them: the
    // runs are placed in canvas points, one texel on each window pixel.
    auto emit = [&](const Run& run, engine::Quad* q) {
        WindowTarget::placeQuad(window, run.left, run.right, run.bottom, run.top, opacity, *q);
    };
    if (runs.empty()) return;
    engine::Quad* q = renderer.allocateQuads(target_->getTexture(), program_.get(), blend_, runs.size());
    if (!q) return;
    for (const Run& run : runs) emit(run, q++);
}
