// Gameboard: the layer a level is played on. It owns the level record, the
// equipment in use, the live creatures and the scenery, and talks to its
// head-up display both ways: the display reports touches and shakes
// (HeadUpDisplayDelegate), the board writes gauges, labels and effects.
//
// The level's decisions (when to send a creature, which one, the counters and
// when the level ends) live in LevelRules; the board carries them out on the
// scene. Creatures move by themselves through actions and call back through
// MonsterHost when they die or get through. The ending (stars, money,
// unlocking, panels) is in GameboardEnding.cpp, the sentences, status line
// and pause in GameboardDialogs.cpp, shooting in GameboardFire.cpp.
#pragma once

#include <string>
#include <vector>

#include "app/GameboardLifecycle.h"
#include "board/GameboardState.h"
#include "board/LevelRules.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "hud/HeadUpDisplayDelegate.h"
#include "level/LevelData.h"
#include "monsters/CreatureCatalogue.h"
#include "monsters/MonsterHost.h"

namespace engine {
class Label;
class LayerColor;
class Menu;
class Node;
class Scene;
class Sprite;
}  // namespace engine
class HeadUpDisplay;
class Monster;
class SpecialSkill;
class SpecialWeapon;
class SpriteOrderZ;
class Weapon;

class Gameboard : public engine::Layer,
                  public HeadUpDisplayDelegate,
                  public MonsterHost,
                  public GameboardLifecycle {
  public:
    // Shipped content the board loads besides the level's own.
    static constexpr const char* kMonstersSheet = "monsters.plist";
    static constexpr const char* kSpecialWeaponsSheet = "specialWeapons.plist";
    static constexpr const char* kRuneFrame = "rune.png";
    static constexpr int kBackgroundZ = -1000;
    static constexpr int kRuneZ = -999;
    static constexpr int kOverlayZ = 2000;
    static constexpr int kPauseMenuZ = 3000;

    // A new scene holding the board for (stage, level) ((-1, -1): the next
    // endless level) with its display above it; null when the level cannot be
    // played (the reason is logged).
    static engine::Scene* scene(int stage, int level);
    static Gameboard* create(int stage, int level, HeadUpDisplay* hud);

    Gameboard();
    ~Gameboard() override;
    using engine::Layer::init;  // the base's own, not hidden by this one
    virtual bool init(int stage, int level, HeadUpDisplay* hud);

    void update(float dt) override;
    void onEnter() override;
    void keyBackClicked() override;

    void startAudio();
    void startPlaying();
    // Sends one creature: from the schedule entry `scheduledIndex`, or at
    // random when it is negative. Returns the creature (null when its kind
    // made none).
    Monster* showNewMonster(int scheduledIndex);

    // --- HeadUpDisplayDelegate ---
    void crosshairMove(engine::Vec2 point) override;
    void actionButtonPressed(ActionButtonType button) override;
    void actionButtonReleased(ActionButtonType button) override;
    void deviceIsBeingShaken() override;
    void deviceHasStoppedShaking() override;
    void allButtonsReleased() override;
    void pauseGame(engine::Node* sender) override;
    void touchingScreenEnded() override;

    // --- GameboardLifecycle ---
    bool isStatePlaying() const override { return state_ == StatePlaying; }
    void pauseGame(engine::Ref* sender) override;

    // --- MonsterHost ---
    engine::Node* boardNode() override { return this; }
    GameboardState boardState() const override { return state_; }
    LevelData* levelData() const override { return levelData_.get(); }
    const CreatureCatalogue& creatures() const override { return creatures_; }
    const std::vector<engine::RefPtr<SpriteOrderZ>>& items() const override { return items_; }
    engine::Sprite* rune() const override { return rune_; }
    bool monstersFrozen() const override { return monstersFrozen_; }
    void monsterHasBeenKilled(Monster* monster) override;
    void monsterHasLeftScreen(Monster* monster) override;
    void addMonsterToArray(Monster* monster) override;
    void monsterHasSplit(Monster* monster) override;

    // Stops a short-lived effect's actions and takes it out (end call-back of effects).
    void removeNodeFromParent(engine::Node* node);
    // End of a time grenade: every creature moves again.
    void resumeAllMonstersActions();
    void calculateRuneNewPosition();

    // --- sentences, status line, pause (GameboardDialogs.cpp) ---
    void showDialogSentence();
    void nextDialog(engine::Ref* sender);
    void showMonstersLeft();
    void resumeGame(engine::Ref* sender);
    void exitGame(engine::Ref* sender);

    // --- the ending (GameboardEnding.cpp) ---
    void showEndingGame(LevelOutcome outcome);
    void finishedGame(LevelOutcome outcome);
    void showArmoryBackground();
    void retryPlay(engine::Ref* sender);
    void goToNextLevel(engine::Ref* sender);
    void goToStageSelection(engine::Ref* sender);
    void showCongratulations(engine::Ref* sender);
    void showArmory(engine::Ref* sender);
    void goToMainMenu(engine::Ref* sender);

    // --- shooting (GameboardFire.cpp) ---
    void shootNormalWeapon();
    void shootSpecialWeapon();
    void shootSpecialSkill();

    // --- special weapons and skills (GameboardSpecials.cpp) ---
    // Delayed damage (a landing, a burn tick) hurts only while the level is
    // played; every hit walks a snapshot of the creatures living when it
    // starts, so kills, splits and removals during it skip nobody and hit
    // nobody twice. Explosions, fire and strikes hurt with no hit point.
    static constexpr const char* kExplosionFrameFormat = "explosion%d.png";
    static constexpr int kExplosionFrames = 12;
    static constexpr float kExplosionFrameDelay = 0.04f;
    // The projectile has arrived: its explosion, then the damage by type.
    void specialWeaponExploded(engine::Node* projectile);
    // The middle of the body's foot line is within radius + a quarter of its width.
    bool explosionAffectsEnemy(Monster* monster, engine::Vec2 centre, float radius) const;
    // The explosion's picture and light (no damage).
    void showExplosion(const std::vector<std::string>& frameNames, engine::Vec2 centre, float frameDelay,
                       float radius);
    // One second of a napalm area's burn: every living creature it reaches.
    void makePermanentDamage(engine::Node* area);
    // One flame standing on position, burning `seconds`, with its light (no damage).
    void showFireSpotAtPosition(engine::Vec2 position, int seconds);
    void shootMissileFrom(engine::Vec2 start, engine::Vec2 target, float delay);
    // A missile has landed: explosion, its strip's damage, flames for the burning strikes.
    void showBombingExplosion(engine::Node* missile);
    // One second of a burning air strike: every living creature on the board.
    void makePermanentBombingDamage();
    void clearBombingAction();
    engine::Action* getBombingAction() const { return bombingAction_.get(); }

    // --- inspection (tests, tools, the automatic player) ---
    GameboardState getState() const { return state_; }
    int getStage() const { return stage_; }
    int getLevel() const { return level_; }
    bool isEndlessMode() const { return endlessMode_; }
    bool isEndlessHumans() const { return endlessHumans_; }
    const LevelRules& rules() const { return rules_; }
    LevelOutcome getOutcome() const { return outcome_; }
    int getStarsObtained() const { return starsObtained_; }
    HeadUpDisplay* getHud() const { return hud_.get(); }
    const std::vector<engine::RefPtr<Monster>>& getMonsters() const { return monsters_; }
    engine::Vec2 getCrosshairPosition() const { return crosshairPosition_; }
    Weapon* getWeapon() const { return weapon_; }
    SpecialWeapon* getSpecialWeapon() const { return specialWeapon_; }
    SpecialSkill* getSpecialSkill() const { return specialSkill_; }
    engine::Sprite* getShotSprite() const { return shotSprite_; }
    engine::Menu* getPauseMenu() const { return pauseMenu_; }
    engine::LayerColor* getOverlayLayer() const { return overlayLayer_; }
    engine::Label* getAnnouncementLabel() const { return announcementLabel_.get(); }
    engine::Label* getMoneyLabel() const { return moneyLabel_; }
    engine::Menu* getEndMenu() const { return endMenu_; }
    bool isTriggerHeld() const { return triggerHeld_; }
    int getDialogIndex() const { return dialogIndex_; }
    // The status line as last written.
    const std::string& getStatusText() const { return statusText_; }
    // The living creature standing lowest (nearest) whose bounding box holds
    // the point, or null: a quick look for tools, not the shot's pixel test.
    Monster* frontMostCreatureAt(engine::Vec2 point) const;

  private:
    bool loadLevel(int stage, int level);
    void setUpEquipment();
    void setUpShotSprite();
    void setUpEffects();
    void setUpRune();
    void placeChrysalises();
    void removeMonster(Monster* monster);
    void leaveBoard(engine::Scene* next, bool stopMusic);
    std::string moneyText(int earned) const;
    // --- special weapons and skills (GameboardSpecials.cpp) ---
    std::vector<engine::RefPtr<Monster>> livingMonsters() const;
    void hurtEach(const std::vector<engine::RefPtr<Monster>>& targets, int damage);
    void hurtAndFreezeAll();
    bool specialsDamageAllowed() const { return state_ == StatePlaying; }

    int stage_ = 0;
    int level_ = 0;
    bool endlessMode_ = false;
    bool endlessHumans_ = false;
    GameboardState state_ = StateLoading;
    LevelRules rules_;
    CreatureCatalogue creatures_;
    engine::RefPtr<LevelData> levelData_;
    // The display is the board's sibling in the scene; the board keeps it too,
    // because actions may keep the board alive past its scene.
    engine::RefPtr<HeadUpDisplay> hud_;
    std::vector<engine::RefPtr<Monster>> monsters_;
    std::vector<engine::RefPtr<SpriteOrderZ>> items_;

    engine::Vec2 crosshairPosition_;
    bool triggerHeld_ = false;
    float autoFireElapsed_ = 0.f;
    bool monstersFrozen_ = false;
    LevelOutcome outcome_ = LevelOutcomeWon;
    int starsObtained_ = 0;
    bool moneyCredited_ = false;  // the ending's money went to the store
    int dialogIndex_ = 0;
    std::string statusText_;

    // Children of the board or the display (owned by the tree).
    Weapon* weapon_ = nullptr;
    SpecialWeapon* specialWeapon_ = nullptr;
    SpecialSkill* specialSkill_ = nullptr;
    engine::Sprite* shotSprite_ = nullptr;
    engine::Sprite* rune_ = nullptr;
    engine::Vec2 runeTarget_;
    engine::LayerColor* overlayLayer_ = nullptr;
    engine::Menu* pauseMenu_ = nullptr;
    engine::Menu* endMenu_ = nullptr;
    engine::Label* moneyLabel_ = nullptr;
    engine::Sprite* topStone_ = nullptr;
    engine::RefPtr<engine::Label> announcementLabel_;
    engine::RefPtr<engine::Action> bombingAction_;
};
