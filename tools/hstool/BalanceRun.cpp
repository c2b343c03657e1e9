// BalanceRun: plays of the automatic player in this process (see BalanceRun.h).
#include "BalanceRun.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/GameApplication.h"
#include "app/GameOptions.h"
#include "app/ScreenGraph.h"
#include "audio/AudioEngine.h"
#include "audio/AudioOutput.h"
#include "board/Gameboard.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/platform/GLContext.h"
#include "engine/platform/GLView.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"
#include "presentation/ShadersHandler.h"
#include "settings/UserSettings.h"
#include "weapons/EquipmentTypes.h"
#include "weapons/Weapon.h"

namespace fs = std::filesystem;

namespace hstool::balance {

namespace {

// The three tables are indexed by the game's type numbers, with entry 0 standing for an empty
// slot. Their order must follow those numbers: weapon type 4 prints as "SMG" because that name
// stands at index 4.
const char* const kWeaponNames[] = {"none", "rifle",   "shotgun",   "assault rifle",
                                    "SMG",  "minigun", "plasma gun"};
const char* const kSpecialNames[] = {"none",           "grenade",      "missile launcher",
                                     "napalm grenade", "time grenade", "nuclear grenade"};
const char* const kSkillNames[] = {"none", "bombardment", "napalm bomb", "nuclear bomb"};

template <std::size_t N>
const char* nameIn(const char* const (&names)[N], int type) {
    // The sign is tested before the cast, since a negative type would turn into a huge unsigned
    // index. With seven weapon names, types 0 to 6 give a name and 7 or -1 gives "?".
    return type >= 0 && static_cast<std::size_t>(type) < N ? names[type] : "?";
}

// Sound goes nowhere: a balance run plays hundreds of levels.
class SilentOutput : public AudioOutput {
  public:
    void preloadBackgroundMusic(const std::string&) override {}
    // Start, stop and end keep this flag up to date, so callers that ask whether music is playing
    // get a consistent answer without any sound. Pause and resume leave it alone, so a paused
    // track still counts as playing.
    void playBackgroundMusic(const std::string&, bool) override { playing_ = true; }
    void stopBackgroundMusic() override { playing_ = false; }
    void pauseBackgroundMusic() override {}
    void resumeBackgroundMusic() override {}
    bool isBackgroundMusicPlaying() override { return playing_; }
    void preloadEffect(const std::string&) override {}
    void unloadEffect(const std::string&) override {}
    unsigned playEffect(const std::string&) override { return 0; }
    void end() override { playing_ = false; }

