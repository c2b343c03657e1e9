// ControlInput: keyboard and gamepad events, for a game that wants to map
// them onto its own controls (arrow keys or a stick steering the crosshair,
// a button firing). Any host delivers here first, on the main thread, before
// the frame is stepped.
//
// A hook returns true when it used the event. Otherwise the fallback hook
// gets it: a layer above the hosts installs one (the menu layer's
// MenuNavigator does, when the first menu enters a scene: the arrow keys, the
// d-pad and the left stick move a focus across the buttons of the menus on
// screen; Return, keypad Enter, Space and the gamepad's A press the focused
// button). The hosts know only these two hooks, never the layers that set them.
// When neither used the event, the host applies its own defaults:
// - the phone-like keys: Escape, the Back key, and the gamepad's B and Back
//   buttons are the device's back key; the Menu key and the gamepad's Start
//   button its menu key.
// Everything else is dropped. A game that maps the arrows or the stick
// itself (while a level plays) takes them in its hook, and menus never see them.
//
// Names are stable texts a mapping can be written against: SDL's key names
// for the keyboard ("Left", "Right", "Up", "Down", "Space", "Return", "A",
// "Escape"), SDL's game-controller names for gamepads (buttons "a", "b", "x",
// "y", "back", "start", "dpleft", "leftshoulder", ...; axes "leftx", "lefty",
// "rightx", "righty", "lefttrigger", "righttrigger"), and "mouseleft",
// "mouseright", "mousemiddle", "mousex1", "mousex2" for the mouse's buttons.
//
// The mouse is asked too, before it becomes touch 0: every motion (Kind::Motion,
// with or without a button down) and every button. A hook that takes a button
// press gets its release as well, and neither becomes a touch; motions become
// touch moves while the left button holds a touch, whatever the hook answered.
//
// The other way, the game asks the host's devices for two things: to hide the
// system pointer (over a level in play) and to rumble a gamepad.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Geometry.h"

namespace engine {

struct ControlEvent {
    enum class Device { Keyboard, Gamepad, Mouse };
    enum class Kind { Pressed, Released, Axis, Motion };

    Device device = Device::Keyboard;
    Kind kind = Kind::Pressed;
    std::string name;
    int code = 0;         // SDL keycode, or SDL game-controller button / axis
    float value = 0.f;    // buttons and keys 1 pressed, 0 released; sticks -1..1 (y down); triggers 0..1
    int deviceId = 0;     // the gamepad's instance id; 0 for the keyboard
    bool repeat = false;  // a key held down repeating
    Vec2 position;        // the mouse's position in canvas points (mouse events only)
};

class ControlInput {
  public:
    using Hook = std::function<bool(const ControlEvent& event)>;

    // Installs the game's hook (null removes it); returns the previous one.
    static Hook setHook(Hook hook);
    // Installs the fallback, asked when the game's hook leaves an event (null
    // removes it); returns the previous one.
    static Hook setFallback(Hook hook);
    static bool hasFallback();
    // Called by hosts: true when the hook or, after it, the fallback used the event.
    static bool deliver(const ControlEvent& event);

    // Shows or hides the system pointer over the window; remembered, so a
    // window opened later starts the same way. Shown by default.
    static void setPointerVisible(bool visible);
    static bool isPointerVisible();
    // Rumbles the gamepad with that instance id, strength 0..1 for the given
    // seconds; false when there is no such pad or it cannot rumble.
    static bool rumble(int deviceId, float strength, float seconds);
};

}  // namespace engine
