// LevelData: one level as its file "lvl_<stage>_<level>.plist" describes it:
// the walking band, the spawn pauses, music, sentences, rules (darkness,
// blood, boss schedule, rune, poison, survival timer), the prize, the monster
// lists and the level's factors on health, damage and size. Loading a level
// also puts its background and scenery items on the board.
//
// A file that cannot be played (missing, a required key absent or of the
// wrong kind, no sentences in the player's language, numbers that would make
// a draw impossible) is refused: load returns false with one message naming
// the file and the key, and the board leaves for the menus.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "monsters/MonsterType.h"

namespace engine {
class Node;
}
class SpriteOrderZ;

// One entry of the random monster list ("monstersType"): a kind and its count
// (normal levels) or weight (boss and timed levels).
struct MonsterEntry {
    MonsterType type = MonsterTypeNone;
    int count = 0;
};

// One entry of the boss schedule ("bossesType").
struct ScheduledMonster {
    MonsterType type = MonsterTypeNone;
    float positionY = 0.f;  // in the 960x640 layout, shifted like the band when placed
    float delay = 0.f;      // seconds after play begins
};

class LevelData : public engine::Ref {
  public:
    static constexpr int kStages = 4;
    static constexpr int kLevelsPerStage = 20;
    static constexpr const char* kChrysalisItem = "crisalida.png";
    static constexpr const char* kCrucifixItem = "crucifix.png";
    // Items whose tag is this are the chrysalis (the board puts a live one there).
    static constexpr int kChrysalisTag = -1;

    static LevelData* create();

    // "lvl_%d_%d.plist".
    static std::string fileName(int stage, int level);

    // Reads the level file; on success adds the background (z -1000) and the
    // items to board (when board is not null) and lists the items in items.
    // language is the player's language code ("en", "es", "ca").
    // On failure: false, *error says why (file and key), nothing added.
    bool loadLevel(int stage, int level, engine::Node* board,
                   std::vector<engine::RefPtr<SpriteOrderZ>>& items, const std::string& language,
                   std::string* error);

    bool isTimed() const { return timerModeTime > -1.f; }

    int stage = 0;
    int level = 0;
    int lowerPosition = 0;           // lowest foot line, shifted to the canvas
    int upperPosition = 0;           // highest foot line + 1, shifted
    int maxTimeBetweenMonsters = 0;  // ms, stored plus one
    int minTimeBetweenMonsters = 0;  // ms
    int verticalShift = 0;           // (canvas height - 640) / 2, truncated: what the band was shifted by
    std::string backgroundMusic;     // with ".ogg"
    std::vector<std::string> dialogs;
    bool darkLevel = false;
    bool bloodSpots = false;
    bool bossMode = false;
    bool runeMode = false;
    bool crisalida = false;
    bool playerPoisoned = false;
    float timerModeTime = -1.f;
    int prize = 0;
    std::vector<MonsterEntry> monstersType;
    float monstersHealthIncrease = 1.f;
    float monstersDamageIncrease = 1.f;
    float monstersScale = 1.f;
    bool fixedSpeed = false;
    bool hasChrysalisItem = false;
    std::vector<ScheduledMonster> bossesType;
};
