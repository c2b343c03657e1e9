// CreatureCatalogue: the facts about every creature kind, read from
// "creatures.plist" — the one file that the board, the authors' tool, the art
// generators and the tests all take them from: which level-file numbers name
// the kind, its pictures and animations, how it walks and its figures
// (damage, health, depth band, reward).
//
// There is no process-wide copy: whoever needs the catalogue loads it (it is a
// few hundred lines) and keeps it as long as it needs it. A missing or
// malformed file gives an empty catalogue and one message naming the file and
// the fault; an empty catalogue creates no creature.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "monsters/MonsterType.h"

namespace engine {
class PlistValue;
}

enum class WalkingStyle {
    Step,   // plays the walk once, then jumps right by the step (zombies)
    Glide,  // moves right by the step while the walk plays
    Fold,   // unfolds, moves while the move animation plays, folds
    Idle,   // plays its idle animation in place (chrysalis)
};

// One animation: frame names in order and the delay of each frame.
struct CreatureAnimation {
    std::vector<std::string> frames;
    float delay = 0.f;
    // The delay is multiplied by 960 / canvas width (faster on wider screens).
    bool widthScaled = false;
    // delay + (r mod randomSteps) * randomStep, unless the level has a fixed
    // speed (zombie pace); 0 = no random part.
    int randomSteps = 0;
    float randomStep = 0.f;

    float cycleDuration() const { return delay * static_cast<float>(frames.size()); }
};

// Points moved per walk cycle: base + (r mod random), times width / 960 when
// widthScaled. fixedSpeed / timerLevel, when set (>= 0), replace the drawn
// part on levels with a fixed speed / a survival timer.
struct CreatureStep {
    float base = 0.f;
    int random = 0;
    bool widthScaled = false;
    float fixedSpeed = -1.f;
    float timerLevel = -1.f;
};

struct CreatureKind {
    std::string name;                // catalogue name ("zombie", "mhuman", ...)
    std::string className;           // "Zombie", "Human", ...
    std::vector<MonsterType> types;  // level-file numbers; empty for the chrysalis
    WalkingStyle walking = WalkingStyle::Glide;
    std::string sheet;             // sprite sheet base name ("monsters")
    std::string firstFrame;        // the body's picture at creation
    std::string risingFirstFrame;  // zombies rising from the ground
    std::map<std::string, CreatureAnimation>
        animations;  // "walk", "death", "rise", "unfold", "move", "fold", "idle"
    CreatureStep step;
    int damage = 0;
    int health = 0;
    int depthBand = 0;
    int reward = 0;
    bool human = false;  // an innocent: killing it loses the level
    bool healthBar = true;
    int revives = 0;          // skeleton: deaths it gets up from
    float reviveDelay = 0.f;  // seconds it lies before getting up
    int splits = 0;           // deformed: times it splits instead of dying

    // Null when the kind has no animation of that name.
    const CreatureAnimation* animation(const std::string& name) const;
    // Every frame name the kind uses, first frames included, without repeats.
    std::vector<std::string> allFrames() const;
};

class CreatureCatalogue {
  public:
    static constexpr const char* kFileName = "creatures.plist";

    // Reads kFileName through the file search paths (or the given name).
    // On failure: an empty catalogue and one logged message.
    static CreatureCatalogue loadFile(const std::string& name = kFileName);
    // Parses a read tree; false with the fault (naming the kind and the key)
    // in *error when it is not a valid catalogue, out left empty.
    static bool parse(const engine::PlistValue& root, CreatureCatalogue& out, std::string* error);
    // "zombie{1..8}.png skeletondeath4.png" -> zombie1.png ... zombie8.png, skeletondeath4.png.
    // False (and no output) on a malformed pattern.
    static bool expandFrames(const std::string& pattern, std::vector<std::string>& out);

    bool empty() const { return kinds_.empty(); }
    const std::vector<CreatureKind>& kinds() const { return kinds_; }
    const CreatureKind* byName(const std::string& name) const;
    // Every kind the level-file number names (two figures for humans), in file order.
    std::vector<const CreatureKind*> byType(MonsterType type) const;
    // The first kind of the class ("Chrysalis"), null when there is none.
    const CreatureKind* byClass(const std::string& className) const;

  private:
    std::vector<CreatureKind> kinds_;
};
