// SelectStage: the stage strip. The four stage icons lie side by side on a
// strip that follows the finger; released, it snaps to the nearest stage with
// an elastic move. A tap on the centred stage opens its level grid when the
// stage is open; locked stages carry a padlock and ignore taps. The Armory and
// the tutorial open on top; back returns to mode selection.
//
// With keys or a gamepad the arrows move along the icons (each one centred as
// it takes the focus) and to the three buttons above; Enter opens the stage.
#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

namespace engine {
class Menu;
class Node;
class Ref;
class Scene;
class Sprite;
class Touch;
}  // namespace engine
class SelectStageTileMenu;

class SelectStage : public engine::Layer {
  public:
    static constexpr float kIconGap = 80.f;      // between neighbouring icons
    static constexpr float kTapSlop = 10.f;      // a move this short still counts as a tap
    static constexpr float kSnapTime = 0.5f;     // seconds of the snap move
    static constexpr float kSnapPeriod = 0.5f;   // of its elastic ease-out
    static constexpr int kOpenTag = 0;           // an icon's tag: open ...
    static constexpr int kLockedTag = -1;        // ... or locked
    static constexpr float kFocusScale = 1.08f;  // the icon holding the keyboard focus

    // stage: the stage centred at first (clamped to the strip).
    static SelectStage* create(int stage);
    static engine::Scene* scene(int stage);

    using engine::Layer::init;  // the base's own, not hidden by this one
    bool init(int stage);
    void startAudio();
    void showBackground();
    void showMenu();
    void loadStages();

    // Centres a stage (clamped), at once or with the snap move.
    void moveLevelsMenuToIndex(int index, bool animated);
    // Opens the stage's level grid when it is open; remembers it as the last played.
    void loadSelectLevel(int index);

    void goBack(engine::Ref* sender);
    void goToEquipment(engine::Ref* sender);
    void showTutorial(engine::Ref* sender);
    void keyBackClicked() override;

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

    int currentIndex() const { return current_; }
    engine::Node* strip() const { return strip_; }
    const std::vector<engine::Sprite*>& icons() const { return icons_; }
    int stripExtent() const { return extent_; }
    int spacingBase() const { return spacing_; }
    engine::Menu* backMenu() const { return backMenu_; }
    engine::Menu* armoryMenu() const { return armoryMenu_; }
    engine::Menu* tutorialMenu() const { return tutorialMenu_; }
    SelectStageTileMenu* stageKeys() const { return keys_; }

  private:
    // The icon under a point of the screen, or -1.
    int iconAt(engine::Vec2 point) const;
    void showIconFocus(int index, bool focused);
    // Snaps the released strip to the stage nearest the centre.
    void snapStrip();
    void forgetChildren();

    engine::Node* strip_ = nullptr;       // child
    std::vector<engine::Sprite*> icons_;  // children of the strip, index = stage
    int spacing_ = 0;
    int extent_ = 0;
    int current_ = 0;
    engine::Vec2 touchStart_;
    engine::Vec2 stripStart_;
    bool tap_ = false;
    int touchId_ = -1;  // the finger being followed, -1 when none
    bool leaving_ = false;

    engine::Menu* backMenu_ = nullptr;      // child
    engine::Menu* armoryMenu_ = nullptr;    // child
    engine::Menu* tutorialMenu_ = nullptr;  // child
    SelectStageTileMenu* keys_ = nullptr;   // child of the strip
};
