// HeadUpDisplayDelegate: what the head-up display reports to the game board.
// Every report has an empty default body, so a receiver overrides only what
// it needs. The display holds its delegate without owning it.
#pragma once

#include "engine/base/Geometry.h"
#include "weapons/EquipmentTypes.h"

namespace engine {
class Node;
}

class HeadUpDisplayDelegate {
  public:
    // The crosshair's new target position, in canvas points.
    virtual void crosshairMove(engine::Vec2 point) {}
    virtual void actionButtonPressed(ActionButtonType button) {}
    virtual void actionButtonReleased(ActionButtonType button) {}
    // Sent for every accelerometer sample above the shake threshold.
    virtual void deviceIsBeingShaken() {}
    // Sent for the first calm sample after shaking.
    virtual void deviceHasStoppedShaking() {}
    // A touch ended or was cancelled and no touch holds a control any more.
    virtual void allButtonsReleased() {}
    // The pause button was tapped; sender is the pause button's item.
    virtual void pauseGame(engine::Node* sender) {}
    // A touch ended while the display is in continue-on-touch mode.
    virtual void touchingScreenEnded() {}

  protected:
    // Not deleted through this interface: the board owns itself.
    ~HeadUpDisplayDelegate() = default;
};
