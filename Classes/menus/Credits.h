// Credits: who made the game. Two right-aligned labels laid over each other
// line by line: the section titles in yellow, from the text table, and the
// names in white, each falling on the line under its title. The back button
// and the back key return to the settings screen.
#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Label;
class Menu;
class Ref;
class Scene;
}  // namespace engine

class Credits : public engine::Layer {
  public:
    static constexpr float kTextMargin = 20.f;  // the texts from the top-right corner
    // The names, one line under each title of "creditstitles" (which has the
    // same line structure in every language).
    static const char* const kNames;

    static Credits* create();
    static engine::Scene* scene();

    bool init() override;
    void showBackground();
    void showMenu();
    void showText();
    void goBack(engine::Ref* sender);
    void keyBackClicked() override;

    engine::Menu* backMenu() const { return backMenu_; }
    engine::Label* titles() const { return titles_; }
    engine::Label* names() const { return names_; }

  private:
    engine::Menu* backMenu_ = nullptr;  // child
    engine::Label* titles_ = nullptr;   // child
    engine::Label* names_ = nullptr;    // child
    bool left_ = false;
};
