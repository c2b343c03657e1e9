// PrescaledBackdrop: a level's backdrop drawn once at the window's own
// pixels and shown from there, one texel on each pixel.
//
// The backdrop is the largest thing a frame fills, and it is shown scaled
// (by 0.845 at 1920x1080 with the HD pictures): a software rasteriser pays
// the bilinear filter on every window pixel of it, every frame. Drawn once
// into a window-sized target with that same filter and then copied unscaled,
// it costs a plain copy (a linear filter at one texel per pixel samples one
// texel) and looks the same. It is drawn again only when the window, the GL
// context, the backdrop or its place on the screen changes. Drawing into
// another target (a capture), or without a usable target, draws the
// backdrop directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/nodes/Drawable.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Node.h"

class PrescaledBackdrop : public engine::Node, public engine::Drawable {
  public:
    // Takes the backdrop (with the copies that extend it) as its content.
    static PrescaledBackdrop* create(engine::Sprite* backdrop);
    bool init(engine::Sprite* backdrop);

    engine::Sprite* getBackdrop() const { return backdrop_; }
    void draw(engine::Renderer& renderer, const engine::AffineTransform& world) override;

    // Off draws the backdrop directly every frame (for comparing pictures).
    void setPrescaling(bool on) { prescaling_ = on; }
    // How often the backdrop was drawn into the target.
    std::size_t getPrescaleCount() const { return prescales_; }

  private:
    void drawDirectly(engine::Renderer& renderer, const engine::AffineTransform& world);
    std::vector<std::uint32_t> signature(const engine::AffineTransform& world) const;

    engine::Node* holder_ = nullptr;      // hidden, so only this node draws the backdrop
    engine::Sprite* backdrop_ = nullptr;  // child of holder_
    engine::RefPtr<engine::RenderTexture> target_;
    std::vector<std::uint32_t> drawn_;  // signature of what the target holds
    std::size_t prescales_ = 0;
    bool prescaling_ = true;
};
