// HeadUpDisplay: the layer over the game board during a level. It owns what
// the player touches and reads while playing (the control pad that steers the
// crosshair, the three action buttons, the pause button, the life and reload
// gauges, the special-weapon counter, the information label) and the screen
// effects a level may switch on (darkness with lights, hurt and explosion
// flashes, poison, blood stains wiped off by shaking). Touches, shakes and the
// pause button reach the board through HeadUpDisplayDelegate only; the board
// is also the one that moves the crosshair on the desktop (mouse aiming).
//
// Contracts:
// - Each control (pad, shoot, special weapon, special skill) is held by at
//   most one touch; a touch takes at most one control, in the order shoot,
//   special weapon, special skill, pad. Every touch is claimed.
// - Reports go to the delegate only when one is set; the pictures change
//   either way.
// - A disabled special button stays disabled for the display's life.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "weapons/EquipmentTypes.h"

namespace engine {
class Action;
class Label;
class Menu;
class MenuItemSprite;
class Node;
class RenderTexture;
class Sprite;
class SpriteBatchNode;
class Touch;
}  // namespace engine

class DarknessOverlay;
class StainLayer;
class HeadUpDisplayDelegate;
class LabelWithContainer;

class HeadUpDisplay : public engine::Layer {
  public:
    // Picture and font names (frames of "hud.plist", the pause button's of "menus.plist").
    static constexpr const char* kSheetPlist = "hud.plist";
    static constexpr const char* kSheetTexture = "hud.pvr.ccz";
    static constexpr const char* kMenusPlist = "menus.plist";
    static constexpr const char* kFont = "dialogsFont.fnt";

    // Depths inside the batch.
    static constexpr int kShakeHintDepth = 501;
    static constexpr int kGaugeFillDepth = 999;
    static constexpr int kControlDepth = 1000;
    static constexpr int kOverlayDepth = 1500;
    // Depths on the layer.
    static constexpr int kDarknessDepth = 5;
    static constexpr int kPoisonDepth = 9;
    // The stains cover the crosshair and lie under the rest of the display.
    static constexpr int kCrosshairDepth = 10;
    static constexpr int kBloodstainDepth = 11;
    static constexpr int kBatchDepth = 12;
    static constexpr int kTopDepth = 13;  // pause button, counter, information label

    static constexpr float kShakeThreshold = 1.2f;        // g on any axis
    static constexpr double kShakeSampleInterval = 0.15;  // seconds
    static constexpr float kCrosshairMoveTime = 0.025f;   // animated crosshair moves
    static constexpr float kHurtFadeTime = 0.15f;
    static constexpr float kDarknessAlpha = 0.9f;
    // The darkness is drawn into a target this many times smaller per axis
    // and stretched over the screen: the lights are soft, so the picture
    // looks the same while the redraw fills a sixteenth of the pixels.
    static constexpr int kDarknessDownscale = 4;
    static constexpr int kWipeStep = 32;  // stain opacity taken by one wiping step

    static HeadUpDisplay* create();

    HeadUpDisplay();
    ~HeadUpDisplay() override;
    bool init() override;

    // --- the board's side ---
    void setDelegate(HeadUpDisplayDelegate* delegate) { delegate_ = delegate; }
    HeadUpDisplayDelegate* getDelegate() const { return delegate_; }
    // Frame work while the level runs: redraws the darkness when there is one.
    void update(float dt) override;
    // Shows or hides the controls, gauges and labels (not the screen effects).
    void setDisplayedElementsVisibility(bool visible);
    // Gauge fills the equipment drives (Weapon/SpecialWeapon::setGauge); the
    // special weapon's fill and counter are null when none is equipped.
    engine::Sprite* getReloadBar() const { return reloadBar_; }
    engine::Sprite* getSpecialWeaponReloadBar() const { return specialWeaponReloadBar_; }
    engine::Label* getSpecialWeaponCountLabel() const { return specialWeaponCountLabel_; }
    LabelWithContainer* getInfoLabel() const { return infoLabel_; }
    // True while no touch holds a control (see the touch handlers).
    bool isAllControlsReleased() const { return allControlsReleased_; }
    // Once on, every touch end reports touchingScreenEnded() and nothing else.
    void setContinueOnTouch(bool on) { continueOnTouch_ = on; }
    bool isContinueOnTouch() const { return continueOnTouch_; }
    void disableSpecialWeapon();
    void disableSpecialSkill();
    bool isSpecialWeaponDisabled() const { return specialWeaponDisabled_; }
    bool isSpecialSkillDisabled() const { return specialSkillDisabled_; }

