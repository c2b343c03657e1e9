// GameboardLifecycle: what the application shell needs from the game board
// when the app goes to the background and comes back. The board layer, the
// main layer of the ScreenId::Gameboard scene, implements it.
#pragma once

namespace engine {
class Ref;
}

class GameboardLifecycle {
  public:
    virtual ~GameboardLifecycle() = default;

    // True while a level is being played (not loading, in a dialog, finishing,
    // ending or on the final picture).
    virtual bool isStatePlaying() const = 0;
    // Opens the pause menu unless it is open already.
    virtual void pauseGame(engine::Ref* sender) = 0;
};
