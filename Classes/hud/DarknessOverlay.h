// DarknessOverlay: shows the darkness target over the board without sampling
// it where nothing is lit. The screen is cut into tiles; tiles that no light
// reaches hold the plain darkness colour, so they are drawn as one untextured
// quad per run of tiles, and only the tiles under a light are drawn from the
// target's texture. The picture is the target's, pixel for pixel: outside
// every light's rectangle the target holds exactly the darkness colour. The
// darkness reaches every edge of the window, past the canvas if need be.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Drawable.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

class DarknessOverlay : public engine::Node, public engine::Drawable {
  public:
    static constexpr float kTileSize = 16.f;  // in the target's points

    // Covers a target of the given size in points, showing its texture.
    static DarknessOverlay* create(engine::Texture2D* target, engine::Size size, std::uint8_t darkness);

    using engine::Node::init;  // the base's own, not hidden by this one
    bool init(engine::Texture2D* target, engine::Size size, std::uint8_t darkness);
    // The rectangles (in the target's points) where lights may show.
    void setLitRects(std::vector<engine::Rect> rects);
    void draw(engine::Renderer& renderer, const engine::AffineTransform& world) override;

    // Quads of the last draw, by kind (for tests and benchmarks); the dark
    // ones include the bands beside a canvas shown whole in a wider or taller window.
    std::size_t getDarkQuadCount() const { return darkQuads_; }
    std::size_t getLitQuadCount() const { return litQuads_; }

  private:
    bool tileLit(float x, float y) const;

    engine::RefPtr<engine::Texture2D> target_;
    engine::RefPtr<engine::ShaderProgram> colorProgram_;
    std::uint8_t darkness_ = 0;
    std::vector<engine::Rect> litRects_;
    std::size_t darkQuads_ = 0;
    std::size_t litQuads_ = 0;
};