  private:
    bool playing_ = false;
};

// Empties what one play leaves in the shared caches, so that the next starts from nothing. The
// pool is drained first, which lets objects waiting for release drop their references before the
// caches themselves are emptied.
void clearCaches() {
    engine::AutoreleasePool::shared().drain();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::BitmapFont::removeAllFonts();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::ShaderCache::getInstance()->purge();
}

// Gives the board on screen, or null while there is no scene or another screen is showing. The
// caller does not own the pointer and should ask again after each frame, because a step can change
// the scene.
Gameboard* runningBoard() {
    ScreenScene* scene = ScreenGraph::running();
    return scene && scene->screenId() == ScreenId::Gameboard ? scene->screenAs<Gameboard>() : nullptr;
}

}  // namespace

// The weapon is always named, while a special or skill of type 0 is left out. Special 3 at upgrade
// 2 with the plain rifle and no skill reads "rifle 0, napalm grenade 2".
std::string Loadout::text() const {
    std::string out = std::string(nameIn(kWeaponNames, weapon)) + " " + std::to_string(weaponUpgrade);
    if (special)
        out += ", " + std::string(nameIn(kSpecialNames, special)) + " " + std::to_string(specialUpgrade);
    if (skill) out += ", " + std::string(nameIn(kSkillNames, skill)) + " " + std::to_string(skillUpgrade);
    return out;
}

// --- the plan ---

std::string Plan::defaultPath() {
    // Starts from the path the compiler saw: tools/hstool/BalanceRun.cpp goes up two parents to
    // tools, then down to levels/loadout.txt. Moving this source file to another depth changes the
    // result.
    return (fs::path(__FILE__).parent_path().parent_path() / "levels" / "loadout.txt").string();
}

// Parses the plan one line at a time and stops at the first bad one. If the file cannot be opened,
// an earlier plan stays as it was; after a malformed line, the entries read before it remain, so a
// false result means the plan should not be used. The error pointer may be null.
bool Plan::read(const std::string& path, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        if (error) *error = path + ": cannot be read";
        return false;
    }
    purchases_.clear();
    owned_.clear();
    carried_.clear();
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) {
        if (error) *error = path + ":" + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        // Counted before comments and empty lines are skipped, so the number in an error message
        // matches the one an editor shows.
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string what;
        words >> what;
        if (what == "buy") {
            // buy weapon|special|skill TYPE UPGRADE NAME...
            std::string slot;
            Purchase p;
            if (!(words >> slot >> p.type >> p.upgrade)) return fail("expected: buy SLOT TYPE UPGRADE NAME");
            if (slot == "weapon")
                p.slot = Slot::Weapon;
            else if (slot == "special")
                p.slot = Slot::SpecialWeapon;
            else if (slot == "skill")
                p.slot = Slot::SpecialSkill;
            else
                return fail("unknown slot '" + slot + "' (weapon, special or skill)");
            if (p.type < 1 || p.upgrade < 0 || p.upgrade > kMaxUpgradeLevel)
                return fail("type or upgrade out of range");
            // The name is the rest of the line, inner spaces included; std::ws drops the gap in
            // front of it. With nothing after the upgrade, the name stays empty and the purchase
            // is still accepted.
            std::getline(words >> std::ws, p.name);
            purchases_.push_back(p);
        } else if (what == "owned") {
            // owned STAGE LEVEL COUNT (zero-based stage and level)
            int stage = 0, level = 0, count = 0;
            if (!(words >> stage >> level >> count)) return fail("expected: owned STAGE LEVEL COUNT");
            // The count is a prefix length of the purchases read so far, so the buy lines must
            // come before the owned lines that rely on them. After three buy lines, a count of 3
            // passes and 4 is refused.
            if (count < 0 || count > static_cast<int>(purchases_.size()))
                return fail("owns " + std::to_string(count) + " of " + std::to_string(purchases_.size()) +
                            " purchases listed above");
            owned_[{stage, level}] = count;
        } else if (what == "carry") {
            // carry STAGE LEVEL SLOT TYPE: of what is owned there, this item in that slot
            int stage = 0, level = 0, type = 0;
            std::string slot;
            if (!(words >> stage >> level >> slot >> type))
                return fail("expected: carry STAGE LEVEL SLOT TYPE");
            Slot s;
            if (slot == "weapon")
                s = Slot::Weapon;
            else if (slot == "special")
                s = Slot::SpecialWeapon;
            else if (slot == "skill")
                s = Slot::SpecialSkill;
            else
                return fail("unknown slot '" + slot + "' (weapon, special or skill)");
            if (type < 1) return fail("type out of range");
            // Ownership is not checked here; loadout() ignores a carried item that the player does
            // not have. A second line for the same level and slot replaces the first.
            carried_[{stage, level}][s] = type;
        } else {
            return fail("unknown line '" + what + "'");
        }
    }
    if (owned_.empty()) return fail("no level listed");
    return true;
}

// Returns -1 rather than 0 for an unlisted level, because 0 is a valid answer: the level is listed
// and nothing has been bought yet.
int Plan::ownedAt(int stage, int level) const {
    auto it = owned_.find({stage, level});
    return it == owned_.end() ? -1 : it->second;
}

