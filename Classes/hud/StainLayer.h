// StainLayer: the blood stains on the screen, composed into one window-sized
// target whenever one of them changes and shown from it in screen tiles.
//
// Grown stains are large, mostly overlapping pictures that stay put; drawn
// one by one they were half of a busy board's fill. Composed once, each
// window pixel is filled at most once a frame, and only where the stains
// reach: the 16-pixel cells under their visible texels, worked out from the
// stains' own pictures on the CPU (no read-back), are drawn; the rest of the
// window is left alone. Cells are counted from the window's top-left
// corner, in 64-pixel tiles where a tiling rasteriser starts its own.
//
// The picture is the stains' own: the target holds them composed in order
// with premultiplied alpha, which composes the same as drawing them one
// after the other, and it is shown at one texel per window pixel. Drawing
// into another target (a capture), or without a target, draws the stains
// directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Drawable.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Node.h"
#include "widgets/WindowTarget.h"

class StainLayer : public engine::Node, public engine::Drawable {
  public:
    static constexpr int kTilePixels = 64;
    static constexpr int kCellPixels = 16;  // what is skipped inside a tile not covered whole

    static StainLayer* create();

    bool init() override;
    // The stain joins the layer (drawn after the ones already there).
    void addStain(engine::Sprite* stain);
    const std::vector<engine::Node*>& getStains() const;

    void draw(engine::Renderer& renderer, const engine::AffineTransform& world) override;

    // Off draws the stains one by one, as without the layer (for comparing pictures).
    void setComposing(bool on) { composing_ = on; }

    // What the last draw showed, in tiles, and how often the target was composed.
    std::size_t getBlendedTileCount() const { return blendedTiles_; }
    std::size_t getComposeCount() const { return composes_; }

  private:
    enum class TileFill : std::uint8_t { Empty, Blended };

    using Window = WindowTarget::Area;
    void drawDirectly(engine::Renderer& renderer, const engine::AffineTransform& world);
    bool compose(engine::Renderer& renderer, const engine::AffineTransform& world, const Window& window,
                 std::size_t settled);
    void drawTiles(engine::Renderer& renderer, const Window& window);
    // Which cells and tiles the first `settled` stains reach.
    void classify(const engine::AffineTransform& world, const Window& window, std::size_t settled);
    // What the first `settled` stains look like, and where.
    std::vector<std::uint32_t> signature(const engine::AffineTransform& world, const Window& window,
                                         std::size_t settled) const;

    engine::Node* holder_ = nullptr;  // the stains; hidden, so only this layer draws them
    engine::RefPtr<engine::RenderTexture> target_;
    std::vector<std::uint32_t> composed_;  // signature of what the target holds
    std::vector<TileFill> tiles_;          // row by row from the window's top
    std::vector<TileFill> cells_;          // the same in cells
    int tilesWide_ = 0, tilesHigh_ = 0;
    int cellsWide_ = 0, cellsHigh_ = 0;
    std::size_t blendedTiles_ = 0, composes_ = 0;
    bool composing_ = true;
};
