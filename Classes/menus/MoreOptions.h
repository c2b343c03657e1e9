// MoreOptions: the options beyond the settings screen's switches, reached
// from it: the music and sound volumes (0 to 100, each a bar with a step
// down and a step up button; the settings' switches still mute), the window
// (full screen or windowed, as F11 does), the gamepad's aim assist and
// rumble, reduced effects (comfort: faint flashes, a still shake hint) and
// the ways to the keyboard's and the gamepad's bindings. Every change is stored at once; the
// back button and the back key return to the settings screen.
#pragma once

#include "app/ScreenGraph.h"
#include "engine/scene/Layer.h"

namespace engine {
class Menu;
class MenuItem;
class MenuItemToggle;
class Scene;
}  // namespace engine
class VolumeSlider;

class MoreOptions : public engine::Layer {
  public:
    static constexpr float kBarWidth = 420.f;
    static constexpr float kBarHeight = 56.f;
    static constexpr float kBarGap = 12.f;     // between a bar and its step buttons
    static constexpr float kColumnGap = 20.f;  // between the two columns of switches
    static constexpr float kRowGap = 10.f;

    static MoreOptions* create();
    static engine::Scene* scene();

    bool init() override;
    void keyBackClicked() override;

    engine::Menu* backMenu() const { return backMenu_; }
    engine::Menu* optionsMenu() const { return optionsMenu_; }
    VolumeSlider* musicSlider() const { return music_; }
    VolumeSlider* soundsSlider() const { return sounds_; }
    // The step buttons: music down, music up, sounds down, sounds up.
    engine::MenuItem* stepButton(int index) const;
    engine::MenuItemToggle* windowToggle() const { return window_; }
    engine::MenuItemToggle* aimAssistToggle() const { return aimAssist_; }
    engine::MenuItemToggle* rumbleToggle() const { return rumble_; }
    engine::MenuItemToggle* reducedEffectsToggle() const { return reduced_; }
    engine::MenuItem* keyboardButton() const { return keyboard_; }
    engine::MenuItem* gamepadButton() const { return gamepad_; }

  private:
    void showMenu();
    void leaveFor(ScreenId target);

    engine::Menu* backMenu_ = nullptr;  // children
    engine::Menu* optionsMenu_ = nullptr;
    VolumeSlider* music_ = nullptr;
    VolumeSlider* sounds_ = nullptr;
    engine::MenuItem* steps_[4] = {};
    engine::MenuItemToggle* window_ = nullptr;
    engine::MenuItemToggle* aimAssist_ = nullptr;
    engine::MenuItemToggle* rumble_ = nullptr;
    engine::MenuItemToggle* reduced_ = nullptr;
    engine::MenuItem* keyboard_ = nullptr;
    engine::MenuItem* gamepad_ = nullptr;
    bool left_ = false;
};
