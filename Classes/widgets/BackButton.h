// BackButton: the round back button in the top-left corner of the 960x640
// design, kept on the canvas's centre like the rest of a menu screen.
#pragma once

#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"

namespace BackButton {

// From the design's top and left edges to the button.
constexpr float kEdgeMargin = 30.f;

// Adds the button, alone in a menu of its own, to screen at depth z; the menu.
engine::Menu* addTopLeft(engine::Node* screen, engine::MenuItem::Callback callback, int z = 0);

}  // namespace BackButton
