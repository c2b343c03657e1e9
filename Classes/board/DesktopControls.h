// DesktopControls: the mouse, the keyboard and gamepads playing a level, next
// to the touch display. It takes ControlInput's game hook and speaks to the
// board through the same calls the display makes (crosshairMove,
// actionButtonPressed / Released, pauseGame), so the board cannot tell them
// apart; the touch controls stay as they are.
//
// Only while a level is in play (playing, no pause menu) does it take events;
// otherwise they go on to the menus and the touches as before:
// - mouse: the crosshair follows the pointer; left fires (held: automatic
//   fire), right throws the special weapon, middle calls the special skill;
//   a press on the pause button stays a touch. The system pointer is hidden
//   over a level in play and shown everywhere else.
// - keys (ControlBindings): the aim keys move the crosshair from a third of
//   full speed up to crossing the canvas in a second, within a quarter of a
//   second held; the others press and release the display's buttons; pause.
// - gamepads: the left stick moves the crosshair (radial dead zone, then a
//   power curve for fine aim near the centre), slowed over a creature while
//   aim assist is on; triggers are pressed past half way and released below
//   a third; buttons by the bindings. A hurt player rumbles the pad last used
//   when rumble is on.
// While poisoned the controls turn round, as the pad does: the mouse is
// mirrored through the centre, keys and stick move the other way.
//
// Holds are counted per button: a mouse button and a key holding the trigger
// release it when the last of them lets go. Leaving play releases them all.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/platform/ControlInput.h"
#include "input/ControlBindings.h"
#include "weapons/EquipmentTypes.h"

class Gameboard;

class DesktopControls {
  public:
    struct Tuning {
        float keyFullSpeed = 1.f;     // canvas widths per second
        float keyStartSpeed = 0.35f;  // of full speed, when a key goes down
        float keyRampTime = 0.25f;    // seconds to full speed
        float stickDeadZone = 0.18f;
        float stickExponent = 2.f;
        float stickFullSpeed = 1.2f;  // canvas widths per second, stick all the way
        float assistFactor = 0.4f;    // stick speed over a creature with aim assist
        float triggerPress = 0.5f;
        float triggerRelease = 0.33f;
        float rumbleStrength = 0.6f;
        float rumbleSeconds = 0.25f;
    };
    // The board a level is played on, or null (the running screen's by default).
    using BoardFinder = std::function<Gameboard*()>;

    // Takes ControlInput's game hook until destroyed (then puts the previous one back).
    explicit DesktopControls(BoardFinder finder = {});
    ~DesktopControls();
    DesktopControls(const DesktopControls&) = delete;
    DesktopControls& operator=(const DesktopControls&) = delete;

    // One frame: the crosshair moved by keys and stick, the pointer shown or
    // hidden, the rumble of a hurt.
    void update(float dt);
    bool handle(const engine::ControlEvent& event);

    // Bindings are read from the store at creation and again at the start of a
    // level when the stored text changed.
    void setBindings(const ControlBindings& bindings) { bindings_ = bindings; }
    const ControlBindings& bindings() const { return bindings_; }
    Tuning& tuning() { return tuning_; }

    // The crosshair's speed from a stick deflection (0..1), in canvas widths
    // per second, before aim assist.
    float stickSpeed(float deflection) const;
    // The board when a level is in play (playing, no pause menu).
    Gameboard* boardInPlay() const;

  private:
    enum class Source { Mouse, Key, Pad };
    void press(Gameboard* board, ActionButtonType button);
    void release(ActionButtonType button);
    void releaseAll();
    void moveTo(Gameboard* board, engine::Vec2 point);
    bool handleMouse(Gameboard* board, const engine::ControlEvent& event);
    bool handleAction(Gameboard* board, ControlAction action, bool down, bool repeat);
    bool handleTrigger(Gameboard* board, const engine::ControlEvent& event);
    void showPointer(bool visible);

    BoardFinder finder_;
    engine::ControlInput::Hook previousHook_;
    ControlBindings bindings_;
    std::string bindingsText_;  // the store text bindings_ came from
    Tuning tuning_;

    // Holds per display button, and the board that got the press.
    std::array<int, 3> holds_{};
    Gameboard* heldBoard_ = nullptr;
    // Aim directions held on keys and pad buttons, and for how long.
    std::array<int, 4> aimHeld_{};  // up, down, left, right
    float aimHeldTime_ = 0.f;
    engine::Vec2 stick_;
    std::array<bool, 2> triggerDown_{};  // left, right
    int lastPad_ = -1;
    bool pointerShown_ = true;
    const Gameboard* hurtBoard_ = nullptr;
    int lastHealth_ = -1;
};
