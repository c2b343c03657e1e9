// MenuWithSpritesAndLabels: a menu whose buttons' captions turn red while
// pressed. A press may slide from one button to another: the button under the
// finger shows pressed, the one left behind returns to normal, and the button
// under the finger when it lifts is the one activated.
//
// It handles touches at priority 0 without swallowing them, so the layers
// under it see the same touches.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/nodes/Menu.h"

class MenuWithSpritesAndLabels : public engine::Menu {
  public:
    static constexpr int kTouchPriority = 0;

    static MenuWithSpritesAndLabels* create(std::initializer_list<engine::MenuItem*> items);
    static MenuWithSpritesAndLabels* createWithItem(engine::MenuItem* item);
    static MenuWithSpritesAndLabels* createWithArray(const std::vector<engine::MenuItem*>& items);

    // A modal menu (the board's sentences, pause and end menus, drawn on the
    // head-up display that claims every touch) is offered touches before the
    // layers under it and keeps the ones that land on its buttons. Set before
    // the menu enters the scene.
    void setModal(bool modal) { modal_ = modal; }
    bool isModal() const { return modal_; }

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

    engine::MenuItem* getTrackedItem() const { return trackedItem_.get(); }
    // Keyboard and gamepad focus looks like a press: pressed picture, red caption.
    void showFocus(engine::MenuItem* item, bool focused) override;

  private:
    static void showNormal(engine::MenuItem* item);   // caption white, normal picture
    static void showPressed(engine::MenuItem* item);  // caption red, pressed picture
    void finishTouch();

    engine::RefPtr<engine::MenuItem> trackedItem_;  // the button under the finger
    bool modal_ = false;
};
