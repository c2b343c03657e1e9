// LevelData: one level as its file "lvl_<stage>_<level>.plist" describes it:
// the walking band, the spawn pauses, music, sentences, rules (darkness,
// blood, boss schedule, rune, poison, survival timer), the prize, the monster
// lists and the level's factors on health, damage and size. Loading a level
// also puts its background and scenery items on the board.
//
// A file that cannot be played (missing, a required key absent or of the
// wrong kind, sentences in neither the player's language nor English, numbers
// that would make a draw impossible or overflow, a creature kind that does not
// exist in the random list) is refused: load returns false with one message
// naming the file and the key, leaves the record and the board untouched, and
// the board leaves for the menus. Faults the level survives are logged and
// kept: sentences missing in the player's language (the English ones are
// shown), a scheduled creature of an unknown kind (the board counts it as
// finished), an item picture missing from its sheet (an empty sprite keeps the
// item's place and footprint).
#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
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

// One scenery item ("items"), as the file gives it (960x640 layout).
struct ItemEntry {
    std::string image;  // sprite-frame name
    int positionX = 0;  // lower-left corner
    int positionY = 0;
    int depth = 0;      // footprint height above positionY kept clear of creatures
    float scale = 1.f;  // negative mirrors left to right
};

// The record's values, apart from the reference-counted object, so that a
// file is read aside and taken whole or not at all.
struct LevelRecord {
    bool isTimed() const { return timerModeTime > -1.f; }
    // The file gave equal lower and upper positions: creatures walk in one line.
    bool isSingleLine() const { return lowerPosition + 1 == upperPosition; }

    // Whether the rune's hop draw, r mod trunc(upper - lower - height), has
    // at least one height to choose from.
    bool bandHoldsRune(float runeHeight) const;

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

    // The scenery, placed by placeScenery.
    std::string backgroundImage;   // base name: sheet "%s.plist", frame "%s.png"
    std::string itemsSpriteSheet;  // base name: sheet "%s.plist"
    std::vector<ItemEntry> itemEntries;
};

class LevelData : public engine::Ref, public LevelRecord {
  public:
    static constexpr int kStages = 4;
    static constexpr int kLevelsPerStage = 20;
    static constexpr const char* kChrysalisItem = "crisalida.png";
    static constexpr const char* kCrucifixItem = "crucifix.png";
    // Items whose tag is this are the chrysalis (the board puts a live one there).
    static constexpr int kChrysalisTag = -1;
    static constexpr int kBackgroundZOrder = -1000;
    static constexpr const char* kFallbackLanguage = "en";
    // The rune hops inside the walking band; its sheet and frame.
    static constexpr const char* kRuneSheet = "specialWeapons.plist";
    static constexpr const char* kRuneFrame = "rune.png";

    static LevelData* create();
    bool init() { return true; }

    // "lvl_%d_%d.plist".
    static std::string fileName(int stage, int level);

    // Reads the level file; on success adds the background (z -1000) and the
    // items to board (when board is not null) and lists the items in items.
    // language is the player's language code ("en", "es", "ca").
    // On failure: false, *error says why (file and key), nothing added.
    // When error is null the refusal is logged instead.
    bool loadLevel(int stage, int level, engine::Node* board,
                   std::vector<engine::RefPtr<SpriteOrderZ>>& items, const std::string& language,
                   std::string* error);

    // The two halves of loadLevel. readLevel fills the record (scenery
    // entries included) from the file for the current canvas and touches no
    // node; on failure the record keeps its previous contents.
    bool readLevel(int stage, int level, const std::string& language, std::string* error);
    // Adds the background and the items of the record to board (which may be
    // null: the sprites are still built and listed) and replaces items with them.
    void placeScenery(engine::Node* board, std::vector<engine::RefPtr<SpriteOrderZ>>& items);

    // The rune's size in points (its sheet is added to the frame cache), or
    // (0, 0) when the picture is missing.
    static engine::Size runeSize();
};
