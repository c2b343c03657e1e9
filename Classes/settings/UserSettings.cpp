/*
 * Keeps the player's options, progress, money and owned equipment in memory and writes changes
 * through to the engine's key-value store. The first sharedInstance() call builds the one object,
 * whose constructor loads every value; most setters then store, flush and copy back what the store
 * returns. Level grids and owned equipment stay in text form, cells joined by | and entries
 * written as type@upgrade, and are parsed again at each query. Batch groups several writes under
 * one commit. resetData() rewrites the progress keys with their defaults and reloads them, leaving
 * language, sound, control and window options alone.
 */
#include "settings/UserSettings.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "bridges/PlatformIndependentFunctions.h"
#include "engine/base/Log.h"
#include "engine/io/KeyValueStore.h"
#include "weapons/SpecialSkill.h"
#include "weapons/SpecialWeapon.h"
#include "weapons/Weapon.h"

using engine::KeyValueStore;

namespace {

constexpr const char* kTag = "UserSettings";

// These strings are the names the values are saved under; changing one makes an existing player's
// value read back as its default.
constexpr const char* kLanguage = "LANGUAGE";
constexpr const char* kPlayerHealth = "PLAYER_HEALTH";
constexpr const char* kTotalMonstersKilled = "TOTAL_MONSTERS_KILLED";
constexpr const char* kTotalStarsObtained = "TOTAL_STARS_OBTAINED";
constexpr const char* kTotalLevelsCompleted = "TOTAL_LEVELS_COMPLETED";
constexpr const char* kPlaySounds = "PLAY_SOUNDS";
constexpr const char* kPlayBGM = "PLAY_BGM";
constexpr const char* kLeftHanded = "LEFT_HANDED";
constexpr const char* kIntroShown = "INTRO_SHOWN";
constexpr const char* kTutorialShown = "TUTORIAL_SHOWN";
constexpr const char* kStarsPerLevel = "STARS_PER_LEVEL";
constexpr const char* kMaxStageUnlocked = "MAX_STAGE_UNLOCKED";
constexpr const char* kLastStagePlayed = "LAST_STAGE_PLAYED";
constexpr const char* kLevelsUnlocked = "LEVELS_UNLOCKED";
constexpr const char* kCurrentMoney = "CURRENT_MONEY";
constexpr const char* kTotalMoney = "TOTAL_MONEY";
constexpr const char* kWeaponsObtained = "WEAPONS_OBTAINED";
constexpr const char* kSpecialWeaponsObtained = "SPECIAL_WEAPONS_OBTAINED";
constexpr const char* kSpecialSkillsObtained = "SPECIAL_SKILLS_OBTAINED";
constexpr const char* kDefaultWeapon = "DEFAULT_WEAPON";
constexpr const char* kDefaultSpecialWeapon = "DEFAULT_SPECIAL_WEAPON";
constexpr const char* kDefaultSpecialSkill = "DEFAULT_SPECIAL_SKILL";
constexpr const char* kDefaultWeaponUpgrade = "DEFAULT_WEAPON_UPGRADE";
constexpr const char* kDefaultSpecialWeaponUpgrade = "DEFAULT_SPECIAL_WEAPON_UPGRADE";
constexpr const char* kDefaultSpecialSkillUpgrade = "DEFAULT_SPECIAL_SKILL_UPGRADE";
constexpr const char* kCurrentEndlessMode = "CURRENT_ENDLESS_MODE";
constexpr const char* kEndlessModeStage = "ENDLESS_MODE_STAGE";
constexpr const char* kEndlessModeLevel = "ENDLESS_MODE_LEVEL";
constexpr const char* kFacebookShare = "FACEBOOK_SHARE";
constexpr const char* kControlBindings = "CONTROL_BINDINGS";
constexpr const char* kAimAssist = "AIM_ASSIST";
constexpr const char* kRumble = "RUMBLE";
constexpr const char* kFullscreen = "FULLSCREEN";
constexpr const char* kWindowX = "WINDOW_X";
constexpr const char* kWindowY = "WINDOW_Y";
constexpr const char* kWindowWidth = "WINDOW_WIDTH";
constexpr const char* kWindowHeight = "WINDOW_HEIGHT";
constexpr const char* kMusicVolume = "MUSIC_VOLUME";
constexpr const char* kEffectsVolume = "EFFECTS_VOLUME";
constexpr const char* kReducedEffects = "REDUCED_EFFECTS";

// Defaults of the keys that have them; the reset writes these same values.
constexpr int kDefaultPlayerHealth = 100;
// Only the first cell is written: stage 0, level 0 is open, and gridCell() reads the cells missing
// after it as 0, which means locked.
constexpr const char* kDefaultLevelsUnlocked = "1";
// Type 1 at upgrade 0, the same type as kDefaultWeaponType, so the weapon selected by default is
// also owned.
constexpr const char* kDefaultWeaponsObtained = "1@0";
constexpr int kDefaultWeaponType = 1;
constexpr int kDefaultEndlessMode = 1;
// Kept apart from 0, because 0 is a real index where stages and levels are counted from zero.
constexpr int kNoEndlessDraw = -1;

// Holds the reference made by new; only resetForTests() gives it up.
UserSettings* gInstance = nullptr;

KeyValueStore* store() {
    return KeyValueStore::getInstance();
}

// Accepts the same codes normalisedLanguage() can return. The two lists must grow together, or a
// newly added language would be saved and then refused at the next load.
bool isKnownLanguage(const std::string& code) {
    return code == "en" || code == "es" || code == "ca";
}

std::string normalisedLanguage(const std::string& code) {
    return (code == "es" || code == "ca") ? code : std::string("en");
}

// A cell or list number: leading blanks, an optional sign, then the leading
// digits (0 when there are none). Values beyond int are clamped.
int parseInt(const std::string& text) {
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    // strtoll leaves end at the start of the text when it finds no number: "x" gives 0, while
    // "12x" gives 12.
    if (end == text.c_str()) return 0;
    // strtoll itself stops at the limits of long long, so a number too long even for that type
    // still ends up clamped here.
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

int addClamped(int a, int b) {
    // Added in 64 bits because overflow of a signed int is undefined; INT_MAX plus 5 becomes
    // INT_MAX instead of a negative total.
    std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}

// The loading counterpart of clampedVolume(): it also logs the bad value under its key. The store
// is not corrected here; that happens when the volume is next set.
int volumeFromStore(const char* key, long long value) {
    if (value >= 0 && value <= UserSettings::kMaxVolume) return static_cast<int>(value);
    const int clamped = value < 0 ? 0 : UserSettings::kMaxVolume;
    engine::logWarning(kTag, "%s holds %lld, outside 0..%d; %d is used", key, value, UserSettings::kMaxVolume,
                       clamped);
    return clamped;
}

int clampedVolume(int volume) {
    return volume < 0 ? 0 : volume > UserSettings::kMaxVolume ? UserSettings::kMaxVolume : volume;
}

long timeFromStore(double seconds) {
    // A damaged value must not turn into an undefined conversion.
    if (!std::isfinite(seconds) || seconds >= 9.2e18 || seconds <= -9.2e18) {
        engine::logWarning(kTag, "%s holds an unusable time (%g); treated as never shared", kFacebookShare,
                           seconds);
        // Zero is also the default of this key, so a damaged time and a missing one read alike.
        return 0;
    }
    return static_cast<long>(seconds);  // truncates toward zero
}

void appendPiece(std::string& result, const std::string& piece) {
    // An empty result means nothing has been added yet. That holds because every piece passed in
    // contains an @ and so is never empty itself.
    if (result.empty()) {
        result = piece;
    } else {
        result += "|";
        result += piece;
    }
}

std::string ownedEntry(int type, int upgrade) {
    // Two ints take at most 11 characters each, and with the @ and the terminator that makes 24,
    // so 32 is enough.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d@%d", type, upgrade);
    return buffer;
}

// The well-formed entries of an owned list, in list order.
std::vector<std::pair<int, int>> ownedEntries(const std::string& list) {
    std::vector<std::pair<int, int>> entries;
    for (const std::string& token : UserSettings::split(list, "|")) {
        std::vector<std::string> parts = UserSettings::split(token, "@");
        // Skips anything that is not exactly type@upgrade: "1@0|5|3@2" gives (1, 0) and (3, 2). An
        // empty list splits into one empty token, which is dropped here, so it gives no entries.
        if (parts.size() != 2) continue;
        entries.emplace_back(parseInt(parts[0]), parseInt(parts[1]));
    }
    return entries;
}

// Calls the item's factory for each entry, in list order, every time it is used. The types come
// from saved text and are cast unchecked, so a null from the factory is left out and the result
// can be shorter than the list.
template <class Item, class Type>
std::vector<engine::RefPtr<Item>> buildItems(const std::string& list) {
    std::vector<engine::RefPtr<Item>> items;
    for (const auto& entry : ownedEntries(list)) {
        Item* item = Item::createWithType(static_cast<Type>(entry.first), entry.second);
        if (item) items.emplace_back(item);
    }
    return items;
}

}  // namespace

UserSettings* UserSettings::sharedInstance() {
    // gInstance is still null while the constructor runs, so nothing reached from readAll() may
    // call sharedInstance(); it would start building a second object.
    if (!gInstance) gInstance = new UserSettings();
    return gInstance;
}

UserSettings::Batch::Batch() {
    store()->beginBatch();
}

UserSettings::Batch::~Batch() {
    // Commits a batch that leaves scope without an explicit commit(), early returns included. The
    // result is lost here; a caller that needs it must call commit() itself.
    if (open_) commit();
}

bool UserSettings::Batch::commit() {
    // A batch commits once. A later call returns false without touching the store, so false does
    // not always mean that the store failed.
    if (!open_) return false;
    open_ = false;
    return store()->commitBatch();
}

void UserSettings::resetForTests() {
    // Pointers obtained earlier must not be used after this; the next sharedInstance() builds a
    // new object and reads the store again.
    if (gInstance) gInstance->release();
    gInstance = nullptr;
}

UserSettings::UserSettings() {
    readAll();
}

void UserSettings::readAll() {
    KeyValueStore* kv = store();
    language_ = kv->getStringForKey(kLanguage, "");
    if (!language_.empty() && !isKnownLanguage(language_)) {
        engine::logWarning(kTag, "%s holds an unknown language \"%s\"; following the device", kLanguage,
                           language_.c_str());
        // Clears the member only and leaves the saved code in place. The empty member makes
        // language() ask the device.
        language_.clear();
    }
    // The options the reset keeps, then everything the reset rewrites.
    playSounds_ = kv->getBoolForKey(kPlaySounds, true);
    playBGM_ = kv->getBoolForKey(kPlayBGM, true);
    leftHanded_ = kv->getBoolForKey(kLeftHanded, false);
    introShown_ = kv->getBoolForKey(kIntroShown, true);
    controlBindings_ = kv->getStringForKey(kControlBindings, "");
    aimAssist_ = kv->getBoolForKey(kAimAssist, true);
    rumble_ = kv->getBoolForKey(kRumble, true);
    fullscreen_ = kv->getBoolForKey(kFullscreen, false);
    windowPlace_.x = kv->getIntegerForKey(kWindowX, 0);
    windowPlace_.y = kv->getIntegerForKey(kWindowY, 0);
    windowPlace_.width = kv->getIntegerForKey(kWindowWidth, 0);
    windowPlace_.height = kv->getIntegerForKey(kWindowHeight, 0);
    // Position and size are valid only together: a width or height of zero or less, which includes
    // one never saved, discards the saved x and y too.
    if (windowPlace_.width <= 0 || windowPlace_.height <= 0) windowPlace_ = WindowPlace{};
    musicVolume_ = volumeFromStore(kMusicVolume, kv->getIntegerForKey(kMusicVolume, kMaxVolume));
    effectsVolume_ = volumeFromStore(kEffectsVolume, kv->getIntegerForKey(kEffectsVolume, kMaxVolume));
    reducedEffects_ = kv->getBoolForKey(kReducedEffects, false);
    // Shared with resetData(), so a fresh start and a reset fill these members in the same way.
    readResettable();
    engine::logDebug(kTag, "FBS: %ld", facebookShare_);
}

// --- write-through helpers: store, flush, read back ---

void UserSettings::storeInt(const char* key, int value, int def, int& member) {
    KeyValueStore* kv = store();
    kv->setIntegerForKey(key, value);
    kv->flush();
    // The member takes what the store now returns, not the argument, so both agree. def must be
    // the default used for this key when loading, or a missing key would read differently here and
    // after a restart.
    member = kv->getIntegerForKey(key, def);
}

void UserSettings::storeBool(const char* key, bool value, bool def, bool& member) {
    KeyValueStore* kv = store();
    kv->setBoolForKey(key, value);
    kv->flush();
    member = kv->getBoolForKey(key, def);
}

void UserSettings::storeString(const char* key, const std::string& value, const std::string& def,
                               std::string& member) {
    KeyValueStore* kv = store();
    kv->setStringForKey(key, value);
    kv->flush();
    member = kv->getStringForKey(key, def);
}

// --- options and progress ---

void UserSettings::setControlBindings(const std::string& text) {
    storeString(kControlBindings, text, "", controlBindings_);
}
void UserSettings::setAimAssist(bool on) {
    storeBool(kAimAssist, on, true, aimAssist_);
}
void UserSettings::setRumble(bool on) {
    storeBool(kRumble, on, true, rumble_);
}
void UserSettings::setFullscreen(bool on) {
    storeBool(kFullscreen, on, false, fullscreen_);
}
void UserSettings::setWindowPlace(const WindowPlace& place) {
    // An unusable size changes nothing, so the last good place survives; readAll() applies the
    // same test when loading.
    if (place.width <= 0 || place.height <= 0) return;
    // Groups the four writes so that they are committed together when the function ends.
    Batch batch;
    storeInt(kWindowX, place.x, 0, windowPlace_.x);
    storeInt(kWindowY, place.y, 0, windowPlace_.y);
    storeInt(kWindowWidth, place.width, 0, windowPlace_.width);
    storeInt(kWindowHeight, place.height, 0, windowPlace_.height);
}

void UserSettings::setMusicVolume(int volume) {
    // Clamped before it is stored, so the next load finds a value in range and logs no warning; -5
    // is saved as 0.
    storeInt(kMusicVolume, clampedVolume(volume), kMaxVolume, musicVolume_);
}
void UserSettings::setEffectsVolume(int volume) {
    storeInt(kEffectsVolume, clampedVolume(volume), kMaxVolume, effectsVolume_);
}
void UserSettings::setReducedEffects(bool on) {
    storeBool(kReducedEffects, on, false, reducedEffects_);
}

void UserSettings::setPlaySounds(bool on) {
    storeBool(kPlaySounds, on, true, playSounds_);
}
void UserSettings::setPlayBGM(bool on) {
    storeBool(kPlayBGM, on, true, playBGM_);
}
void UserSettings::setLeftHanded(bool on) {
    storeBool(kLeftHanded, on, false, leftHanded_);
}
void UserSettings::setIntroShown(bool shown) {
    storeBool(kIntroShown, shown, true, introShown_);
}
void UserSettings::setTutorialShown(bool shown) {
    storeBool(kTutorialShown, shown, false, tutorialShown_);
}

void UserSettings::setMaxStageUnlocked(int stage) {
    // Takes a lower stage as well as a higher one; unlike setMaxLevelCompleted(), it leaves that
    // comparison to the caller.
    storeInt(kMaxStageUnlocked, stage, 0, maxStageUnlocked_);
}
void UserSettings::setLastStagePlayed(int stage) {
    storeInt(kLastStagePlayed, stage, 0, lastStagePlayed_);
}

void UserSettings::increaseCurrentMoney(int amount) {
    // A negative amount spends. The sum is limited only to the range of int, so the caller checks
    // first that the player can afford it.
    storeInt(kCurrentMoney, addClamped(currentMoney_, amount), 0, currentMoney_);
    // Only earnings reach the lifetime total. From 50 in hand and 200 in total, earning 30 gives
    // 80 and 230; spending 60 then gives 20 and still 230.
    if (amount > 0) increaseTotalMoney(amount);
}

void UserSettings::increaseTotalMoney(int amount) {
    storeInt(kTotalMoney, addClamped(totalMoney_, amount), 0, totalMoney_);
}

void UserSettings::setDefaultWeapon(int type) {
    storeInt(kDefaultWeapon, type, kDefaultWeaponType, defaultWeapon_);
}
void UserSettings::setDefaultSpecialWeapon(int type) {
    // Falls back to 0, whereas the ordinary weapon falls back to type 1, the one in the default
    // owned list.
    storeInt(kDefaultSpecialWeapon, type, 0, defaultSpecialWeapon_);
}
void UserSettings::setDefaultSpecialSkill(int type) {
    storeInt(kDefaultSpecialSkill, type, 0, defaultSpecialSkill_);
}
void UserSettings::setDefaultWeaponUpgrade(int upgrade) {
    storeInt(kDefaultWeaponUpgrade, upgrade, 0, defaultWeaponUpgrade_);
}
void UserSettings::setDefaultSpecialWeaponUpgrade(int upgrade) {
    storeInt(kDefaultSpecialWeaponUpgrade, upgrade, 0, defaultSpecialWeaponUpgrade_);
}
void UserSettings::setDefaultSpecialSkillUpgrade(int upgrade) {
    storeInt(kDefaultSpecialSkillUpgrade, upgrade, 0, defaultSpecialSkillUpgrade_);
}

void UserSettings::increaseTotalMonstersKilled(int count) {
    storeInt(kTotalMonstersKilled, addClamped(totalMonstersKilled_, count), 0, totalMonstersKilled_);
}

void UserSettings::calculateTotalStars() {
    // Counted afresh from the grid rather than adjusted, so raising a level from 1 star to 3
    // cannot count it twice. setStarsForLevel() does not update this total; call this after it.
    int total = 0;
    for (int s = 0; s < kStages; ++s) {
        for (int l = 0; l < kLevelsPerStage; ++l) total = addClamped(total, starsForLevel(s, l));
    }
    KeyValueStore* kv = store();
    kv->setIntegerForKey(kTotalStarsObtained, total);
    kv->flush();
    totalStarsObtained_ = total;
}

void UserSettings::setMaxLevelCompleted(int n) {
    // The count only rises: replaying an earlier level passes a smaller or equal number and writes
    // nothing.
    if (n > totalLevelsCompleted_) storeInt(kTotalLevelsCompleted, n, 0, totalLevelsCompleted_);
}

void UserSettings::setFacebookShare(long seconds) {
    KeyValueStore* kv = store();
    kv->setDoubleForKey(kFacebookShare, static_cast<double>(seconds));
    kv->flush();
    // Read back through the same check as at load, so the member holds the value a restart would
    // give.
    facebookShare_ = timeFromStore(kv->getDoubleForKey(kFacebookShare, 0.0));
}

void UserSettings::setCurrentEndlessMode(int number) {
    storeInt(kCurrentEndlessMode, number, kDefaultEndlessMode, currentEndlessMode_);
}
void UserSettings::setEndlessModeStage(int stage) {
    storeInt(kEndlessModeStage, stage, kNoEndlessDraw, endlessModeStage_);
}
void UserSettings::setEndlessModeLevel(int level) {
    storeInt(kEndlessModeLevel, level, kNoEndlessDraw, endlessModeLevel_);
}

// --- language ---

std::string UserSettings::language() {
    // The device's language is remembered for this run but not saved, so until setLanguage() is
    // called a later start asks the device again.
    if (language_.empty()) language_ = normalisedLanguage(PlatformIndependentFunctions::getLanguage());
    return language_;
}

void UserSettings::setLanguage(const std::string& code) {
    // Reduced to a known code before it is saved: "fr" is stored as "en", and readAll() will
    // accept it.
    language_ = normalisedLanguage(code);
    KeyValueStore* kv = store();
    kv->setStringForKey(kLanguage, language_);
    kv->flush();
}

// --- level grids ---

int UserSettings::gridCell(const std::string& grid, int stage, int level) {
    std::vector<std::string> cells = split(grid, "|");
    // Compared without sign: a negative address is out of range, like a large one.
    auto index = static_cast<unsigned>(stage * kLevelsPerStage + level);
    // A grid may be shorter than the full table, and cells past its end count as 0. With the grid
    // "1", stage 0 level 0 gives 1 and every other level 0.
    if (stage < 0 || level < 0 || index >= cells.size()) return 0;
    return parseInt(cells[index]);
}

bool UserSettings::levelUnlockedForLevel(int stage, int level) const {
    // Any number but 0 means unlocked; rewriteGrid() turns such cells into 1 when the flags are
    // next saved.
    return gridCell(levelsUnlocked_, stage, level) != 0;
}

int UserSettings::starsForLevel(int stage, int level) const {
    return gridCell(starsPerLevel_, stage, level);
}

std::string UserSettings::rewriteGrid(const std::string& grid, int stage, int level, int value, bool flags) {
    std::vector<std::string> cells = split(grid, "|");
    std::string result;
    // Room for one digit and one separator per cell; longer numbers only make the string grow.
    result.reserve(kStages * kLevelsPerStage * 2);
    for (int s = 0; s < kStages; ++s) {
        for (int l = 0; l < kLevelsPerStage; ++l) {
            if (!result.empty()) result += "|";
            int cell;
            // An address outside the table matches no cell, so the value is not placed and the
            // grid is merely rewritten in full.
            if (s == stage && l == level) {
                cell = value;
            } else {
                auto index = static_cast<std::size_t>(s * kLevelsPerStage + l);
                // Fills a short grid up to full size with zeros, and cells beyond the table are
                // dropped. Setting stage 0 level 1 to 1 in "1" gives "1|1|0" and zeros to the end.
                cell = index < cells.size() ? parseInt(cells[index]) : 0;
                // Lock cells become plain 0 or 1, so a 7 is saved as 1. Star cells are passed with
                // flags false and keep their number.
                if (flags) cell = cell != 0 ? 1 : 0;
            }
            result += std::to_string(cell);
        }
    }
    return result;
}

void UserSettings::setLevelLockedValue(int stage, int level, bool locked) {
    // The stored flag means unlocked, the opposite of the parameter, so locked is written as 0.
    std::string grid = rewriteGrid(levelsUnlocked_, stage, level, locked ? 0 : 1, true);
    storeString(kLevelsUnlocked, grid, kDefaultLevelsUnlocked, levelsUnlocked_);
}

void UserSettings::setStarsForLevel(int stage, int level, int stars) {
    int current = starsForLevel(stage, level);
    // The best result stays: with 3 stars held, a replay worth 1 writes 3 again.
    if (current > stars) stars = current;
    std::string grid = rewriteGrid(starsPerLevel_, stage, level, stars, false);
    storeString(kStarsPerLevel, grid, "", starsPerLevel_);
}

// --- owned equipment ---

std::string UserSettings::mergeOwned(const std::string& list, int type, int upgrade) {
    std::string result;
    // Becomes true once the new entry is in the result, so it goes in exactly once; every
    // well-formed token after that is copied as it stands.
    bool placed = false;
    for (const std::string& token : split(list, "|")) {
        std::vector<std::string> parts = split(token, "@");
        if (parts.size() != 2) continue;  // malformed: dropped
        int t = parseInt(parts[0]);
        int u = parseInt(parts[1]);
        if (!placed && t == type) {
            // An owned type keeps the higher upgrade: merging 3@0 into "1@0|3@1" leaves 3@1.
            appendPiece(result, ownedEntry(type, u > upgrade ? u : upgrade));
            placed = true;
        } else if (!placed && t > type) {
            appendPiece(result, ownedEntry(type, upgrade));
            placed = true;
            appendPiece(result, token);
        } else {
            appendPiece(result, token);
        }
    }
    // Reached with an empty list, or when the new type is larger than all those present.
    if (!placed) appendPiece(result, ownedEntry(type, upgrade));
    return result;
}

void UserSettings::setNewWeaponOrUpgradeObtained(int type, int upgrade) {
    // Merges into the member and then saves the whole list, so the member must already hold the
    // stored list; the special weapons and skills below work the same way.
    weaponsObtained_ = mergeOwned(weaponsObtained_, type, upgrade);
    KeyValueStore* kv = store();
    kv->setStringForKey(kWeaponsObtained, weaponsObtained_);
    kv->flush();
}

void UserSettings::setNewSpecialWeaponOrUpgradeObtained(int type, int upgrade) {
    specialWeaponsObtained_ = mergeOwned(specialWeaponsObtained_, type, upgrade);
    KeyValueStore* kv = store();
    kv->setStringForKey(kSpecialWeaponsObtained, specialWeaponsObtained_);
    kv->flush();
}

void UserSettings::setNewSpecialSkillOrUpgradeObtained(int type, int upgrade) {
    specialSkillsObtained_ = mergeOwned(specialSkillsObtained_, type, upgrade);
    KeyValueStore* kv = store();
    kv->setStringForKey(kSpecialSkillsObtained, specialSkillsObtained_);
    kv->flush();
}

std::vector<engine::RefPtr<Weapon>> UserSettings::weaponsObtained() const {
    return buildItems<Weapon, WeaponType>(weaponsObtained_);
}

std::vector<engine::RefPtr<SpecialWeapon>> UserSettings::specialWeaponsObtained() const {
    return buildItems<SpecialWeapon, SpecialWeaponType>(specialWeaponsObtained_);
}

std::vector<engine::RefPtr<SpecialSkill>> UserSettings::specialSkillsObtained() const {
    return buildItems<SpecialSkill, SpecialSkillType>(specialSkillsObtained_);
}

int UserSettings::ownedUpgrade(const std::string& list, int type) {
    // Not owned is -1, distinct from owned without an upgrade, which is 0: in "1@0" type 1 gives 0
    // and type 2 gives -1.
    int upgrade = -1;  // the last matching entry wins
    for (const auto& entry : ownedEntries(list)) {
        if (entry.first == type) upgrade = entry.second;
    }
    return upgrade;
}

int UserSettings::getWeaponUpgrade(int type) const {
    return ownedUpgrade(weaponsObtained_, type);
}
int UserSettings::getSpecialWeaponUpgrade(int type) const {
    return ownedUpgrade(specialWeaponsObtained_, type);
}
int UserSettings::getSpecialSkillUpgrade(int type) const {
    return ownedUpgrade(specialSkillsObtained_, type);
}

// --- reset ---

void UserSettings::resetData() {
    KeyValueStore* kv = store();
    // Every key written here is read again by readResettable(). A new progress value needs a line
    // in both, with the same default, or it survives the reset or keeps its old member.
    kv->setIntegerForKey(kPlayerHealth, kDefaultPlayerHealth);
    kv->setIntegerForKey(kTotalMonstersKilled, 0);
    kv->setIntegerForKey(kTotalStarsObtained, 0);
    kv->setIntegerForKey(kTotalLevelsCompleted, 0);
    kv->setBoolForKey(kTutorialShown, false);
    kv->setStringForKey(kStarsPerLevel, "");
    kv->setIntegerForKey(kMaxStageUnlocked, 0);
    kv->setIntegerForKey(kLastStagePlayed, 0);
    kv->setStringForKey(kLevelsUnlocked, kDefaultLevelsUnlocked);
    kv->setIntegerForKey(kCurrentMoney, 0);
    kv->setIntegerForKey(kTotalMoney, 0);
    kv->setStringForKey(kWeaponsObtained, kDefaultWeaponsObtained);
    kv->setStringForKey(kSpecialWeaponsObtained, "");
    kv->setStringForKey(kSpecialSkillsObtained, "");
    kv->setIntegerForKey(kDefaultWeapon, kDefaultWeaponType);
    kv->setIntegerForKey(kDefaultSpecialWeapon, 0);
    kv->setIntegerForKey(kDefaultSpecialSkill, 0);
    kv->setIntegerForKey(kDefaultWeaponUpgrade, 0);
    kv->setIntegerForKey(kDefaultSpecialWeaponUpgrade, 0);
    kv->setIntegerForKey(kDefaultSpecialSkillUpgrade, 0);
    kv->setIntegerForKey(kCurrentEndlessMode, kDefaultEndlessMode);
    kv->setIntegerForKey(kEndlessModeStage, kNoEndlessDraw);
    kv->setIntegerForKey(kEndlessModeLevel, kNoEndlessDraw);
    kv->setDoubleForKey(kFacebookShare, 0.0);
    // One flush after all the writes, instead of one per key as the setters do.
    kv->flush();
    // The writes above went to the store alone; without this the members would still show the old
    // progress.
    readResettable();
}

void UserSettings::readResettable() {
    KeyValueStore* kv = store();
    playerHealth_ = kv->getIntegerForKey(kPlayerHealth, kDefaultPlayerHealth);
    totalMonstersKilled_ = kv->getIntegerForKey(kTotalMonstersKilled, 0);
    totalStarsObtained_ = kv->getIntegerForKey(kTotalStarsObtained, 0);
    totalLevelsCompleted_ = kv->getIntegerForKey(kTotalLevelsCompleted, 0);
    tutorialShown_ = kv->getBoolForKey(kTutorialShown, false);
    starsPerLevel_ = kv->getStringForKey(kStarsPerLevel, "");
    maxStageUnlocked_ = kv->getIntegerForKey(kMaxStageUnlocked, 0);
    lastStagePlayed_ = kv->getIntegerForKey(kLastStagePlayed, 0);
    levelsUnlocked_ = kv->getStringForKey(kLevelsUnlocked, kDefaultLevelsUnlocked);
    currentMoney_ = kv->getIntegerForKey(kCurrentMoney, 0);
    totalMoney_ = kv->getIntegerForKey(kTotalMoney, 0);
    weaponsObtained_ = kv->getStringForKey(kWeaponsObtained, kDefaultWeaponsObtained);
    specialWeaponsObtained_ = kv->getStringForKey(kSpecialWeaponsObtained, "");
    specialSkillsObtained_ = kv->getStringForKey(kSpecialSkillsObtained, "");
    defaultWeapon_ = kv->getIntegerForKey(kDefaultWeapon, kDefaultWeaponType);
    defaultSpecialWeapon_ = kv->getIntegerForKey(kDefaultSpecialWeapon, 0);
    defaultSpecialSkill_ = kv->getIntegerForKey(kDefaultSpecialSkill, 0);
    defaultWeaponUpgrade_ = kv->getIntegerForKey(kDefaultWeaponUpgrade, 0);
    defaultSpecialWeaponUpgrade_ = kv->getIntegerForKey(kDefaultSpecialWeaponUpgrade, 0);
    defaultSpecialSkillUpgrade_ = kv->getIntegerForKey(kDefaultSpecialSkillUpgrade, 0);
    currentEndlessMode_ = kv->getIntegerForKey(kCurrentEndlessMode, kDefaultEndlessMode);
    endlessModeStage_ = kv->getIntegerForKey(kEndlessModeStage, kNoEndlessDraw);
    endlessModeLevel_ = kv->getIntegerForKey(kEndlessModeLevel, kNoEndlessDraw);
    facebookShare_ = timeFromStore(kv->getDoubleForKey(kFacebookShare, 0.0));
}

// --- text utility ---

std::vector<std::string> UserSettings::split(const std::string& text, const std::string& delimiter) {
    std::vector<std::string> tokens;
    // find() matches an empty delimiter at once and start would never advance, so the loop below
    // would not end.
    if (delimiter.empty()) {
        tokens.push_back(text);
        return tokens;
    }
    std::size_t start = 0;
    for (std::size_t found; (found = text.find(delimiter, start)) != std::string::npos;) {
        // Empty tokens are kept, "a||b" giving "a", "" and "b"; dropping them would shift every
        // later cell of a level grid.
        tokens.push_back(text.substr(start, found - start));
        start = found + delimiter.size();
    }
    // Adds the rest after the last delimiter, even when it is empty, so the result has at least
    // one token and "a|" gives two.
    tokens.push_back(text.substr(start));
    return tokens;
}
