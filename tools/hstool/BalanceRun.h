// BalanceRun: the automatic player plays real levels in this process, on the
// virtual clock and without drawing, with a chosen equipment; what it
// measures per play (outcome, stars, money, idle time, health left, hit rate)
// feeds the balance table of the balance command and its smoke test.
//
// The equipment comes from the economy plan: tools/levels/loadout.txt,
// written by tools/levels/economy.py --loadout, lists the planned purchases
// in order and, per level, how many of them the player owns when it starts.
// The plan may also say, per level, which owned item the player carries in a
// slot ("carry" lines: the weapon that does most against that level's
// creatures, say); where it says nothing, or the item is not owned, the
// player takes the normal weapon of the most damage per second, and the last
// special weapon and air strike bought.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/AutoPlayer.h"
#include "board/LevelRules.h"

namespace hstool::balance {

enum class Slot { Weapon, SpecialWeapon, SpecialSkill };

// One planned purchase: an item or one of its upgrades.
struct Purchase {
    Slot slot = Slot::Weapon;
    int type = 0;     // the game's WeaponType, SpecialWeaponType or SpecialSkillType
    int upgrade = 0;  // 0 = the item itself
    std::string name;
};

struct Loadout {
    int weapon = 1;  // the rifle, which every player owns
    int weaponUpgrade = 0;
    int special = 0;
    int specialUpgrade = 0;
    int skill = 0;
    int skillUpgrade = 0;

    bool operator==(const Loadout& o) const {
        return weapon == o.weapon && weaponUpgrade == o.weaponUpgrade && special == o.special &&
               specialUpgrade == o.specialUpgrade && skill == o.skill && skillUpgrade == o.skillUpgrade;
    }
    std::string text() const;  // "SMG 1, grenade 0, bombardment 0"
};

class Plan {
  public:
    // Reads loadout.txt; false with *error (file and line) on a malformed file.
    bool read(const std::string& path, std::string* error);

    const std::vector<Purchase>& purchases() const { return purchases_; }
    // Purchases owned when level (stage, level) starts; -1 for a level the file does not list.
    int ownedAt(int stage, int level) const;
    // What the player carries with the first `owned` purchases, leaving out
    // purchase `without` (-1: none left out), on level (stage, level) when
    // given: the items the plan carries there come first, if owned.
    Loadout loadout(int owned, int without = -1, int stage = -1, int level = -1) const;

    // The source tree's file.
    static std::string defaultPath();

  private:
    std::vector<Purchase> purchases_;
    std::map<std::pair<int, int>, int> owned_;
    std::map<std::pair<int, int>, std::map<Slot, int>> carried_;  // (stage, level) -> slot -> type
};

// Damage per second of a normal weapon held on one creature (single shots
// take a press and a release, two frames).
float weaponDamagePerSecond(int type, int upgrade);

struct Play {
    LevelOutcome outcome = LevelOutcomePlayerDied;
    bool finished = false;  // false: the time limit ran out first
    int stars = 0;
    int money = 0;  // kills, and the prize of a win
    float seconds = 0.f;
    float idleSeconds = 0.f;
    float creatureSeconds = 0.f;  // creatures in sight, summed over the play
    int kills = 0;
    float health = 0.f;  // fraction left
    int shots = 0;
    int hits = 0;
};

struct PlaySetup {
    std::string resources;  // the built resource tree (pictures, sounds)
    std::string levels;     // where the level files are read first ("" = the tree's)
    AutoPlayer::AimModel aim;
    float maxSeconds = 420.f;  // of play, past which a run counts as lost
    float frame = 1.f / 60.f;
};

// The process-wide state a play needs (a hidden GL ES 2 window, a settings
// store in a temporary folder, silent sound); one at a time.
class Session {
  public:
    explicit Session(PlaySetup setup);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // "" when plays can run, else why not.
    const std::string& fault() const { return fault_; }
    const PlaySetup& setup() const { return setup_; }

    // Plays level (stage, level), or endless level `endless` (from 1) when
    // stage is -1, with the seed and the equipment, from a fresh store.
    Play play(int stage, int level, std::uint64_t seed, const Loadout& loadout, int endless = 0);

  private:
    struct State;
    PlaySetup setup_;
    std::string fault_;
    std::unique_ptr<State> state_;
};

}  // namespace hstool::balance
