// AutoPlayer: plays a level the way a person does, through the same calls
// the head-up display makes — the crosshair moves, the buttons are pressed
// and released — so nothing in the board knows it is there. It confirms the
// sentences, picks the creature nearest the right edge, aims at it with a
// reaction time and an error that grows in darkness and under poison, holds
// its fire when an innocent stands near the shot, and calls the special
// weapon and skill when they pay and can reach no innocent. Seeded: the same
// seed on the same level gives the same game.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

class Gameboard;
class Monster;
class SpecialWeapon;

class AutoPlayer {
  public:
    struct AimModel {
        float reaction = 0.25f;   // seconds from picking a target to the shot
        float error = 28.f;       // points, spread of the aim: about 80 % of the shots hit on the open board
        float darkFactor = 1.8f;  // the spread in darkness
        float poisonFactor = 1.5f;   // the spread under poison
        float sentencePause = 0.6f;  // seconds to read a sentence
        float tapInterval = 0.15f;   // seconds between two presses of the shoot button: a thumb's pace
    };

    explicit AutoPlayer(std::uint64_t seed);
    AutoPlayer(std::uint64_t seed, const AimModel& model);
    ~AutoPlayer();

    // One frame of play on the board.
    void step(Gameboard& board, float dt);

    int shotsFired() const { return shots_; }

    // What a balance run measures. Shots are the normal weapon's shots that
    // left it (an automatic weapon's held burst counts each one), hits those
    // that took health off a creature (not an innocent); idle time is time of play
    // with no creature on screen to aim at.
    int weaponShots() const { return weaponShots_; }
    int weaponHits() const { return weaponHits_; }
    float hitRate() const { return weaponShots_ > 0 ? static_cast<float>(weaponHits_) / weaponShots_ : 0.f; }
    float playSeconds() const { return playSeconds_; }
    float idleSeconds() const { return idleSeconds_; }
    // Seconds of play times the creatures in sight (not the innocents): over
    // the kills, how long a creature stays in sight before it falls.
    float creatureSeconds() const { return creatureSeconds_; }

  private:
    std::uint32_t next();
    float uniform();  // [0, 1)
    float gaussian();
    // The creature nearest the player that is clear of innocents by the
    // aim's spread, else the nearest; null when none is in sight.
    Monster* pickTarget(Gameboard& board, float spread) const;
    // Whether a shot at point could take an innocent: one stands within the
    // impact picture's reach of it, plus margin.
    bool innocentInFront(Gameboard& board, engine::Vec2 point, const Monster* target, float margin) const;
    bool strikePays(Gameboard& board, int crowd, bool heavyClose, bool anyInnocent) const;
    // Whether the special weapon thrown at aim could take an innocent.
    bool innocentInBlast(Gameboard& board, engine::Vec2 aim, const SpecialWeapon& special) const;
    void aimAt(Gameboard& board, engine::Vec2 point);
    void useSpecials(Gameboard& board);
    void releaseAll(Gameboard& board);
    // Counts the shots that left the weapon since the last look, and whether
    // the creature aimed at lost health meanwhile.
    void tallyShots(Gameboard& board);
    void watch(Gameboard& board);
    void play(Gameboard& board, float dt);

    AimModel model_;
    std::uint64_t state_;
    float waited_ = 0.f;    // since the current target was picked, or the sentence shown
    float blocked_ = 0.f;   // holding fire on the target for an innocent in the way
    float sinceTap_ = 1.f;  // since the last press of the shoot button
    const Monster* target_ = nullptr;
    engine::Vec2 aim_;
    bool triggerDown_ = false;
    float specialCooldown_ = 0.f;
    int shots_ = 0;

    // Measurements.
    struct Watched {
        engine::RefPtr<Monster> creature;
        int health = 0;
    };
    std::vector<Watched> watched_;  // the creatures when last looked at
    int watchedAmmo_ = -1;          // -1: nothing watched
    int weaponShots_ = 0;
    int weaponHits_ = 0;
    float playSeconds_ = 0.f;
    float idleSeconds_ = 0.f;
    float creatureSeconds_ = 0.f;
};
