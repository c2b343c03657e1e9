// Settings: the options screen. Toggles for the music, the sound effects,
// left- or right-handed controls and the language (English, Spanish,
// Catalan), each opening on the stored state; a button that erases the
// player's progress after a yes/no question; the credits; and the way back
// to the main menu (also the back key).
//
// Choosing a language rebuilds the whole screen in it. While the question is
// open the options and the back button are off; the back key and the credits
// button still leave, taking the question with them.
#pragma once

#include "app/ScreenGraph.h"
#include "engine/scene/Layer.h"
#include "menus/PopUpLayer.h"

namespace engine {
class Menu;
class MenuItem;
class MenuItemToggle;
class Ref;
class Scene;
}  // namespace engine

class Settings : public engine::Layer {
  public:
    static constexpr float kEdgeMargin = 30.f;  // corner buttons from the canvas edges
    static constexpr float kOptionsGap = 8.f;   // between the option buttons
    static constexpr float kCaptionMargin = 15.f;
    static constexpr int kPopUpZ = 1000;

    static Settings* create();
    static engine::Scene* scene();

    bool init() override;
    void showBackground();
    void showMenu();

    // Toggle selectors: they read the toggle's new index.
    void toggleBGMOnOff(engine::Ref* sender);
    void toggleSoundOnOff(engine::Ref* sender);
    void toggleLeftRightHanded(engine::Ref* sender);
    void changeLanguage(engine::Ref* sender);
    // Opens the erase question.
    void resetData(engine::Ref* sender);
    void popUpClosed(PopUpLayer<Settings>* popUp, bool accepted);
    void showCredits(engine::Ref* sender);
    void goBack(engine::Ref* sender);
    void keyBackClicked() override;

    engine::Menu* backMenu() const { return backMenu_; }
    engine::Menu* optionsMenu() const { return optionsMenu_; }
    engine::Menu* creditsMenu() const { return creditsMenu_; }
    PopUpLayer<Settings>* popUp() const { return popUp_; }
    engine::MenuItemToggle* musicToggle() const { return music_; }
    engine::MenuItemToggle* soundsToggle() const { return sounds_; }
    engine::MenuItemToggle* handToggle() const { return hand_; }
    engine::MenuItemToggle* languageToggle() const { return language_; }
    // Opens the more options screen (volumes, window, gamepad, comfort, keys).
    engine::MenuItem* moreOptionsButton() const { return more_; }

  private:
    void setMenusOn(bool on);
    // Clears this screen and replaces it with target's scene.
    void leaveFor(ScreenId target);

    engine::Menu* backMenu_ = nullptr;     // child
    engine::Menu* optionsMenu_ = nullptr;  // child
    engine::Menu* creditsMenu_ = nullptr;  // child
    engine::MenuItemToggle* music_ = nullptr;
    engine::MenuItemToggle* sounds_ = nullptr;
    engine::MenuItemToggle* hand_ = nullptr;
    engine::MenuItemToggle* language_ = nullptr;
    engine::MenuItem* more_ = nullptr;
    PopUpLayer<Settings>* popUp_ = nullptr;  // child while the question is open
    bool left_ = false;
};