    // --- crosshair ---
    // Animated: a 0.025 s move replacing any running one; otherwise at once.
    void moveCrosshair(engine::Vec2 point, bool animated);
    engine::Vec2 getCrosshairPosition() const;
    // The pad's absolute mapping of a canvas point onto the screen, clamped,
    // mirrored through the centre while poisoned.
    engine::Vec2 getCrosshairPositionFromLocation(engine::Vec2 location) const;
    engine::Vec2 getCrosshairPositionFromTouch(const engine::Touch* touch) const;
    // A touch at or below a control, within its width, hits it; null misses.
    bool isTouching(const engine::Touch* touch, const engine::Sprite* sprite) const;

    // --- screen effects ---
    // Darkness over the board, lit around the crosshair and by temporary lights.
    void showDarknessLayer();
    bool hasDarkness() const { return darknessLayer_ != nullptr; }
    void showLightInPosition(engine::Vec2 point, float duration, float size, float sizeFactor,
                             float shrinkTime);
    void removeLightFromArray(engine::Node* light);
    // Red flash (player hurt) and white flash fading over duration (explosion).
    void showHurted();
    void showFlashExposion(float duration);
    // Poison picture and mirrored pad for the rest of the level.
    void playerIsPoisoned();
    bool isPoisoned() const { return poisoned_; }
    // Accelerometer on for shake detection (blood stains are wiped by shaking).
    void enableBloodSpotsEffect();
    void showBloodstainInPosition(engine::Vec2 point);
    void addBloodStainToArray(engine::Node* stain);
    // One wiping step: every wipeable stain loses kWipeStep of opacity.
    void removeBloodstains();
    // Horizontal scale of the life and reload fills (1 full, 0 empty).
    void showLifePercentage(float fraction);
    void showWeaponPercentage(float fraction);

    // --- platform input ---
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;
    void didAccelerate(const engine::Acceleration& acceleration) override;
    void registerWithTouchDispatcher() override;
    // Target of the pause button.
    void pauseGame(engine::Node* sender);

    // --- inspection (tests, tools) ---
    engine::SpriteBatchNode* getBatchNode() const { return batchNode_; }
    engine::Sprite* getControlPad() const { return controlPad_; }
    engine::Sprite* getShootButton() const { return shootButton_; }
    engine::Sprite* getSpecialWeaponButton() const { return specialWeaponButton_; }
    engine::Sprite* getSpecialSkillButton() const { return specialSkillButton_; }
    engine::Sprite* getCrosshair() const { return crosshair_; }
    engine::Sprite* getCrosshairLight() const { return crosshairLight_.get(); }
    engine::Sprite* getHurtOverlay() const { return hurtOverlay_; }
    engine::Sprite* getFlashOverlay() const { return flashOverlay_; }
    engine::Sprite* getLifeMask() const { return lifeMask_; }
    engine::Sprite* getLifeBar() const { return lifeBar_; }
    engine::Menu* getPauseButton() const { return pauseButton_; }
    engine::MenuItemSprite* getPauseItem() const { return pauseItem_; }
    engine::Sprite* getNormalWeaponMask() const { return normalWeaponMask_; }
    engine::Sprite* getSpecialWeaponMask() const { return specialWeaponMask_; }
    engine::Sprite* getPoisonOverlay() const { return poisonOverlay_; }
    engine::Sprite* getShakeHint() const { return shakeHint_; }
    engine::RenderTexture* getDarknessLayer() const { return darknessLayer_; }
    DarknessOverlay* getDarknessOverlay() const { return darknessOverlay_; }
    StainLayer* getStainLayer() const { return stainLayer_; }
    std::size_t getLightCount() const { return lights_.size(); }
    std::size_t getBloodstainCount() const { return bloodstains_.size(); }
    bool isShaking() const { return shaking_; }
    int getPadTouchId() const { return padTouchId_; }
    int getShootTouchId() const { return shootTouchId_; }
    int getSpecialWeaponTouchId() const { return specialWeaponTouchId_; }
    int getSpecialSkillTouchId() const { return specialSkillTouchId_; }
    // Redraws of the darkness target so far (it is skipped when nothing moved).
    std::size_t getDarknessRedrawCount() const { return darknessRedraws_; }
    // Downscale of the darkness target; 1 draws it at full resolution (for
    // comparing pictures). Takes effect at showDarknessLayer().
    void setDarknessDownscale(int factor);

