// PrescaledBackdrop: a level's backdrop drawn once at the window's own
// pixels and shown from there, one texel on each pixel.
//
// The backdrop is the largest thing a frame fills, and it is shown scaled
// (by 0.845 at 1920x1080 with the HD pictures): a software rasteriser pays
// the bilinear filter on every window pixel of it, every frame. Drawn once
// into a window-sized target with that same filter and then copied unscaled,
// it costs a plain copy (a blit where the context has one, else a quad at
// one texel per pixel, sampled nearest) and looks the same. It is drawn again only when the window, the GL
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
#include "widgets/WindowTarget.h"

class PrescaledBackdrop : public engine::Node, public engine::Drawable {
  public:
    // Takes the backdrop (with the copies that extend it) as its content.
    static PrescaledBackdrop* create(engine::Sprite* backdrop);
    using engine::Node::init;  // the base's own, not hidden by this one
    bool init(engine::Sprite* backdrop);

    engine::Sprite* getBackdrop() const { return backdrop_; }
    void draw(engine::Renderer& renderer, const engine::AffineTransform& world) override;

    // Off draws the backdrop directly every frame (for comparing pictures).
    void setPrescaling(bool on) { prescaling_ = on; }
    // How often the backdrop was drawn into the target, and how many frames
    // showed it by a blit (the rest by a quad).
    std::size_t getPrescaleCount() const { return prescales_; }
    std::size_t getBlitCount() const { return blits_; }

  private:
    bool prescale(engine::Renderer& renderer, const engine::AffineTransform& world,
                  const WindowTarget::Area& area);
    void drawDirectly(engine::Renderer& renderer, const engine::AffineTransform& world);
    std::vector<std::uint32_t> signature(const engine::AffineTransform& world) const;

    engine::Node* holder_ = nullptr;                // hidden, so only this node draws the backdrop
    engine::Sprite* backdrop_ = nullptr;            // child of holder_
    engine::RefPtr<engine::RenderTexture> target_;  // the backdrop at the window's pixels
    bool rowsDown_ = false;                         // target_ keeps its top row first (see prescale)
    std::vector<std::uint32_t> drawn_;              // signature of what the target holds
    std::size_t prescales_ = 0;
    std::size_t blits_ = 0;
    bool prescaling_ = true;
};