// Averages over one whole cycle, emptying the magazine and then reloading, so a fast weapon with a
// long reload is not overrated. An automatic with 10 rounds of damage 5, 0.1 s between shots and a
// 1 s reload takes 2 s per cycle and scores 50 / 2 = 25.
float weaponDamagePerSecond(int type, int upgrade) {
    engine::RefPtr<Weapon> w(Weapon::createWithType(static_cast<WeaponType>(type), upgrade));
    // A weapon that cannot be created or holds no rounds scores 0, so it never wins the strict
    // comparison in loadout().
    if (!w || w->getMagazine() < 1) return 0.f;
    const float shotTime = w->isAutomatic() ? w->getAutoFireInterval() : 2.f / 60.f;
    const float load = static_cast<float>(w->getMagazine());
    const float seconds = load * shotTime + w->getReloadTime();
    return seconds > 0.f ? load * static_cast<float>(w->getDamage()) / seconds : 0.f;
}

// Works in three passes: gather the best upgrade of each owned item, choose defaults from them,
// then let the plan's carry lines override those. Leaving out one purchase lets a caller compare
// the equipment with and without it.
Loadout Plan::loadout(int owned, int without, int stage, int level) const {
    // The highest upgrade owned of each item; the latest special and skill.
    // Every player owns the rifle.
    std::map<std::pair<Slot, int>, int> best{{{Slot::Weapon, WeaponTypeRifle}, 0}};
    int special = 0, skill = 0;
    const int n = std::min<int>(owned, static_cast<int>(purchases_.size()));
    for (int i = 0; i < n; ++i) {
        if (i == without) continue;
        const Purchase& p = purchases_[static_cast<std::size_t>(i)];
        // An upgrade needs the item itself.
        const bool hasItem = p.upgrade == 0 || best.count({p.slot, p.type});
        // Leaving out an item therefore also drops its later upgrades: if purchase 2 is the SMG
        // and purchase 3 its upgrade 1, then leaving out 2 skips 3 as well. Rifle upgrades always
        // pass, because the rifle is in the map from the start.
        if (!hasItem) continue;
        int& up = best[{p.slot, p.type}];
        up = std::max(up, p.upgrade);
        // Upgrades count as purchases here too. After grenade, missile launcher and then a grenade
        // upgrade, the grenade is the one carried.
        if (p.slot == Slot::SpecialWeapon) special = p.type;
        if (p.slot == Slot::SpecialSkill) skill = p.type;
    }
    Loadout l;
    l.weaponUpgrade = best[{Slot::Weapon, WeaponTypeRifle}];
    float bestDps = weaponDamagePerSecond(WeaponTypeRifle, l.weaponUpgrade);
    for (const auto& [key, up] : best) {
        if (key.first != Slot::Weapon) continue;
        const float dps = weaponDamagePerSecond(key.second, up);
        // Strictly greater, so the rifle keeps its place on a tie, and between other equal weapons
        // the lower type wins, as the map is sorted by type.
        if (dps > bestDps) {
            bestDps = dps;
            l.weapon = key.second;
            l.weaponUpgrade = up;
        }
    }
    // What the plan carries on this level, where it is owned.
    if (auto it = carried_.find({stage, level}); it != carried_.end()) {
        for (const auto& [slot, type] : it->second) {
            // The lookup uses the map built above, so an item excluded through `without` counts as
            // not owned and the default choice stands. This local name hides the parameter
            // `owned`.
            auto owned = best.find({slot, type});
            if (owned == best.end()) continue;
            if (slot == Slot::Weapon) {
                l.weapon = type;
                l.weaponUpgrade = owned->second;
            } else if (slot == Slot::SpecialWeapon) {
                special = type;
            } else {
                skill = type;
            }
        }
    }
    if (special) {
        l.special = special;
        l.specialUpgrade = best[{Slot::SpecialWeapon, special}];
    }
    if (skill) {
        l.skill = skill;
        l.skillUpgrade = best[{Slot::SpecialSkill, skill}];
    }
    return l;
}

// --- plays ---

struct Session::State {
    // The context lives here so that it outlasts the body of ~Session(), where the caches are
    // emptied; the members are destroyed after that body has run.
    std::unique_ptr<engine::GLContext> context;
    std::string storeDir;
    SilentOutput audio;
};

