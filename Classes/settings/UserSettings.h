// UserSettings: everything the game remembers between runs — options (sounds,
// music, left-handed layout, language), progress (unlocked stages and levels,
// stars per level, totals), money, the equipment owned and equipped, the
// endless-mode state and the time of the last social share.
//
// Every value lives under a fixed key of the engine's key-value store. The
// instance reads every key once when it is created, answers queries from
// memory and writes each change through at once: a setter stores its key,
// flushes the store and reads the key back. Nothing is written on creation,
// so a key never set stays absent and keeps reading as its default.
//
// Stored encodings (the save-file contract):
// - Level grids ("STARS_PER_LEVEL", "LEVELS_UNLOCKED"): one decimal cell per
//   level, index stage * 20 + level, joined by "|"; missing or non-numeric
//   cells read as 0. A rewrite always writes all 80 cells.
// - Owned lists ("WEAPONS_OBTAINED", ...): entries "type@upgrade" joined by
//   "|", one per type, in ascending type order; malformed entries are skipped
//   on reading and dropped by the next merge of that list.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

class Weapon;
class SpecialWeapon;
class SpecialSkill;

class UserSettings : public engine::Ref {
  public:
    static constexpr int kStages = 4;
    static constexpr int kLevelsPerStage = 20;

    static UserSettings* sharedInstance();

    // Changes that belong together (a purchase: the money and the item) reach
    // the store as one transaction while a Batch lives: a crash keeps all of
    // them or none. Getters see each change at once. Batches nest.
    class Batch {
      public:
        Batch();
        ~Batch();  // commits, unless commit() already ran
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        // True once the changes are on disk.
        bool commit();

      private:
        bool open_ = true;
    };
    // Drops the instance; the next sharedInstance() reads the store again.
    static void resetForTests();

    int playerHealth() const { return playerHealth_; }

    bool playSounds() const { return playSounds_; }
    void setPlaySounds(bool on);
    bool playBGM() const { return playBGM_; }
    void setPlayBGM(bool on);
    bool leftHanded() const { return leftHanded_; }
    void setLeftHanded(bool on);
    bool introShown() const { return introShown_; }
    void setIntroShown(bool shown);
    bool tutorialShown() const { return tutorialShown_; }
    void setTutorialShown(bool shown);

    int maxStageUnlocked() const { return maxStageUnlocked_; }
    void setMaxStageUnlocked(int stage);
    int lastStagePlayed() const { return lastStagePlayed_; }
    void setLastStagePlayed(int stage);

    int currentMoney() const { return currentMoney_; }
    // amount may be negative (a purchase); a positive amount also adds to the total.
    void increaseCurrentMoney(int amount);
    int totalMoney() const { return totalMoney_; }
    void increaseTotalMoney(int amount);

    int defaultWeapon() const { return defaultWeapon_; }
    void setDefaultWeapon(int type);
    int defaultSpecialWeapon() const { return defaultSpecialWeapon_; }
    void setDefaultSpecialWeapon(int type);
    int defaultSpecialSkill() const { return defaultSpecialSkill_; }
    void setDefaultSpecialSkill(int type);
    int defaultWeaponUpgrade() const { return defaultWeaponUpgrade_; }
    void setDefaultWeaponUpgrade(int upgrade);
    int defaultSpecialWeaponUpgrade() const { return defaultSpecialWeaponUpgrade_; }
    void setDefaultSpecialWeaponUpgrade(int upgrade);
    int defaultSpecialSkillUpgrade() const { return defaultSpecialSkillUpgrade_; }
    void setDefaultSpecialSkillUpgrade(int upgrade);

    int totalMonstersKilled() const { return totalMonstersKilled_; }
    void increaseTotalMonstersKilled(int count);
    int totalStarsObtained() const { return totalStarsObtained_; }
    // Sums the stars of every level cell and stores the sum.
    void calculateTotalStars();
    int totalLevelsCompleted() const { return totalLevelsCompleted_; }
    // Keeps the larger of n (stage * 20 + level + 1 of a won level) and the stored value.
    void setMaxLevelCompleted(int n);

    // Seconds since the epoch of the last successful share.
    long facebookShare() const { return facebookShare_; }
    void setFacebookShare(long seconds);

    int currentEndlessMode() const { return currentEndlessMode_; }
    void setCurrentEndlessMode(int number);
    int endlessModeStage() const { return endlessModeStage_; }
    void setEndlessModeStage(int stage);
    int endlessModeLevel() const { return endlessModeLevel_; }
    void setEndlessModeLevel(int level);

    // "en", "es" or "ca". Until the player chooses, follows the device
    // language (remembered for the session only).
    std::string language();
    // Any code but "es" and "ca" is stored as "en".
    void setLanguage(const std::string& code);

    // --- level grids ---
    bool levelUnlockedForLevel(int stage, int level) const;
    int starsForLevel(int stage, int level) const;
    void setLevelLockedValue(int stage, int level, bool locked);
    // Never lowers the stars a level already has.
    void setStarsForLevel(int stage, int level, int stars);

