// HostInput: turns SDL's input events into what a phone would give the
// engine: touches in canvas points, the back and menu keys, accelerometer
// samples; keyboard and gamepad events go to ControlInput (the game's hook,
// then the fallback the menu layer installs) before the host's defaults.
//
// - The mouse goes to ControlInput first (motions and buttons, see there). A
//   left press nobody took is one touch, id 0, until its release (the mouse
//   is captured meanwhile, so a release outside the window still ends it).
// - Each touchscreen finger is its own touch, ids 1, 2, ... (the smallest id
//   free when it lands). Mouse events SDL synthesises from fingers are ignored.
// - A gamepad's accelerometer, when it has one, feeds the accelerometer in g.
// - cancelAll() ends every touch that is down as cancelled (focus loss).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "engine/base/Geometry.h"

namespace engine {

class HostInput {
  public:
    // Maps a position given as a fraction of the window (0..1 from the top
    // left) to canvas points.
    using ToCanvas = std::function<Vec2(float fx, float fy)>;

    explicit HostInput(ToCanvas toCanvas);
    ~HostInput();
    HostInput(const HostInput&) = delete;
    HostInput& operator=(const HostInput&) = delete;

    // The window's size in the coordinates of mouse events.
    void setWindowSize(int width, int height);

    // Handles one event; false when it is not an input event.
    bool handleEvent(const SDL_Event& event);
    void cancelAll();

    std::size_t activeFingerCount() const { return fingers_.size(); }

  private:
    using FingerKey = std::pair<SDL_TouchID, SDL_FingerID>;

    void handleMouseButton(const SDL_MouseButtonEvent& e);
    void handleMouseMotion(const SDL_MouseMotionEvent& e);
    void handleFinger(const SDL_TouchFingerEvent& e);
    void handleKey(const SDL_KeyboardEvent& e);
    void handleButton(const SDL_ControllerButtonEvent& e);
    void handleAxis(const SDL_ControllerAxisEvent& e);
    void handleSensor(const SDL_ControllerSensorEvent& e);
    void openGamepad(int joystickIndex);
    void closeGamepad(SDL_JoystickID id);
    Vec2 mouseToCanvas(int x, int y) const;
    int freeFingerId() const;

    ToCanvas toCanvas_;
    int windowWidth_ = 1, windowHeight_ = 1;
    bool mouseDown_ = false;
    unsigned buttonsTaken_ = 0;         // bit per mouse button whose press a hook took
    std::map<FingerKey, int> fingers_;  // down fingers -> touch ids
    std::map<SDL_JoystickID, SDL_GameController*> gamepads_;
};

}  // namespace engine
