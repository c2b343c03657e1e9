// AnimationTarget: what a node must offer for Animate to play frames on it.
//
// Frames travel as Ref* so that this layer knows nothing of the renderer's
// sprite frames; the drawable layer's Sprite implements the interface and
// takes a SpriteFrame. Animate finds the interface by a cast of its target
// and leaves nodes without it alone (logged once per start).
#pragma once

#include "engine/base/Ref.h"

namespace engine {

class AnimationTarget {
  public:
    virtual ~AnimationTarget() = default;
    // Shows the frame (a frame of another kind is ignored).
    virtual void setAnimationFrame(Ref* frame) = 0;
    // The frame shown now, or null; an animation that restores its original
    // frame puts this one back when it stops.
    virtual Ref* getAnimationFrame() const = 0;
};

}  // namespace engine
