// Monster: the common base of every creature on the board (the nine monster
// kinds, the humans and the chrysalis). It holds what the board, the weapons
// and the explosions read and write (health, damage to the player, reward,
// the dead, human and rune-protected flags), owns the body sprite and the
// small health bar under it, and gives every kind its shared reactions: the
// bar animation, the blood splash, the white blink, the spawn-height draw,
// the periodic check for the right edge and the rune, and the timed removal.
//
// The Monster object itself is never in the scene; only its body is, as a
// child of the host's board node. The board's live list keeps the object;
// every call-back action on the body retains it until it has run.
//
// Everything that changes the picture (bar, blood, shaders, the periodic
// check, removal) does nothing once the board is in StateEnding, so the last
// scene of a level stays as it was.
//
// Kinds build themselves from the creature catalogue: the figures are the
// catalogue's, multiplied by the level's factors; the behaviour is the kind's.
#pragma once

#include <string>

#include "engine/actions/Animation.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Node.h"
#include "monsters/CreatureCatalogue.h"
#include "presentation/SpriteOrderZ.h"

class LevelData;
class MonsterHost;

class Monster : public engine::Node {
  public:
    static constexpr const char* kHealthBarFrame = "monsterEnergyBar.png";
    static constexpr const char* kHurtShader = "HurtedFilter.fsh";
    static constexpr const char* kRuneShader = "RuneFilter.fsh";
    // kindTag of the Deformed (its level-file number); 0 for every other kind.
    static constexpr int kDeformedTag = 8;
    // Seconds between two checks for the right edge and the rune.
    static constexpr float kCheckInterval = 0.5f;
    // A dead or escaped body lies this long, then fades out.
    static constexpr float kRemovalDelay = 60.f;
    static constexpr float kRemovalFade = 0.2f;
    // Spawn-height draws before the fallback height is taken.
    static constexpr int kSpawnAttempts = 64;

    Monster();
    ~Monster() override;

    // A hit of `damage` points at hitPoint (canvas; (0, 0) = no splash).
    virtual void hurt(int damage, engine::Vec2 hitPoint);
    // Death (some kinds revive or split instead).
    virtual void kill();

    // --- state the board and the weapons read ---
    SpriteOrderZ* getSprite() const { return sprite_.get(); }
    MonsterHost* getGameboard() const { return gameboard_; }
    const CreatureKind* getKind() const { return kind_; }
    bool isDead() const { return dead_; }
    int getDamage() const { return damage_; }
    void setDamage(int damage) { damage_ = damage; }
    int getReward() const { return reward_; }
    int getHealth() const { return health_; }
    int getMaxHealth() const { return maxHealth_; }
    float getStep() const { return step_; }
    int getDepthBand() const { return depthBand_; }
    int getKindTag() const { return kindTag_; }
    bool isBoss() const { return isBoss_; }
    void setBoss(bool boss) { isBoss_ = boss; }
    bool isHuman() const { return isHuman_; }
    bool isRuneProtected() const { return runeProtected_; }
    // Null for creatures without a bar (humans, chrysalis).
    engine::Sprite* getHealthBar() const { return healthBar_.get(); }
    engine::Sprite* getHealthBarBackground() const { return healthBarBackground_.get(); }
    float getHealthBarScale() const { return healthBarScale_; }

    // --- health bar ---
    // Builds both bars under the body (call once, after the body's scale is set).
    void prepareHealthBar();
    // Shrinks the red bar to newHealth / maxHealth; both bars hide 1.2 s after the last hit.
    void showHealthTo(int newHealth);
    void hideHealthBar();

    // --- hit feedback ---
    void showBlood(engine::Vec2 hitPoint);
    void removeBlood(engine::Node* splash);
    void showHurtedShader();
    void setDefaultShader();
    void blinkToWhite();

    // --- periodic check and removal ---
    void startSchedules();
    void checkOffScreen();
    // Lies 60 s, fades 0.2 s, then removeFromScreen2.
    void removeFromScreen();
    void removeFromScreen2();

    // The candidate's x with a drawn foot line in the level's band, clear of
    // every scenery item's footprint. Gives up after kSpawnAttempts draws and
    // takes the lowest clear height, or the band's lowest height when none is.
    static engine::Vec2 getCorrectPosition(Monster* monster, engine::Vec2 candidate, LevelData* levelData,
                                           MonsterHost* board);

  protected:
    // The catalogue kind of a class; null after one log line when missing.
    static const CreatureKind* findKind(MonsterHost* board, const std::string& className);
    // Shared creation: body from firstFrame (anchor (0, 0), scaled by the
    // level), the kind's figures with the level's factors, the step drawn, the
    // bar when the kind has one. False after one log line when the body's
    // frame is missing.
    bool initBody(MonsterHost* board, LevelData* levelData, const CreatureKind& kind,
                  const std::string& firstFrame);
    // The kind's animation of that name, with the zombie pace and the width
    // scaling applied. False after one log line when the kind has no such
    // animation or one of its frames is missing (a walk without frames would
    // never take time).
    bool loadAnimation(const std::string& name, engine::RefPtr<engine::Animation>& out);
    // Just off the left edge: minus the body's unscaled width.
    float offLeftEdgeX() const;
    // Places the body (drawing the height unless told not to), updates its
    // depth and adds it to the board.
    void enterBoard(engine::Vec2 candidate, bool drawHeight);

    // Walking styles shared by the kinds; each runs forever on the body.
    void runStepWalk(engine::Animation* walk);
    void runGlide(engine::Animation* walk);

    // The standard reactions (most kinds' hurt and kill).
    void standardHurt(int damage, engine::Vec2 hitPoint, bool withBlood = true);
    void standardDeath(engine::Animation* death);
    // Innocents (humans, chrysalis): no rune, no bar, any hit that empties health kills.
    void innocentHurt(int damage, engine::Vec2 hitPoint);
    void innocentDeath(engine::Animation* death);

    bool boardEnding() const;
    float canvasWidth() const;

    MonsterHost* gameboard_ = nullptr;    // not owned
    LevelData* levelData_ = nullptr;      // not owned: the board's record
    const CreatureKind* kind_ = nullptr;  // in the board's catalogue
    engine::RefPtr<engine::Sprite> healthBar_;
    engine::RefPtr<engine::Sprite> healthBarBackground_;
    float healthBarScale_ = 0.f;
    engine::RefPtr<SpriteOrderZ> sprite_;
    int kindTag_ = 0;
    bool dead_ = false;
    int damage_ = 0;
    float step_ = 0.f;
    int health_ = 0;
    int maxHealth_ = 0;
    int depthBand_ = 0;
    int reward_ = 0;
    bool isBoss_ = false;
    bool isHuman_ = false;
    bool runeProtected_ = false;
};