  private:
    void layOutTopRow(engine::Size win);
    void layOutControls(engine::Size win, bool leftHanded);
    void createOverlays(engine::Size win);
    engine::Sprite* addToBatch(const char* frame, engine::Vec2 anchor, engine::Vec2 position, int z);
    void takePad(engine::Touch* touch);
    void releaseTouch(engine::Touch* touch);
    void flash(engine::Sprite* overlay, float duration);
    void redrawDarkness();
    bool darknessNeedsRedraw() const;
    void showShakeHint();

    // Children of the layer or of the batch (owned by the tree).
    engine::SpriteBatchNode* batchNode_ = nullptr;
    engine::Sprite* controlPad_ = nullptr;
    engine::Sprite* shootButton_ = nullptr;
    engine::Sprite* specialWeaponButton_ = nullptr;
    engine::Sprite* specialSkillButton_ = nullptr;
    engine::Sprite* crosshair_ = nullptr;
    engine::Sprite* hurtOverlay_ = nullptr;
    engine::Sprite* flashOverlay_ = nullptr;
    engine::Sprite* lifeMask_ = nullptr;
    engine::Sprite* lifeBar_ = nullptr;
    engine::Menu* pauseButton_ = nullptr;
    engine::MenuItemSprite* pauseItem_ = nullptr;
    engine::Sprite* normalWeaponMask_ = nullptr;
    engine::Sprite* specialWeaponMask_ = nullptr;
    engine::Sprite* reloadBar_ = nullptr;
    engine::Sprite* specialWeaponReloadBar_ = nullptr;
    engine::Label* specialWeaponCountLabel_ = nullptr;
    LabelWithContainer* infoLabel_ = nullptr;
    engine::RenderTexture* darknessLayer_ = nullptr;
    DarknessOverlay* darknessOverlay_ = nullptr;  // child of the darkness target
    engine::Sprite* poisonOverlay_ = nullptr;
    engine::Sprite* shakeHint_ = nullptr;
    StainLayer* stainLayer_ = nullptr;

    // Kept by the display: the crosshair light is never in the tree; lights
    // are also children of the layer, stains of the stain layer.
    engine::RefPtr<engine::Sprite> crosshairLight_;
    std::vector<engine::RefPtr<engine::Sprite>> lights_;
    std::vector<engine::RefPtr<engine::Sprite>> bloodstains_;
    engine::RefPtr<engine::Action> shakeHintAction_;

    int padTouchId_ = -1;
    int shootTouchId_ = -1;
    int specialWeaponTouchId_ = -1;
    int specialSkillTouchId_ = -1;
    bool shaking_ = false;
    float shakeThreshold_ = kShakeThreshold;
    bool poisoned_ = false;
    bool specialWeaponDisabled_ = false;
    bool specialSkillDisabled_ = false;
    bool allControlsReleased_ = true;
    bool continueOnTouch_ = false;
    HeadUpDisplayDelegate* delegate_ = nullptr;  // not owned

    // Darkness redraw bookkeeping: what the target last showed.
    int darknessDownscale_ = kDarknessDownscale;
    std::size_t darknessRedraws_ = 0;
    bool darknessDrawn_ = false;
    bool darknessHadLights_ = false;
    engine::Vec2 darknessLitAt_;
    bool darknessLitVisible_ = false;
    std::uint32_t darknessGeneration_ = 0;
};
