// StainLayer: stains composed into a window-sized target, shown in tiles (see StainLayer.h).
#include "hud/StainLayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "engine/base/Log.h"
#include "engine/platform/GLContext.h"
#include "engine/platform/GLView.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"

using engine::AffineTransform;
using engine::Rect;

namespace {
constexpr const char* kTag = "StainLayer";

void addFloat(std::vector<std::uint32_t>& out, float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    out.push_back(bits);
}

void addTransform(std::vector<std::uint32_t>& out, const AffineTransform& t) {
    for (float f : {t.a, t.b, t.c, t.d, t.tx, t.ty}) addFloat(out, f);
}
}  // namespace

StainLayer* StainLayer::create() {
    auto* layer = new (std::nothrow) StainLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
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

StainLayer::Window StainLayer::currentWindow() {
    // The window's pixels in canvas points: the viewport maps the canvas
    // onto the frame, and may leave bands beside it or reach past its edges.
    const engine::GLView* view = engine::GLView::getInstance();
    const engine::Size frame = view->getFrameSize();
    const Rect vp = view->getViewportRect();
    const float sx = view->getScaleX(), sy = view->getScaleY();
    Window w;
    w.pixelsWide = int(std::lround(frame.width));
    w.pixelsHigh = int(std::lround(frame.height));
    if (sx > 0 && sy > 0)
        w.points = Rect(-std::round(vp.origin.x) / sx, -std::round(vp.origin.y) / sy,
                        float(w.pixelsWide) / sx, float(w.pixelsHigh) / sy);
    return w;
}

std::vector<std::uint32_t> StainLayer::signature(const AffineTransform& world, const Window& window,
                                                 std::size_t settled) const {
    std::vector<std::uint32_t> sig;
    sig.reserve(8 + holder_->getChildrenCount() * 16);
    sig.push_back(engine::GLContext::currentGeneration());
    sig.push_back(std::uint32_t(window.pixelsWide));
    sig.push_back(std::uint32_t(window.pixelsHigh));
    for (float f : {window.points.origin.x, window.points.origin.y, window.points.size.width,
                    window.points.size.height})
        addFloat(sig, f);
    addTransform(sig, world);
    sig.push_back(std::uint32_t(settled));
    for (std::size_t i = 0; i < settled; ++i) {
        auto* stain = dynamic_cast<engine::Sprite*>(holder_->getChildren()[i]);
        if (!stain) continue;
        addTransform(sig, stain->nodeToParentTransform());
        const engine::Color3B c = stain->getDisplayedColor();
        sig.push_back(std::uint32_t(stain->isVisible()) | std::uint32_t(stain->getDisplayedOpacity()) << 8 |
                      std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 24);
        sig.push_back(c.b);
        const Rect r = stain->getTextureRect();
        for (float f : {r.origin.x, r.origin.y, r.size.width, r.size.height}) addFloat(sig, f);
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
    std::vector<std::uint8_t> rgba;
    const bool read =
        target_->readPixels(Rect(0, 0, float(window.pixelsWide), float(window.pixelsHigh)), rgba);
    target_->end();
    if (!read) return false;
    classify(rgba, window);
    ++composes_;
    return true;
}

void StainLayer::classify(const std::vector<std::uint8_t>& rgba, const Window& window) {
    const int w = window.pixelsWide, h = window.pixelsHigh;
    cellsWide_ = (w + kCellPixels - 1) / kCellPixels;
    cellsHigh_ = (h + kCellPixels - 1) / kCellPixels;
    cells_.assign(std::size_t(cellsWide_) * std::size_t(cellsHigh_), TileFill::Empty);
    for (int cy = 0; cy < cellsHigh_; ++cy) {
        // Rows of the read-back run bottom-up; cells count from the top.
        const int top = h - cy * kCellPixels, bottom = std::max(top - kCellPixels, 0);
        for (int cx = 0; cx < cellsWide_; ++cx) {
            const int left = cx * kCellPixels, right = std::min(left + kCellPixels, w);
            bool any = false, all = true;
            for (int y = bottom; y < top; ++y) {
                const std::uint8_t* p =
                    rgba.data() + (std::size_t(y) * std::size_t(w) + std::size_t(left)) * 4;
                for (int x = left; x < right; ++x, p += 4) {
                    any |= p[3] != 0;
                    all &= p[3] == 255;
                }
            }
            cells_[std::size_t(cy) * std::size_t(cellsWide_) + std::size_t(cx)] = !any  ? TileFill::Empty
                                                                                  : all ? TileFill::Opaque
                                                                                        : TileFill::Blended;
        }
    }
    // A tile is empty or covered when all its cells are.
    constexpr int kCellsPerTile = kTilePixels / kCellPixels;
    tilesWide_ = (w + kTilePixels - 1) / kTilePixels;
    tilesHigh_ = (h + kTilePixels - 1) / kTilePixels;
    tiles_.assign(std::size_t(tilesWide_) * std::size_t(tilesHigh_), TileFill::Empty);
    for (int ty = 0; ty < tilesHigh_; ++ty)
        for (int tx = 0; tx < tilesWide_; ++tx) {
            bool any = false, all = true;
            for (int cy = ty * kCellsPerTile; cy < std::min((ty + 1) * kCellsPerTile, cellsHigh_); ++cy)
                for (int cx = tx * kCellsPerTile; cx < std::min((tx + 1) * kCellsPerTile, cellsWide_); ++cx) {
                    const TileFill c = cells_[std::size_t(cy) * std::size_t(cellsWide_) + std::size_t(cx)];
                    any |= c != TileFill::Empty;
                    all &= c == TileFill::Opaque;
                }
            tiles_[std::size_t(ty) * std::size_t(tilesWide_) + std::size_t(tx)] = !any  ? TileFill::Empty
                                                                                  : all ? TileFill::Opaque
                                                                                        : TileFill::Blended;
        }
}

void StainLayer::draw(engine::Renderer& renderer, const AffineTransform& world) {
    opaqueTiles_ = blendedTiles_ = 0;
    if (holder_->getChildrenCount() == 0) return;
    const Window window = currentWindow();
    if (!composing_ || renderer.isDrawingToTarget() || engine::GLContext::currentGeneration() == 0 ||
        window.pixelsWide <= 0 || window.pixelsHigh <= 0 || !(window.points.size.width > 0) ||
        !(window.points.size.height > 0)) {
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
    // A faded layer shows every tile blended.
    const std::uint8_t opacity = displayedOpacity_;
    const float sx = float(window.pixelsWide) / window.points.size.width;
    const float sy = float(window.pixelsHigh) / window.points.size.height;
    struct Run {
        int left, right, bottom, top;  // window pixels
        bool opaque;
    };
    std::vector<Run> runs;
    // Covered tiles whole, so that the rasteriser sees whole tiles drawn
    // without blending; elsewhere runs of cells along each row of cells.
    constexpr int kCellsPerTile = kTilePixels / kCellPixels;
    auto tileAt = [this](int tx, int ty) {
        return tiles_[std::size_t(ty) * std::size_t(tilesWide_) + std::size_t(tx)];
    };
    for (int ty = 0; ty < tilesHigh_; ++ty) {
        const int top = window.pixelsHigh - ty * kTilePixels, bottom = std::max(top - kTilePixels, 0);
        for (int tx = 0; tx < tilesWide_;) {
            const TileFill fill = tileAt(tx, ty);
            int end = tx + 1;
            while (end < tilesWide_ && tileAt(end, ty) == fill) ++end;
            if (fill == TileFill::Opaque) {
                runs.push_back({tx * kTilePixels, std::min(end * kTilePixels, window.pixelsWide), bottom, top,
                                opacity == 255});
                opaqueTiles_ += std::size_t(end - tx);
            }
            if (fill == TileFill::Blended) blendedTiles_ += std::size_t(end - tx);
            tx = end;
        }
    }
    auto cellAt = [&](int cx, int cy) {
        if (tileAt(cx / kCellsPerTile, cy / kCellsPerTile) == TileFill::Opaque) return TileFill::Empty;
        return cells_[std::size_t(cy) * std::size_t(cellsWide_) + std::size_t(cx)];
    };
    for (int cy = 0; cy < cellsHigh_; ++cy) {
        const int top = window.pixelsHigh - cy * kCellPixels, bottom = std::max(top - kCellPixels, 0);
        for (int cx = 0; cx < cellsWide_;) {
            const TileFill fill = cellAt(cx, cy);
            int end = cx + 1;
            while (end < cellsWide_ && cellAt(end, cy) == fill) ++end;
            if (fill != TileFill::Empty)
                runs.push_back({cx * kCellPixels, std::min(end * kCellPixels, window.pixelsWide), bottom, top,
                                fill == TileFill::Opaque && opacity == 255});
            cx = end;
        }
    }
    // The target already holds the stains where the canvas shows them: the
    // runs are placed in canvas points, one texel on each window pixel.
    auto emit = [&](const Run& run, engine::Quad* q) {
        const float xs[4] = {float(run.left), float(run.right), float(run.left), float(run.right)};
        const float ys[4] = {float(run.bottom), float(run.bottom), float(run.top), float(run.top)};
        engine::Vertex* v = &q->bl;
        for (int i = 0; i < 4; ++i) {
            v[i].x = window.points.origin.x + xs[i] / sx;
            v[i].y = window.points.origin.y + ys[i] / sy;
            v[i].r = v[i].g = v[i].b = v[i].a = opacity;
            v[i].u = xs[i] / float(window.pixelsWide);
            v[i].v = ys[i] / float(window.pixelsHigh);
        }
    };
    engine::Texture2D* texture = target_->getTexture();
    for (const bool opaque : {true, false}) {
        const std::size_t n = std::size_t(
            std::count_if(runs.begin(), runs.end(), [opaque](const Run& r) { return r.opaque == opaque; }));
        if (n == 0) continue;
        engine::Quad* q =
            renderer.allocateQuads(texture, program_.get(), opaque ? engine::BlendFunc::kDisable : blend_, n);
        if (!q) return;
        for (const Run& run : runs)
            if (run.opaque == opaque) emit(run, q++);
    }
}