    // --- owned equipment ---
    // New items, one per well-formed entry in list order, described by their
    // statistics (no gauge; never fired). The vector holds the references.
    std::vector<engine::RefPtr<Weapon>> weaponsObtained() const;
    std::vector<engine::RefPtr<SpecialWeapon>> specialWeaponsObtained() const;
    std::vector<engine::RefPtr<SpecialSkill>> specialSkillsObtained() const;
    // Adds the type, or raises its upgrade (an upgrade is never lowered).
    void setNewWeaponOrUpgradeObtained(int type, int upgrade);
    void setNewSpecialWeaponOrUpgradeObtained(int type, int upgrade);
    void setNewSpecialSkillOrUpgradeObtained(int type, int upgrade);
    // The upgrade owned for the type, or -1 when the type is not owned.
    int getWeaponUpgrade(int type) const;
    int getSpecialWeaponUpgrade(int type) const;
    int getSpecialSkillUpgrade(int type) const;

    // --- desktop play ---
    // The control bindings as ControlBindings writes them ("" when never set).
    const std::string& controlBindings() const { return controlBindings_; }
    void setControlBindings(const std::string& text);
    // The gamepad's aim assist (slower over a creature) and rumble; both on by default.
    bool aimAssist() const { return aimAssist_; }
    void setAimAssist(bool on);
    bool rumble() const { return rumble_; }
    void setRumble(bool on);
    // The desktop window: fullscreen, and the windowed size and position in
    // screen pixels (width 0 when never saved; x and y may be negative on a
    // desktop of several displays).
    bool fullscreen() const { return fullscreen_; }
    void setFullscreen(bool on);
    struct WindowPlace {
        int x = 0, y = 0, width = 0, height = 0;
    };
    const WindowPlace& windowPlace() const { return windowPlace_; }
    void setWindowPlace(const WindowPlace& place);
    // Music and effects volumes, 0..100 (100 by default); the music and sound
    // switches still mute. Values outside the range are clamped, on reading too.
    static constexpr int kMaxVolume = 100;
    int musicVolume() const { return musicVolume_; }
    void setMusicVolume(int volume);
    int effectsVolume() const { return effectsVolume_; }
    void setEffectsVolume(int volume);
    // Comfort: gentler hurt and explosion flashes and a still shake hint (off by default).
    bool reducedEffects() const { return reducedEffects_; }
    void setReducedEffects(bool on);

    // Erases progress, money and equipment; the language, sound, music,
    // left-handed and intro options are kept.
    void resetData();

    // The pieces of text between delimiters, always at least one: "" gives
    // {""}, "a||b" gives {"a", "", "b"}.
    static std::vector<std::string> split(const std::string& text, const std::string& delimiter);

    // The stored texts, as kept in memory.
    const std::string& starsPerLevelText() const { return starsPerLevel_; }
    const std::string& levelsUnlockedText() const { return levelsUnlocked_; }
    const std::string& weaponsObtainedText() const { return weaponsObtained_; }
    const std::string& specialWeaponsObtainedText() const { return specialWeaponsObtained_; }
    const std::string& specialSkillsObtainedText() const { return specialSkillsObtained_; }

  private:
    UserSettings();
    ~UserSettings() override = default;

    void readAll();
    void readResettable();
    static int gridCell(const std::string& grid, int stage, int level);
    static std::string rewriteGrid(const std::string& grid, int stage, int level, int value, bool flags);
    static std::string mergeOwned(const std::string& list, int type, int upgrade);
    static int ownedUpgrade(const std::string& list, int type);

    void storeInt(const char* key, int value, int def, int& member);
    void storeBool(const char* key, bool value, bool def, bool& member);
    void storeString(const char* key, const std::string& value, const std::string& def, std::string& member);

    int playerHealth_ = 100;
    bool playSounds_ = true;
    bool playBGM_ = true;
    bool leftHanded_ = false;
    bool introShown_ = true;
    bool tutorialShown_ = false;
    std::string starsPerLevel_;
    int maxStageUnlocked_ = 0;
    std::string levelsUnlocked_ = "1";
    int currentMoney_ = 0;
    int totalMoney_ = 0;
    std::string weaponsObtained_ = "1@0";
    std::string specialWeaponsObtained_;
    std::string specialSkillsObtained_;
    int defaultWeapon_ = 1;
    int defaultSpecialWeapon_ = 0;
    int defaultSpecialSkill_ = 0;
    int defaultWeaponUpgrade_ = 0;
    int defaultSpecialWeaponUpgrade_ = 0;
    int defaultSpecialSkillUpgrade_ = 0;
    int totalMonstersKilled_ = 0;
    int totalStarsObtained_ = 0;
    int totalLevelsCompleted_ = 0;
    int lastStagePlayed_ = 0;
    std::string language_;
    int currentEndlessMode_ = 1;
    int endlessModeStage_ = -1;
    int endlessModeLevel_ = -1;
    long facebookShare_ = 0;
    std::string controlBindings_;
    bool aimAssist_ = true;
    bool rumble_ = true;
    bool fullscreen_ = false;
    WindowPlace windowPlace_;
    int musicVolume_ = kMaxVolume;
    int effectsVolume_ = kMaxVolume;
    bool reducedEffects_ = false;
};