// Failures are kept in fault_ instead of thrown, and each one ends the setup early. Callers should
// look at fault() before playing; play() returns an empty result while a fault is set.
Session::Session(PlaySetup setup) : setup_(std::move(setup)), state_(std::make_unique<State>()) {
    std::error_code ec;
    if (setup_.resources.empty() || !fs::is_directory(setup_.resources, ec)) {
        fault_ = "resource folder '" + setup_.resources + "' does not exist";
        return;
    }
    if (!setup_.levels.empty() && !fs::is_directory(setup_.levels, ec)) {
        fault_ = "level folder '" + setup_.levels + "' does not exist";
        return;
    }
    // The final 0 keeps a value that the caller's environment already has.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::GLContext::Options o;
    o.title = "balance";
    o.width = 960;
    o.height = 640;
    o.hidden = true;
    o.videoDriver = "offscreen";
    state_->context = engine::GLContext::create(o);
    if (!state_->context) {
        fault_ = "no OpenGL ES 2.0 context on the offscreen video driver";
        return;
    }
    state_->context->makeCurrent();
    std::string pattern = (fs::temp_directory_path() / "hs-balance-XXXXXX").string();
    // mkdtemp replaces the X characters in the string itself, which is why a writable std::string
    // is passed. storeDir is filled in only on success, so the destructor has no folder to remove
    // after a failure.
    if (!mkdtemp(pattern.data())) {
        fault_ = "no temporary folder for the settings store";
        return;
    }
    state_->storeDir = pattern;
}

Session::~Session() {
    // The director is reset before the caches are cleared, and the store is closed before its
    // folder is deleted. The audio engine is reset while the silent output it points to still
    // exists.
    engine::Director::resetForTests();
    clearCaches();
    ScreenGraph::resetForTests();
    AudioEngine::resetForTests();
    UserSettings::resetForTests();
    engine::KeyValueStore::getInstance()->close();
    if (state_ && !state_->storeDir.empty()) {
        std::error_code ec;
        fs::remove_all(state_->storeDir, ec);
    }
}

