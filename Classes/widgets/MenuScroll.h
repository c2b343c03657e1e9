// MenuScroll: a menu for a button inside a vertically scrolling list. A tap
// activates the button; a vertical drag of more than kDragThreshold points
// scrolls the list instead (the button returns to its normal picture and is
// not activated). Horizontal motion alone never counts as a drag.
//
// It handles touches at priority 0 without swallowing them, so the scrolling
// list under it sees the same drag.
//
// The list owns the scrolling, so a keyboard or pad focus landing on the
// button is passed to the list's focus hook, which brings the button into
// view.
#pragma once

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/nodes/Menu.h"

class MenuScroll : public engine::Menu {
  public:
    static constexpr int kTouchPriority = 0;
    static constexpr float kDragThreshold = 20.f;  // points, vertically

    static MenuScroll* create(std::initializer_list<engine::MenuItem*> items);
    static MenuScroll* createWithItem(engine::MenuItem* item);
    static MenuScroll* createWithArray(const std::vector<engine::MenuItem*>& items);

    using FocusHook = std::function<void(engine::MenuItem* item, bool focused)>;
    void setFocusHook(FocusHook hook) { focusHook_ = std::move(hook); }
    void showFocus(engine::MenuItem* item, bool focused) override;

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    bool hasMoved() const { return moved_; }

  private:
    bool moved_ = false;
    engine::Vec2 touchStart_;
    FocusHook focusHook_;
};
