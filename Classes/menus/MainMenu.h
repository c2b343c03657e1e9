// MainMenu: the title screen. The backdrop, the play and settings buttons,
// the title logo that drops into the top-right corner, and the menu music,
// which keeps playing across the menu screens that share it. The back key
// ends the application.
#pragma once

#include "app/ScreenGraph.h"
#include "engine/scene/Layer.h"

namespace engine {
class Menu;
class Ref;
class Scene;
}  // namespace engine
class UserSettings;

class MainMenu : public engine::Layer {
  public:
    static constexpr const char* kMusic = "bgm_mainMenu.ogg";
    static constexpr float kLogoDrop = 0.5f;  // seconds for the logo to scale down and fade in

    static MainMenu* create();
    static engine::Scene* scene();

    bool init() override;
    void showBackground();
    void showMenu();
    void showLogo();
    void startAudio();

    // Button call-backs.
    void playGame(engine::Ref* sender);
    void goToSettings(engine::Ref* sender);
    void keyBackClicked() override;

    engine::Menu* playMenu() const { return playMenu_; }
    engine::Menu* settingsMenu() const { return settingsMenu_; }
    engine::Menu* scoresMenu() const { return scoresMenu_; }

    // The first unlocked level without stars, else the last unlocked one.
    struct LevelAddress {
        int stage = 0;
        int level = 0;
    };
    static LevelAddress nextLevelToPlay(const UserSettings& settings);

  private:
    // Clears this screen and replaces it with target's scene; stays when the
    // target is not part of the game yet.
    void leaveFor(ScreenId target, const ScreenArgs& args);

    engine::Menu* playMenu_ = nullptr;      // child
    engine::Menu* settingsMenu_ = nullptr;  // child
    engine::Menu* scoresMenu_ = nullptr;    // child
};
