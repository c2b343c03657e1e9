// MenuWithSpritesAndLabels: captions that follow the press (see MenuWithSpritesAndLabels.h).
#include "widgets/MenuWithSpritesAndLabels.h"

#include "engine/base/Create.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/TouchDispatcher.h"
#include "widgets/MenuItemSpriteLabel.h"

using engine::MenuItem;
using engine::RefPtr;
using engine::Touch;

// Runs a menu in which the pressed look, picture and caption together, follows the finger from
// button to button. A touch starts with the base class choosing selectedItem_; trackedItem_ then
// holds whichever button is under the finger, and both are cleared together when the touch ends or
// is cancelled. Keyboard focus goes through the same showPressed and showNormal pair, so it looks
// the same as a touch.
MenuWithSpritesAndLabels* MenuWithSpritesAndLabels::create(std::initializer_list<MenuItem*> items) {
    return createWithArray(std::vector<MenuItem*>(items));
}

MenuWithSpritesAndLabels* MenuWithSpritesAndLabels::createWithItem(MenuItem* item) {
    return createWithArray(item ? std::vector<MenuItem*>{item} : std::vector<MenuItem*>{});
}

MenuWithSpritesAndLabels* MenuWithSpritesAndLabels::createWithArray(const std::vector<MenuItem*>& items) {
    MenuWithSpritesAndLabels* menu = engine::createAutoreleased<MenuWithSpritesAndLabels>();
    if (menu && !menu->initWithArray(items)) return nullptr;
    return menu;
}

void MenuWithSpritesAndLabels::registerWithTouchDispatcher() {
    // modal_ is read only here, so changing it after registration does not alter the priority or
    // swallowing already in force.
    if (modal_)
        engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kHandlerPriority,
                                                                                   true);
    else
        engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority,
                                                                                   false);
}

void MenuWithSpritesAndLabels::showNormal(MenuItem* item) {
    if (!item) return;
    // Items of other types have no caption to recolour and only change picture.
    if (auto* labelled = dynamic_cast<MenuItemSpriteLabel*>(item)) labelled->showNormalState();
    item->unselected();
}

void MenuWithSpritesAndLabels::showPressed(MenuItem* item) {
    if (!item) return;
    item->selected();
    if (auto* labelled = dynamic_cast<MenuItemSpriteLabel*>(item)) labelled->showPressedState();
}

void MenuWithSpritesAndLabels::showFocus(MenuItem* item, bool focused) {
    if (focused) {
        showPressed(item);
    } else {
        showNormal(item);
    }
}

bool MenuWithSpritesAndLabels::onTouchBegan(Touch* touch) {
    // Only a press this menu takes turns a caption red: a hidden or disabled
    // menu leaves its captions alone.
    if (!Menu::onTouchBegan(touch)) return false;
    trackedItem_ = selectedItem_;
    showPressed(trackedItem_.get());
    return true;
}

void MenuWithSpritesAndLabels::onTouchMoved(Touch* touch) {
    if (state_ != State::TrackingTouch) return;
    MenuItem* current = itemForTouch(touch);
    // Nothing changes while the finger stays on one button. Sliding onto empty space gives null:
    // the old button returns to normal and no other is pressed until the finger reaches one.
    if (current == trackedItem_.get()) return;
    showNormal(trackedItem_.get());
    trackedItem_ = current;
    showPressed(current);
}

void MenuWithSpritesAndLabels::onTouchEnded(Touch* touch) {
    if (state_ != State::TrackingTouch) return;
    RefPtr<engine::Menu> keep(this);  // the call-back may take the menu away
    RefPtr<MenuItem> under = itemForTouch(touch);
    RefPtr<MenuItem> pressedFirst = selectedItem_;
    RefPtr<MenuItem> tracked = trackedItem_;
    // finishTouch() empties both item fields, so they are copied above first. It runs before
    // activate() so that the callback sees a menu with no touch in progress.
    finishTouch();
    if (under) {
        under->activate();
        showNormal(under.get());
    }
    // Whatever else showed pressed during this touch looks normal again.
    if (pressedFirst != under) showNormal(pressedFirst.get());
    // Press A, slide to B and lift on B: B is activated and reset above, A is reset by the
    // previous line, and this one is skipped because tracked equals under.
    if (tracked != under && tracked != pressedFirst) showNormal(tracked.get());
}

void MenuWithSpritesAndLabels::onTouchCancelled(Touch*) {
    if (state_ != State::TrackingTouch) return;
    RefPtr<MenuItem> pressedFirst = selectedItem_;
    RefPtr<MenuItem> tracked = trackedItem_;
    // A cancelled touch activates nothing; it only restores the looks, from copies taken before
    // the fields are cleared.
    finishTouch();
    showNormal(pressedFirst.get());
    if (tracked != pressedFirst) showNormal(tracked.get());
}

void MenuWithSpritesAndLabels::finishTouch() {
    state_ = State::Waiting;
    selectedItem_ = nullptr;
    trackedItem_ = nullptr;
}
