// MenuScroll: tap to press, drag to scroll (see MenuScroll.h).
#include "widgets/MenuScroll.h"

#include <cmath>

#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Touch.h"
#include "engine/runtime/TouchDispatcher.h"

using engine::MenuItem;
using engine::RefPtr;
using engine::Touch;

// Runs a menu that tells a tap from a vertical drag, so its buttons can sit in a scrolling list.
// onTouchBegan records the starting point, onTouchMoved marks the touch as a drag once it strays
// far enough, and onTouchEnded uses that mark to decide whether a button is activated. moved_ and
// touchStart_ belong to one touch and are reset when the next begins.
MenuScroll* MenuScroll::create(std::initializer_list<MenuItem*> items) {
    return createWithArray(std::vector<MenuItem*>(items));
}

MenuScroll* MenuScroll::createWithItem(MenuItem* item) {
    return createWithArray(item ? std::vector<MenuItem*>{item} : std::vector<MenuItem*>{});
}

MenuScroll* MenuScroll::createWithArray(const std::vector<MenuItem*>& items) {
    MenuScroll* menu = engine::createAutoreleased<MenuScroll>();
    if (menu && !menu->initWithArray(items)) return nullptr;
    return menu;
}

void MenuScroll::showFocus(MenuItem* item, bool focused) {
    Menu::showFocus(item, focused);
    // The hook runs after the base class has handled the focus, and is skipped for a null item or
    // when none is set.
    if (item && focusHook_) focusHook_(item, focused);
}

void MenuScroll::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, false);
}

bool MenuScroll::onTouchBegan(Touch* touch) {
    touchStart_ = touch->getLocation();
    moved_ = false;
    return Menu::onTouchBegan(touch);
}

void MenuScroll::onTouchMoved(Touch* touch) {
    if (state_ != State::TrackingTouch) return;
    // Measured from the start of the touch: from y = 100, reaching 120 is still a tap, 121 is a
    // drag. Coming back does not clear moved_.
    if (std::fabs(touchStart_.y - touch->getLocation().y) <= kDragThreshold) return;
    moved_ = true;
    if (MenuItem* under = itemForTouch(touch)) under->unselected();
}

void MenuScroll::onTouchEnded(Touch* touch) {
    if (state_ != State::TrackingTouch) return;
    RefPtr<engine::Menu> keep(this);  // the call-back may take the menu away
    RefPtr<MenuItem> under = itemForTouch(touch);
    RefPtr<MenuItem> pressed = selectedItem_;
    const bool moved = moved_;
    // The touch state is copied and cleared before activate(), so a callback finds the menu
    // already waiting.
    state_ = State::Waiting;
    selectedItem_ = nullptr;
    moved_ = false;

    if (under && under == pressed) {
        if (!moved) under->activate();
        under->unselected();
    } else if (under) {
        // Lifted on another button after a drag: that one counts.
        if (moved) under->activate();
        under->unselected();
    }
    // The button pressed first never stays drawn pressed once the finger is up.
    if (pressed && pressed != under) pressed->unselected();
}
