// SelectStageTileMenu: the keyboard's and the gamepad's way onto pictures
// that take their touches through the screen itself — the stage strip's
// icons and the level grid's tiles. It holds one invisible item over each
// picture, so the arrows reach the pictures like any button of the screen,
// and it never registers for touches: a finger meets only the screen's own
// rules (drag the strip, tap the centred stage, tap a tile).
//
// The screen is told when a tile gains or loses the focus (to show it) and
// when the focused tile is pressed.
#pragma once

#include <functional>

#include "engine/nodes/Menu.h"

class SelectStageTileMenu : public engine::Menu {
  public:
    using FocusHook = std::function<void(int index, bool focused)>;
    using PressHook = std::function<void(int index)>;

    static SelectStageTileMenu* create(FocusHook onFocus, PressHook onPress);
    using engine::Menu::init;  // the base's own, not hidden by this one
    bool init(FocusHook onFocus, PressHook onPress);

    // An item covering rect (in this menu's space) for tile index; a disabled
    // tile is passed over by the arrows.
    engine::MenuItem* addTile(int index, const engine::Rect& rect, bool enabled);
    // The item of tile index, or null.
    engine::MenuItem* tile(int index) const;

    void registerWithTouchDispatcher() override {}
    void showFocus(engine::MenuItem* item, bool focused) override;

  private:
    FocusHook onFocus_;
    PressHook onPress_;
};
