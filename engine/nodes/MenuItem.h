// MenuItem: a button of a Menu. It has a call-back, an enabled flag and a
// selected (pressed) state; the Menu selects it while a finger is on it and
// activates it when the finger lifts there. Subclasses show the states
// (MenuItemSprite, MenuItemToggle). Anchor (0.5, 0.5) by default.
#pragma once

#include <functional>

#include "engine/scene/Node.h"

namespace engine {

class MenuItem : public Node {
  public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create(Callback callback = nullptr);
    MenuItem();
    bool init() override;
    virtual bool initWithCallback(Callback callback);

    // Runs the call-back with this item as sender, when enabled.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    const Callback& getCallback() const { return callback_; }
    // The item's rectangle in its parent's space (position, anchor and size; no scale).
    Rect rect() const;

  protected:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

}  // namespace engine
