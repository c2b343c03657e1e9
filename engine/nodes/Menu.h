// Menu: a layer holding menu items that handles their touches.
//
// Contracts:
// - While in the running scene it is a targeted touch handler at priority
//   kHandlerPriority (-128, before ordinary layers at 0) that swallows the
//   touches it claims. Subclasses may register otherwise by overriding
//   registerWithTouchDispatcher().
// - A touch that begins on an enabled, visible item (of a visible, enabled
//   menu whose ancestors are all visible) is claimed and selects the item;
//   other touches are not claimed and go on to the handlers after it.
// - While the finger moves, the item under it is selected and the one it
//   left unselected. Lifting on an item unselects and activates it (its
//   call-back runs); lifting elsewhere activates nothing. A cancelled touch
//   unselects. One touch at a time.
// - The menu covers the canvas and sits at its centre; items are placed
//   relative to that point (alignItems... arrange them around it).
// - Keys and gamepads reach menus through MenuNavigator; showFocus shows or
//   hides the keyboard focus on an item (the selected look by default), and
//   leaving the running scene drops a focus the menu holds.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/nodes/MenuItem.h"
#include "engine/scene/Layer.h"

namespace engine {

class Menu : public Layer {
  public:
    static constexpr int kHandlerPriority = -128;
    static constexpr float kDefaultPadding = 5.f;
    enum class State { Waiting, TrackingTouch };

    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    static Menu* createWithItem(MenuItem* item);

    Menu();
    bool init() override;
    virtual bool initWithArray(const std::vector<MenuItem*>& items);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    State getState() const { return state_; }
    MenuItem* getSelectedItem() const { return selectedItem_.get(); }

    void alignItemsVertically() { alignItemsVerticallyWithPadding(kDefaultPadding); }
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(kDefaultPadding); }
    void alignItemsHorizontallyWithPadding(float padding);

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onEnter() override;
    void onExit() override;

    // The enabled, visible item under the touch (topmost first), or null.
    MenuItem* itemForTouch(Touch* touch) const;

    // Shows or hides the keyboard focus on one of this menu's items.
    virtual void showFocus(MenuItem* item, bool focused);

  protected:
    State state_ = State::Waiting;
    RefPtr<MenuItem> selectedItem_;
    bool enabled_ = true;
};

}  // namespace engine
