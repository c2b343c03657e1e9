// Deformed: a glider that, the first time it is killed, splits into two
// half-size creatures at full health, each doing half the damage; each half
// then dies normally.
#pragma once

#include "monsters/GlidingMonster.h"

class Deformed : public GlidingMonster {
  public:
    // Just off the left edge; null (after a log line) on missing content.
    static Deformed* createInGameboard(MonsterHost* board, LevelData* levelData);
    using GlidingMonster::init;  // the base's own, not hidden by this one
    bool init(MonsterHost* board, LevelData* levelData);

    // Splits while it has splits left, else the standard death.
    void kill() override;

    int getSplitsLeft() const { return splitsLeft_; }
    // The creature the last split made. An explosion that reaches every
    // creature reads it right after the hit that split this one (to freeze
    // the twin too) and clears it.
    Deformed* getTwin() const { return twin_.get(); }
    void clearTwin() { twin_ = nullptr; }

  private:
    void split();

    int splitsLeft_ = 0;
    // Retained, so a link read after the twin left the board never dangles.
    engine::RefPtr<Deformed> twin_;
};
