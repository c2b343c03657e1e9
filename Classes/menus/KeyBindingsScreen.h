// KeyBindingsScreen: the keyboard's bindings, one row per action (its name,
// then its two keys). Pressing a key's button waits for the next key: that
// key is bound and saved at once; Escape gives up, Backspace or Delete
// empties the slot. A key that another action (or slot) already holds is
// refused with a line naming that action, and so are the window's and the
// menus' own keys. "Defaults" puts every binding back. The back button and
// the back key return to the options.
#pragma once

#include <array>
#include <string>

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
    static constexpr float kSlotGap = 10.f;
    static constexpr float kNameGap = 24.f;  // between an action's name and its first key

    static KeyBindingsScreen* create();
    static engine::Scene* scene();
    ~KeyBindingsScreen() override;

    bool init() override;
    void onExit() override;
    void keyBackClicked() override;

    // Waits for the key of one slot (what its button does).
    void beginCapture(ControlAction action, int slot);
    bool isCapturing() const { return capturing_; }
    // What a key pressed while capturing does (the hook's work; tests call it).
    bool keyPressed(const std::string& name);
    void restoreDefaults();

    engine::Menu* backMenu() const { return backMenu_; }
    engine::Menu* bindingsMenu() const { return bindingsMenu_; }
    MenuItemSpriteLabel* slotButton(ControlAction action, int slot) const;
    MenuItemSpriteLabel* defaultsButton() const { return defaults_; }
    engine::Label* nameLabel(ControlAction action) const;
    engine::Label* messageLabel() const { return message_; }
    const ControlBindings& bindings() const { return bindings_; }

  private:
    void showMenu();
    void refresh();
    void endCapture();
    void say(const std::string& line);
    void leaveFor(ScreenId target);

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
