// Tutorial: four pages that explain the head-up display on a still mock-up
// of it, each a picture pointing at one element with a caption; "continue"
// turns the page. It runs before the first level the player starts (normal
// or endless) and opens from the selection screens at any time.
//
// When it ends it records itself as seen, then either starts the level it
// was opened for through the loading screen, or — opened from a menu as
// (-2, -2) — shows the banner again and pops back to that menu. The back key
// skips the remaining pages the same way.
#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Label;
class Menu;
class Node;
class Scene;
class Sprite;
class SpriteBatchNode;
}  // namespace engine

class Tutorial : public engine::Layer {
  public:
    static constexpr int kPages = 4;
    static constexpr float kFirstPageDelay = 0.1f;  // seconds before page 1 shows
    static constexpr const char* kMockupTexture = "hud.pvr.ccz";
    static constexpr int kMockupCapacity = 29;

    // (stage, level): the level to start afterwards, (-1, -1) endless mode,
    // (-2, -2) back to the menu that pushed the tutorial.
    static Tutorial* create(int stage, int level);
    static engine::Scene* scene(int stage, int level);

    using engine::Layer::init;  // the base's own, not hidden by this one
    bool init(int stage, int level);
    void showTutorial1();
    void showTutorial2();
    void showTutorial3();
    void showTutorial4();
    void showNextTutorial(engine::Node* sender);
    void finishTutorial(engine::Node* sender);
    void keyBackClicked() override;

    int stage() const { return stage_; }
    int level() const { return level_; }
    int page() const { return page_; }
    bool openedFromMenu() const { return stage_ == -2 && level_ == -2; }
    engine::SpriteBatchNode* hudMockup() const { return hudMockup_; }
    engine::Sprite* picture() const { return picture_; }
    engine::Label* caption() const { return caption_; }
    engine::Menu* continueMenu() const { return continueMenu_; }

  private:
    void layOutMockup();
    engine::Sprite* addToMockup(const char* frame, engine::Vec2 anchor, engine::Vec2 position, int z);
    void showPage(int page);

    int stage_ = 0;
    int level_ = 0;
    engine::SpriteBatchNode* hudMockup_ = nullptr;  // child
    engine::Sprite* picture_ = nullptr;             // child once page 1 shows
    engine::Label* caption_ = nullptr;              // child once page 1 shows
    engine::Menu* continueMenu_ = nullptr;          // child
    int page_ = 0;
    bool finished_ = false;
};
