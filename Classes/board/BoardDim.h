// BoardDim: the colour layer the board lays over play for its sentences and
// its endings.
#pragma once

#include "engine/base/Color.h"

namespace engine {
class LayerColor;
}

namespace BoardDim {

// A layer of the canvas size at the canvas origin, which its children are
// laid out on and which takes the touches, filled with colour over the
// canvas and past it as far as a backdrop reaches: a window resized while a
// level runs keeps the level's canvas with bands beside it, and those bands
// are dimmed with the rest.
engine::LayerColor* create(engine::Color4B colour);

}  // namespace BoardDim
