// ControlBindings: which keys and gamepad controls play a level on the
// desktop. Each action has up to two keys and up to two gamepad controls,
// named as ControlInput names them (SDL's key names, the game-controller
// button and axis names). No key or pad control belongs to two actions.
//
// Store text (UserSettings' "CONTROL_BINDINGS"): one entry per action,
// "fire=key:Space|key:J|pad:a|pad:righttrigger", entries joined by ";";
// '%', ';', '=' and '|' inside a name are written as %XX. A damaged entry (an
// unknown action or device, an empty or overlong name, too many inputs) gives
// that action its defaults with a log line; bindings that then clash fall
// back to the defaults as a whole, also with a log line. An action the text
// does not mention keeps its defaults.
//
// Mouse buttons are not bound here: left fires, right throws the special
// weapon, middle calls the special skill. Escape, F11 and Return stay the
// window's and the menus' keys, and the pad's B, Back and Guide buttons the
// menus' and the system's: none of them can be bound.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

enum class ControlAction { AimUp, AimDown, AimLeft, AimRight, Fire, SpecialWeapon, SpecialSkill, Pause };
constexpr int kControlActionCount = static_cast<int>(ControlAction::Pause) + 1;

enum class InputDevice { Key, Pad };

class ControlBindings {
  public:
    static constexpr int kSlots = 2;  // per action and device
    static constexpr std::size_t kMaxNameLength = 40;

    // What bind() did.
    enum class BindResult { Bound, InUse, Reserved, Invalid };

    static ControlBindings defaults();
    // Parses store text (see above); problems found are logged.
    static ControlBindings fromText(const std::string& text);
    std::string toText() const;

    // The bindings saved in UserSettings, and saving these there.
    static ControlBindings load();
    void save() const;

    // The stable identifier of an action in the store text ("fire").
    static const char* id(ControlAction action);

    // The names bound to an action on a device, in slot order (empty slots left out).
    std::vector<std::string> names(ControlAction action, InputDevice device) const;
    // The name in a slot; "" when it is empty.
    const std::string& name(ControlAction action, InputDevice device, int slot) const;
    // The action a key or pad control is bound to.
    std::optional<ControlAction> actionFor(InputDevice device, const std::string& name) const;

    // Puts a name into a slot. Refused when another action or slot holds it
    // (InUse, *holder says which action), when it is one of the reserved keys
    // (Reserved) or not a usable name (Invalid). An empty name clears the slot.
    BindResult bind(ControlAction action, InputDevice device, int slot, const std::string& name,
                    ControlAction* holder = nullptr);

    static bool isReservedKey(const std::string& name);
    static bool isReservedPadControl(const std::string& name);
    static bool isReserved(InputDevice device, const std::string& name);

    bool operator==(const ControlBindings& other) const { return slots_ == other.slots_; }

  private:
    using Slots = std::array<std::array<std::string, kSlots>, 2>;  // [device][slot]
    Slots& at(ControlAction action) { return slots_[static_cast<std::size_t>(action)]; }
    const Slots& at(ControlAction action) const { return slots_[static_cast<std::size_t>(action)]; }
    // True when some name is bound twice.
    bool clashes() const;

    std::array<Slots, kControlActionCount> slots_{};
};
