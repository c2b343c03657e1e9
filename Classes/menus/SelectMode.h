// SelectMode: the screen between the main menu and play. The normal mode
// goes on to the stage strip, the endless mode starts a level at once (after
// the tutorial the first time), "get coins" opens the share-for-reward
// pop-up; the Armory and the tutorial open on top of it, and the back button
// or the back key returns to the main menu. The advertising banner is shown
// here.
//
// While the share pop-up is open the screen's four menus take neither
// touches nor keys; the back key still leaves, taking the pop-up along.
#pragma once

#include <functional>

#include "engine/scene/Layer.h"

namespace engine {
class Menu;
class Node;
class Ref;
class Scene;
}  // namespace engine

class SelectMode : public engine::Layer {
  public:
    static constexpr float kModeButtonsGap = 30.f;

    static SelectMode* create();
    static engine::Scene* scene();

    bool init() override;
    void showBackground();
    void showMenu();

    // Mode menu.
    void playNormalMode(engine::Ref* sender);
    void playEndlessMode(engine::Ref* sender);
    void getCoins(engine::Ref* sender);
    // Corner menus; the back key calls goBack.
    void goToEquipment(engine::Ref* sender);
    void showTutorial(engine::Ref* sender);
    void goBack(engine::Ref* sender);
    void keyBackClicked() override;

    // The share pop-up's call-back: it is removed and the menus answer again.
    void popUpClosed(engine::Node* popUp, bool accepted);

    // The share-for-reward pop-up over this screen (the game's own is
    // FacebookPopUpLayer): a node that calls owner.popUpClosed(itself,
    // accepted) when the player leaves it, or null when it cannot be shown.
    // Tests put a stand-in here; null restores the game's own.
    using SharePopUpBuilder = std::function<engine::Node*(SelectMode& owner)>;
    static void setSharePopUpBuilderForTests(SharePopUpBuilder builder);

    engine::Menu* modeMenu() const { return modeMenu_; }
    engine::Menu* backMenu() const { return backMenu_; }
    engine::Menu* armoryMenu() const { return armoryMenu_; }
    engine::Menu* tutorialMenu() const { return tutorialMenu_; }
    engine::Node* sharePopUp() const { return popUp_; }

  private:
    // Switches the four menus' touches and keys off or on.
    void setMenusActive(bool active);
    void forgetChildren();

    engine::Menu* modeMenu_ = nullptr;      // child
    engine::Menu* backMenu_ = nullptr;      // child
    engine::Menu* armoryMenu_ = nullptr;    // child
    engine::Menu* tutorialMenu_ = nullptr;  // child
    engine::Node* popUp_ = nullptr;         // child while open
    bool leaving_ = false;                  // a scene change is on its way
};
