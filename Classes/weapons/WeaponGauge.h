// WeaponGauge: drives a head-up display gauge fill for the equipment: its
// horizontal scale is the loaded fraction, its colour the state (green ready,
// red empty or cooling down). The fill node belongs to the display; every
// call accepts null (items described in the Armory have no gauge).
#pragma once

#include "engine/base/Color.h"

namespace engine {
class Node;
}

class WeaponGauge {
  public:
    static constexpr engine::Color3B kReadyColor{0, 195, 0};
    static constexpr engine::Color3B kEmptyColor{191, 0, 0};

    // Tags of the actions run on the fill, so a new tint or refill replaces
    // the previous one instead of fighting it.
    static constexpr int kTintActionTag = 0x57470001;
    static constexpr int kFillActionTag = 0x57470002;

    // Sets the horizontal scale at once.
    static void showFraction(engine::Node* gauge, float fraction);
    // Tints the fill (takes effect on the next frame, like every action).
    static void tint(engine::Node* gauge, engine::Color3B color);
    // Scales the fill back to (1, 1) over the given time.
    static void refill(engine::Node* gauge, float seconds);
};