Play Session::play(int stage, int level, std::uint64_t seed, const Loadout& loadout, int endless) {
    Play out;
    // A fault is sticky: once one play sets it, later calls return the default result, which reads
    // as an unfinished death with zero figures.
    if (!fault_.empty()) return out;

    // A fresh store and a clean engine for every play.
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    // Closing comes before removing the file, so the old database is not deleted while in use.
    // Progress from an earlier play would otherwise carry over and change the result.
    store->close();
    std::error_code ec;
    fs::remove(fs::path(state_->storeDir) / "settings.db", ec);
    if (!store->open(state_->storeDir + "/settings.db")) {
        fault_ = "the settings store could not be opened in " + state_->storeDir;
        return out;
    }
    UserSettings::resetForTests();
    AudioEngine::resetForTests();
    AudioEngine::sharedInstance()->setOutput(&state_->audio);
    engine::Director::resetForTests();
    engine::GLView::resetForTests();
    clearCaches();
    ShadersHandler::resetForTests();
    ScreenGraph::resetForTests();
    engine::FileUtils::getInstance()->setResourceRoot(fs::absolute(setup_.resources, ec).string());

    UserSettings* settings = UserSettings::sharedInstance();
    settings->setNewWeaponOrUpgradeObtained(loadout.weapon, loadout.weaponUpgrade);
    settings->setDefaultWeapon(loadout.weapon);
    settings->setDefaultWeaponUpgrade(loadout.weaponUpgrade);
    // Type 0 means an empty slot, so nothing is recorded as obtained, yet the defaults are still
    // set to 0 below.
    if (loadout.special)
        settings->setNewSpecialWeaponOrUpgradeObtained(loadout.special, loadout.specialUpgrade);
    settings->setDefaultSpecialWeapon(loadout.special);
    settings->setDefaultSpecialWeaponUpgrade(loadout.specialUpgrade);
    if (loadout.skill) settings->setNewSpecialSkillOrUpgradeObtained(loadout.skill, loadout.skillUpgrade);
    settings->setDefaultSpecialSkill(loadout.skill);
    settings->setDefaultSpecialSkillUpgrade(loadout.skillUpgrade);
    // Endless levels count from 1, so the parameter's default of 0 becomes 1.
    if (stage < 0) settings->setCurrentEndlessMode(std::max(1, endless));

    // Seeded before the application is created, so random draws during launch are covered too. The
    // automatic player gets the same seed below.
    engine::Random::seed(seed);
    engine::GLView::getInstance()->setFrameSize(960.f, 640.f);
    GameApplication app;
    GameOptions options;
    options.startLevel = true;
    options.stage = stage < 0 ? -1 : stage;
    options.level = stage < 0 ? -1 : level;
    app.setOptions(options);
    if (!app.applicationDidFinishLaunching()) {
        fault_ = "the game did not launch";
        return out;
    }
    // The level files under tuning come before the built tree's copies.
    if (!setup_.levels.empty())
        engine::FileUtils::getInstance()->addSearchPath(fs::absolute(setup_.levels, ec).string(), true);

    engine::Director* director = engine::Director::getInstance();
    AutoPlayer player(seed, setup_.aim);
    // A bound in frames, for runs where the play clock does not advance. With the defaults it is
    // about 420 * 60 + 600 = 25800 frames; the extra 600 leave room for loading.
    const int limit = static_cast<int>(setup_.maxSeconds / setup_.frame) + 600;
    Gameboard* board = nullptr;
    for (int f = 0; f < limit; ++f) {
        board = runningBoard();
        if (board) {
            // The finished state alone is not enough: frames go on being stepped until the end
            // menu exists.
            if (board->getState() == StateFinished && board->getEndMenu()) {
                out.finished = true;
                break;
            }
            if (board->getState() == StateCongratulations) {
                out.finished = true;
                break;
            }
            if (player.playSeconds() > setup_.maxSeconds) break;
            // The player acts on the board first, and the director then advances the same frame,
            // so its input takes effect within that step.
            player.step(*board, setup_.frame);
        } else if (f > 120) {
            // After 120 frames, two seconds at the default rate, a screen that is neither the
            // board nor the loading screen means the level did not start. A missing scene just
            // keeps the loop waiting.
            ScreenScene* scene = ScreenGraph::running();
            if (scene && scene->screenId() != ScreenId::Loading) {
                fault_ = "level " + std::to_string(stage + 1) + "-" + std::to_string(level + 1) +
                         " could not be played (see the log)";
                break;
            }
        }
        director->stepFrame(setup_.frame);
    }
    // The last step may have replaced the scene, so the board is read only if it is still the
    // running one. Otherwise the outcome and the figures below keep their defaults.
    if (board && runningBoard() == board) {
        out.outcome = out.finished ? board->getOutcome() : LevelOutcomePlayerDied;
        out.stars = out.finished && out.outcome == LevelOutcomeWon ? board->getStarsObtained() : 0;
        // Money from kills counts even in a lost or timed-out play; the prize is added for a win
        // alone. With 120 earned and a prize of 300, a win gives 420 and a death 120.
        out.money = board->rules().moneyEarned() +
                    (out.finished && out.outcome == LevelOutcomeWon ? board->levelData()->prize : 0);
        out.health = board->rules().lifeFraction();
        out.kills = board->rules().monstersKilled();
    }
    out.seconds = player.playSeconds();
    out.idleSeconds = player.idleSeconds();
    out.creatureSeconds = player.creatureSeconds();
    out.shots = player.weaponShots();
    out.hits = player.weaponHits();
    // Must come after the figures are copied, since resetting the director ends the scene that
    // holds the board.
    engine::Director::resetForTests();
    clearCaches();
    ScreenGraph::resetForTests();
    return out;
}

}  // namespace hstool::balance
