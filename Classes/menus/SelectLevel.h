// SelectLevel: the level grid of one stage. The stage's picture, enlarged and
// without colour, lies behind 20 level tiles in 4 rows of 5; an open tile
// shows its number and its best stars, a locked one a padlock. A tap on an
// open tile starts that level through the loading screen (through the
// tutorial the first time); the Armory and the tutorial open on top; back
// returns to the stage strip centred on this stage.
//
// With keys or a gamepad the arrows move across the open tiles and to the
// three buttons above; Enter starts the focused level.
#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

namespace engine {
class Menu;
class Ref;
class Scene;
class Sprite;
class Touch;
}  // namespace engine
class SpriteOrderZ;
class SelectStageTileMenu;

class SelectLevel : public engine::Layer {
  public:
    static constexpr int kColumns = 5;
    static constexpr int kRows = 4;
    static constexpr float kColumnGap = 26.f;
    static constexpr float kRowGap = 15.f;
    static constexpr float kBackdropScale = 1.5f;
    static constexpr const char* kBackdropShader = "MonochromeFilter.fsh";
    static constexpr int kLockedTag = -1;
    static constexpr float kFocusScale = 1.1f;  // the tile holding the keyboard focus

    // stage: 0-3 (a value outside is brought to the nearest stage).
    static SelectLevel* create(int stage);
    static engine::Scene* scene(int stage);

    using engine::Layer::init;  // the base's own, not hidden by this one
    bool init(int stage);
    void startAudio();
    void showBackground();
    void showStageBackground();
    void showMenu();
    void showLevels();

    // The first tile, in level order, whose box holds the touch point (edges
    // included), or null.
    engine::Sprite* getLevelSpriteTouched(engine::Touch* touch) const;
    // Starts a level; a negative level (a locked tile) does nothing.
    void loadGameboard(int stage, int level);

    void goBack(engine::Ref* sender);
    void goToEquipment(engine::Ref* sender);
    void showTutorial(engine::Ref* sender);
    void keyBackClicked() override;

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    int stage() const { return stage_; }
    const std::vector<engine::Sprite*>& levelButtons() const { return levels_; }
    SpriteOrderZ* stageBackdrop() const { return backdrop_; }
    engine::Menu* backMenu() const { return backMenu_; }
    engine::Menu* armoryMenu() const { return armoryMenu_; }
    engine::Menu* tutorialMenu() const { return tutorialMenu_; }
    SelectStageTileMenu* levelKeys() const { return keys_; }

  private:
    void showTileFocus(int index, bool focused);
    void forgetChildren();

    int stage_ = 0;
    std::vector<engine::Sprite*> levels_;  // children, index = level
    std::vector<engine::Vec2> tilePositions_;
    SpriteOrderZ* backdrop_ = nullptr;      // child
    engine::Menu* backMenu_ = nullptr;      // child
    engine::Menu* armoryMenu_ = nullptr;    // child
    engine::Menu* tutorialMenu_ = nullptr;  // child
    SelectStageTileMenu* keys_ = nullptr;   // child
    bool leaving_ = false;
};
