// KeyBindingsScreen: the bindings of the keyboard (every action) or of the
// gamepad (its buttons for fire, the special weapon, the special skill and
// pause; the stick and the d-pad aim), one row per action: its name, then its
// two slots. Pressing a slot's button waits for the next key, or pad button
// or trigger: it is bound and saved at once. Escape (and on the pad B or
// Back) gives up, Backspace or Delete empties the slot. A key or button that
// another action (or slot) already holds is refused with a line naming that
// action, and so are the window's, the menus' and the system's own.
// "Defaults" puts every binding of the screen's device back. The back button
// and the back key return to the options.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/ScreenGraph.h"
#include "engine/platform/ControlInput.h"
#include "engine/scene/Layer.h"
#include "input/ControlBindings.h"

namespace engine {
class Label;
class Menu;
class Scene;
}  // namespace engine
class MenuItemSpriteLabel;

class KeyBindingsScreen : public engine::Layer {
  public:
    static constexpr float kEdgeMargin = 30.f;
    static constexpr float kRowStep = 62.f;
    static constexpr float kRowsTop = 190.f;  // the keyboard's first row, above the canvas centre
    static constexpr float kSlotGap = 10.f;
    static constexpr float kNameGap = 24.f;  // between an action's name and its first key

    static KeyBindingsScreen* create(InputDevice device = InputDevice::Key);
    static engine::Scene* scene(InputDevice device = InputDevice::Key);
    // The actions the screen lists for a device, top row first.
    static std::vector<ControlAction> actionsOf(InputDevice device);
    // How a bound name is shown: a key by its name, a pad control by the
    // name printed on pads ("RT", "LB", "A").
    static std::string displayName(InputDevice device, const std::string& name);
    ~KeyBindingsScreen() override;

    using engine::Layer::init;  // the base's own, not hidden by this one
    bool init(InputDevice device);
    void onExit() override;
    void keyBackClicked() override;

    // Waits for the key of one slot (what its button does).
    void beginCapture(ControlAction action, int slot);
    bool isCapturing() const { return capturing_; }
    // What a key, or a pad button or trigger, pressed while capturing does
    // (the hook's work; tests call them).
    bool keyPressed(const std::string& name);
    bool padPressed(const std::string& name);
    InputDevice device() const { return device_; }
    void restoreDefaults();

    engine::Menu* backMenu() const { return backMenu_; }
    engine::Menu* bindingsMenu() const { return bindingsMenu_; }
    // Null for an action the screen does not list.
    MenuItemSpriteLabel* slotButton(ControlAction action, int slot) const;
    MenuItemSpriteLabel* defaultsButton() const { return defaults_; }
    engine::Label* nameLabel(ControlAction action) const;
    engine::Label* messageLabel() const { return message_; }
    const ControlBindings& bindings() const { return bindings_; }

  private:
    void showMenu();
    bool handleCaptured(const engine::ControlEvent& event);
    void bindCaptured(const std::string& name);
    void cancelCapture();
    void refresh();
    void endCapture();
    void say(const std::string& line);
    void leaveFor(ScreenId target);

    InputDevice device_ = InputDevice::Key;
    ControlBindings bindings_;
    engine::Menu* backMenu_ = nullptr;  // children
    engine::Menu* bindingsMenu_ = nullptr;
    std::array<std::array<MenuItemSpriteLabel*, ControlBindings::kSlots>, kControlActionCount> slots_{};
    std::array<engine::Label*, kControlActionCount> names_{};
    MenuItemSpriteLabel* defaults_ = nullptr;
    engine::Label* message_ = nullptr;
    bool capturing_ = false;
    ControlAction captureAction_ = ControlAction::Fire;
    int captureSlot_ = 0;
    engine::ControlInput::Hook previousHook_;
    bool left_ = false;
};
