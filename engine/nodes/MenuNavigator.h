// MenuNavigator: keyboard and gamepad control of the menus on screen, for
// players without a mouse or a touch screen.
//
// Contracts:
// - The keys act on the focus group: the front-most (last drawn) Menu of the
//   running scene that is running, enabled, shown (it and every ancestor
//   visible) and has at least one enabled, visible item, together with every
//   other such menu that belongs to the same layer (the nearest Layer above
//   each menu, or the scene). A screen's separate menus thus form one group,
//   while a pop-up, a layer of its own drawn over the screen, wins alone.
// - Without a focus in the group, the first command (a direction or
//   activation) only focuses the first enabled, visible item, in child
//   order, of the group's first menu in drawing order. The same happens when
//   the focused item is no longer usable (removed, hidden, disabled) or
//   another group took the keys.
// - A direction moves the focus to the nearest usable item of any menu of
//   the group that lies in that direction, measured on the items' rectangles
//   in world coordinates: items in line with the focus (overlapping it across
//   the direction) win over ones off to the side. Nothing lies that way: the
//   focus stays.
// - The focused item shows its selected look (Menu::showFocus, by default
//   item->selected()). Activation hides that look, activates the item as a
//   tap would (its call-back, which plays the button's sound) and shows the
//   look again when the item still has the focus afterwards.
// - The focus is dropped (the item unselected) when its menu leaves the scene
//   and when any touch begins; while touches are down the commands do
//   nothing, so a finger and the keys never fight over a menu.
// - handleControl maps host events: arrow keys, the d-pad and the left stick
//   move (the stick one step per push); Return, keypad Enter, Space and the
//   gamepad's A activate (key auto-repeat moves again but never activates
//   again). It returns true when it used the event.
// - The mouse pointer hovering over a usable item of the focus group (the
//   front-most item under it) gives that item the focus, so it shows the
//   same look; hovering never activates anything, and does nothing while
//   touches are down. When the pointer leaves every item, a focus that the
//   pointer gave is dropped; one the keys gave stays. The mouse's buttons
//   still reach menus as touch 0.
// - The navigator reaches the hosts only as ControlInput's fallback hook,
//   which it installs when the first menu enters a scene (installFallback).
#pragma once

#include <map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/runtime/TouchDelegate.h"

namespace engine {

struct ControlEvent;

class MenuNavigator : public TouchDelegate {
  public:
    enum class Direction { Up, Down, Left, Right };

    // Stick positions (0..1) that count as a push and as back at rest.
    static constexpr float kStickPush = 0.5f;
    static constexpr float kStickRest = 0.3f;

    static MenuNavigator* getInstance();
    // Makes handleControl ControlInput's fallback unless one is installed.
    static void installFallback();

    bool handleControl(const ControlEvent& event);
    // True when a menu took the command (even if the focus could not move).
    bool move(Direction direction);
    bool activate();

    // The pointer is at worldPoint (canvas points). True when it is over an item.
    bool hover(Vec2 worldPoint);
    void clearFocus();
    Menu* getFocusedMenu() const { return menu_.get(); }
    MenuItem* getFocusedItem() const { return item_.get(); }
    // True while the focus is one the pointer's hovering gave (already true
    // inside the showFocus that the hover causes).
    bool isFocusFromPointer() const { return focusFromPointer_; }

    // Called by Menu when it leaves the running scene.
    void menuExited(Menu* menu);

    // Registered (never claiming) while an item has the focus.
    bool onTouchBegan(Touch* touch) override;

  private:
    MenuNavigator() = default;

    struct Stick {
        float x = 0.f, y = 0.f;
        bool pushed = false;
    };

    // The focus group, with the focus moved into it when it had none there;
    // empty when no menu can take commands. `fresh` tells that the focus was
    // just set.
    std::vector<Menu*> prepare(bool& fresh);
    void setFocus(Menu* menu, MenuItem* item, bool fromPointer = false);
    bool handleStick(const ControlEvent& event);

    RefPtr<Menu> menu_;
    RefPtr<MenuItem> item_;
    std::map<int, Stick> sticks_;  // by gamepad
    bool focusFromPointer_ = false;
};

}  // namespace engine
