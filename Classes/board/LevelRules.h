// LevelRules: the level's bookkeeping and its decisions, without a picture or
// a sound: the spawn timers (random pauses and the boss schedule), the bag
// the random creatures come out of, the counters of creatures sent, killed
// and escaped, the player's health, the survival timer and the end
// conditions. The board steps it every frame of play and carries out what it
// decides (send a creature, rewrite the status line, end the level); tests
// step it directly on the virtual clock.
#pragma once

#include <vector>

#include "level/SpawnTables.h"

enum LevelOutcome : int {
    LevelOutcomeWon = 0,
    LevelOutcomePlayerDied = 1,
    LevelOutcomeHumanKilled = 2,
};

class LevelRules {
  public:
    // What one frame of play asks the board to do, in order.
    struct Decision {
        enum Kind {
            SendRandom,     // draw a creature from the bag (drawFromBag) and send it
            SendScheduled,  // send scheduled entry `index`
            StatusChanged,  // the whole seconds left changed: rewrite the status line
            End,            // the level is over with `outcome`
        };
        Kind kind = SendRandom;
        int index = 0;
        LevelOutcome outcome = LevelOutcomeWon;
    };

    // A level about to be played: its pauses, mode, tables and the player's health.
    void start(const LevelData& level, SpawnTables tables, int playerHealth);

    // One frame of play. Stops at the first End.
    std::vector<Decision> step(float dt);

    // The random kind to send now; counts it as sent (and takes it out of the
    // bag on a normal level). MonsterTypeNone when the bag is empty.
    MonsterType drawFromBag();
    // A scheduled entry was sent; created is false when its kind made no
    // creature, which then counts as finished so the level can still be won.
    void scheduledSent(bool created);

    // A creature walked past the right edge while the level was played.
    void creatureEscaped(bool human, bool boss, int damage);
    // A creature died (in any state).
    void creatureKilled(bool human, bool boss, int reward);
    // A deformed creature split: one more ordinary monster to wait for.
    void creatureSplit();

    // Stars of a won level for the health left: 3 untouched, 2 above three
    // quarters, 1 above half, else 0.
    static int starsFor(int health, int maxHealth);

    // --- what the status line and the ending read ---
    bool bossMode() const { return bossMode_; }
    bool timed() const { return timed_; }
    bool normalBag() const { return !bossMode_ && !timed_; }
    int playerHealth() const { return playerHealth_; }
    int playerMaxHealth() const { return playerMaxHealth_; }
    float lifeFraction() const;
    int monstersKilled() const { return monstersKilled_; }
    int moneyEarned() const { return moneyEarned_; }
    int monstersSpawned() const { return monstersSpawned_; }
    int monstersToSpawn() const { return monstersToSpawn_; }
    int monstersFinished() const { return monstersFinished_; }
    int monstersInBag() const { return tables_.monstersInBag; }
    int bossesTotal() const { return tables_.bossesTotal; }
    int bossesSpawned() const { return bossesSpawned_; }
    int bossesFinished() const { return bossesFinished_; }
    bool humanKilled() const { return humanKilled_; }
    float timeLeft() const { return timeLeft_; }
    int timeLeftShown() const { return timeLeftShown_; }
    float nextSpawnDelay() const { return nextSpawnDelay_; }
    const SpawnTables& tables() const { return tables_; }
    const ScheduledMonster& scheduled(int index) const {
        return tables_.bosses[static_cast<std::size_t>(index)];
    }

  private:
    void runSpawnTimer(float dt, std::vector<Decision>& out);

    SpawnTables tables_;
    bool bossMode_ = false;
    bool timed_ = false;
    int minPause_ = 0;  // ms
    int maxPause_ = 1;  // ms, one past the longest pause
    int playerHealth_ = 0;
    int playerMaxHealth_ = 0;
    int monstersKilled_ = 0;
    int moneyEarned_ = 0;
    int monstersSpawned_ = 0;
    int monstersToSpawn_ = 0;
    int monstersFinished_ = 0;
    int bossesSpawned_ = 0;
    int bossesFinished_ = 0;
    bool humanKilled_ = false;
    float spawnElapsed_ = 0.f;
    float nextSpawnDelay_ = 0.f;  // -1: a new pause is to be drawn; 0 at start sends one at once
    float bossElapsed_ = 0.f;
    float nextBossDelay_ = -1.f;
    int nextBossIndex_ = 0;
    float timeLeft_ = -1.f;
    int timeLeftShown_ = -1;
};
