// The settings screen and the credits on the real content: each toggle opens
// on the stored state and survives a restart, the language rebuilds every
// text, erasing progress asks first and erases exactly the progress, and the
// credits' names fall under their titles in every language.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemToggle.h"
#include "game_shop/ShopFixture.h"
#include "menus/Credits.h"
#include "menus/MainMenu.h"
#include "menus/Settings.h"
#include "text/LocalizedStrings.h"
#include "widgets/MenuItemSpriteLabel.h"

using shoptest::ShopFixture;

namespace {

// The text a toggle shows belongs to its selected item. A null item, one of another type or one
// without a label gives "", so a wrong toggle fails the comparison in the test instead of crashing
// it.
std::string caption(engine::MenuItemToggle* toggle) {
    auto* shown = dynamic_cast<MenuItemSpriteLabel*>(toggle->selectedItem());
    return shown && shown->getLabel() ? shown->getLabel()->getString() : "";
}

// Starts with one empty line and opens another at each line break, so blank lines keep their
// place: "a\n\nb" gives "a", "", "b", and an empty text gives one empty line. The credits test
// relies on the index being the line number.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out(1);
    for (char c : text) {
        if (c == '\n')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

class SettingsTest : public ShopFixture {
  protected:
    // The base set-up and the launch must come before any screen can be opened. A failed assertion
    // here keeps the test body from running, so the tests may use settings() at their start
    // without checking it.
    void SetUp() override {
        ShopFixture::SetUp();
        launch();
        // As a player comes: from the main menu, with its music playing.
        open(ScreenId::MainMenu);
        tapButton(screen<MainMenu>()->settingsMenu());
        step(1);
        ASSERT_NE(settings(), nullptr);
    }
    // Looks up the running screen at each call. A pointer kept from an earlier call goes stale
    // after a restart or a tap on the language toggle, since both lead to a new screen.
    static Settings* settings() { return screen<Settings>(); }
};

TEST_F(SettingsTest, EachToggleOpensOnTheStoredStateAndSurvivesARestart) {
    struct Case {
        const char* what;
        // Holds a pointer to a member function, so the same case can be asked of the screen before
        // the restart and of the one built after it.
        std::function<engine::MenuItemToggle*(Settings*)> toggle;
        std::function<bool()> stored;  // the setting after one tap
        const char* before;
        const char* after;
    };
    // The conditions are written so that all three are false at the first start and true after one
    // tap: music and sounds begin on, so theirs are negated, while the left hand begins off.
    const Case cases[] = {
        {"music", &Settings::musicToggle, [] { return !store()->playBGM(); }, "musicOn", "musicOff"},
        {"sounds", &Settings::soundsToggle, [] { return !store()->playSounds(); }, "soundsOn", "soundsOff"},
        {"hand", &Settings::handToggle, [] { return store()->leftHanded(); }, "rightHanded", "leftHanded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::MenuItemToggle* toggle = c.toggle(settings());
        EXPECT_EQ(caption(toggle), LocalizedStrings::getLocalizedString(c.before));
        // The same toggle is read again after the tap, which works because these three options
        // leave the screen in place, unlike the language.
        tapItem(toggle);
        step(1);
        EXPECT_EQ(caption(toggle), LocalizedStrings::getLocalizedString(c.after));
        EXPECT_TRUE(c.stored());
    }
    store()->setLanguage("en");
    restart();
    open(ScreenId::Settings);
    // The conditions ask store() again, so they now read what the new run loaded. Index 1 is the
    // second state of each toggle, musicOff for instance; a screen that ignored the stored value
    // would open on index 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " after the restart");
        EXPECT_TRUE(c.stored());
        EXPECT_EQ(caption(c.toggle(settings())), LocalizedStrings::getLocalizedString(c.after));
        EXPECT_EQ(c.toggle(settings())->getSelectedIndex(), 1u);
    }
}

TEST_F(SettingsTest, MusicSwitchedOnFromTheToggleStartsTheMenuMusic) {
    tapItem(settings()->musicToggle());  // off, from the main menu's music
    EXPECT_FALSE(audio.playing);
    // Opening the screen again builds the toggle from the stored "off", so the next tap has to
    // switch the music on from there.
    open(ScreenId::Settings);
    EXPECT_EQ(caption(settings()->musicToggle()), "Music: Off");
    audio.take();
    // Drops the clicks of the earlier taps, so that the single click counted below belongs to the
    // next tap.
    audio.clearEffects();
    tapItem(settings()->musicToggle());
    EXPECT_EQ(caption(settings()->musicToggle()), "Music: On");
    EXPECT_TRUE(store()->playBGM());
    EXPECT_TRUE(audio.playing);
    EXPECT_EQ(audio.track, "bgm_mainMenu.ogg");
    EXPECT_EQ(audio.timesPlayed("fx_level_button.ogg"), 1);

    // Effects switched off play no click; switched on again they do.
    audio.clearEffects();
    // The new value counts for the tap that sets it: switching sounds off is already silent, and
    // switching them on is already heard. Playing the click before storing the setting would turn
    // both counts around.
    tapItem(settings()->soundsToggle());
    EXPECT_EQ(audio.timesPlayed("fx_level_button.ogg"), 0);
    tapItem(settings()->soundsToggle());
    EXPECT_EQ(audio.timesPlayed("fx_level_button.ogg"), 1);
}

TEST_F(SettingsTest, TheLanguageToggleRebuildsTheScreenInTheNewLanguageAndSurvivesARestart) {
    // The order of the languages below holds only from English, and the screen has to be opened
    // again to start from it.
    store()->setLanguage("en");
    open(ScreenId::Settings);
    const char* const codes[] = {"es", "ca", "en"};
    // Spanish and Catalan share this caption, so it cannot tell the two apart; the reset button's
    // text below does.
    const char* const music[] = {"Música: Sí", "Música: Sí", "Music: On"};
    const char* const reset[] = {"Borrar datos", "Esborrar dades", "Reset Data"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(codes[i]);
        Settings* before = settings();
        tapItem(before->languageToggle());
        step(1);
        ASSERT_NE(settings(), nullptr);
        EXPECT_NE(settings(), before) << "a new screen";
        EXPECT_EQ(store()->language(), codes[i]);
        // The toggle's order is English, Spanish, Catalan, so the first tap gives index 1, the
        // second 2, and the third wraps round to 0.
        EXPECT_EQ(settings()->languageToggle()->getSelectedIndex(), static_cast<std::size_t>((i + 1) % 3));
        EXPECT_EQ(caption(settings()->musicToggle()), music[i]);
        auto* resetButton = dynamic_cast<MenuItemSpriteLabel*>(item(settings()->optionsMenu(), 4));
        EXPECT_EQ(resetButton->getLabel()->getString(), reset[i]);
    }
    tapItem(settings()->languageToggle());  // Spanish, kept by the next run
    step(1);
    restart();
    open(ScreenId::Settings);
    // Compared with the literal text, because a looked-up string would match in whatever language
    // the new run had loaded.
    EXPECT_EQ(caption(settings()->musicToggle()), "Música: Sí");
}

// Every key of the store, set away from its first-start value.
void fillProgress() {
    // The values set first, from the language to the intro, are the ones an erase keeps. Those
    // from the tutorial on are the progress it has to undo.
    UserSettings* s = UserSettings::sharedInstance();
    s->setLanguage("ca");
    s->setPlaySounds(false);
    s->setPlayBGM(false);
    s->setLeftHanded(true);
    s->setIntroShown(true);
    s->setTutorialShown(true);
    s->setStarsForLevel(0, 0, 3);
    s->setLevelLockedValue(1, 0, false);
    s->setMaxStageUnlocked(2);
    s->setLastStagePlayed(1);
    s->increaseCurrentMoney(9000);
    s->increaseTotalMonstersKilled(44);
    // Comes after the stars are stored, so that there are 3 to count.
    s->calculateTotalStars();
    s->setMaxLevelCompleted(7);
    // Weapon 3 with upgrade 2 joins the starting weapon, which makes the stored text "1@0|3@2".
    // The defaults set below name items obtained here.
    s->setNewWeaponOrUpgradeObtained(3, 2);
    s->setNewSpecialWeaponOrUpgradeObtained(1, 1);
    s->setNewSpecialSkillOrUpgradeObtained(2, 0);
    s->setDefaultWeapon(3);
    s->setDefaultWeaponUpgrade(2);
    s->setDefaultSpecialWeapon(1);
    s->setDefaultSpecialWeaponUpgrade(1);
    s->setDefaultSpecialSkill(2);
    s->setDefaultSpecialSkillUpgrade(0);
    s->setCurrentEndlessMode(5);
    s->setEndlessModeStage(2);
    s->setEndlessModeLevel(9);
    s->setFacebookShare(1600000000);
}

TEST_F(SettingsTest, ErasingAsksFirstThenErasesTheProgressAndKeepsTheOptions) {
    fillProgress();
    open(ScreenId::Settings);
    // Kept for the whole test and compared with settings() later, to show that neither answer
    // replaces the screen.
    Settings* screen = settings();
    tapButton(screen->optionsMenu(), 4);
    step(1);
    ASSERT_NE(screen->popUp(), nullptr) << "the question comes first";
    EXPECT_EQ(screen->popUp()->textLabel()->getString(), LocalizedStrings::getLocalizedString("resetdata"));
    EXPECT_EQ(store()->currentMoney(), 9000);

    // The options and the back button do nothing while the question is open.
    tapItem(screen->musicToggle());
    tapButton(screen->backMenu());
    step(1);
    EXPECT_EQ(settings(), screen);
    // fillProgress() switched the music off, so a tap that got through to the toggle would have
    // made this true.
    EXPECT_FALSE(store()->playBGM());

    // "no" keeps everything.
    tapItem(tagged(screen->popUp()->buttons(), PopUpLayerBase::kNoTag));
    step(1);
    EXPECT_EQ(screen->popUp(), nullptr);
    EXPECT_EQ(store()->currentMoney(), 9000);
    EXPECT_EQ(store()->weaponsObtainedText(), "1@0|3@2");

    // "yes" erases the progress; the screen stays, its menus answer again.
    tapButton(screen->optionsMenu(), 4);
    // Read with no frame in between, so the question has to be attached during the tap on the
    // button itself.
    tapItem(tagged(screen->popUp()->buttons(), PopUpLayerBase::kYesTag));
    step(1);
    EXPECT_EQ(settings(), screen);
    EXPECT_EQ(screen->popUp(), nullptr);
    // The first pass reads the values in memory and ends with a restart; the second repeats the
    // checks on what was saved. An erase that was not written out would pass the first and fail
    // the second.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "in memory" : "after a restart");
        UserSettings* s = store();
        EXPECT_EQ(s->currentMoney(), 0);
        EXPECT_EQ(s->totalMoney(), 0);
        EXPECT_EQ(s->totalMonstersKilled(), 0);
        EXPECT_EQ(s->totalStarsObtained(), 0);
        EXPECT_EQ(s->totalLevelsCompleted(), 0);
        EXPECT_FALSE(s->tutorialShown());
        EXPECT_EQ(s->starsPerLevelText(), "");
        // Erasing goes back to the starting values, which are not all empty or zero: the first
        // level stays unlocked, weapon 1 stays owned without upgrades, and the endless stage and
        // level return to -1.
        EXPECT_EQ(s->levelsUnlockedText(), "1");
        EXPECT_EQ(s->maxStageUnlocked(), 0);
        EXPECT_EQ(s->lastStagePlayed(), 0);
        EXPECT_EQ(s->weaponsObtainedText(), "1@0");
        EXPECT_EQ(s->specialWeaponsObtainedText(), "");
        EXPECT_EQ(s->specialSkillsObtainedText(), "");
        EXPECT_EQ(s->defaultWeapon(), 1);
        EXPECT_EQ(s->defaultWeaponUpgrade(), 0);
        EXPECT_EQ(s->defaultSpecialWeapon(), 0);
        EXPECT_EQ(s->defaultSpecialWeaponUpgrade(), 0);
        EXPECT_EQ(s->defaultSpecialSkill(), 0);
        EXPECT_EQ(s->defaultSpecialSkillUpgrade(), 0);
        EXPECT_EQ(s->currentEndlessMode(), 1);
        EXPECT_EQ(s->endlessModeStage(), -1);
        EXPECT_EQ(s->endlessModeLevel(), -1);
        EXPECT_EQ(s->facebookShare(), 0);
        EXPECT_EQ(s->playerHealth(), 100);
        // Kept.
        EXPECT_EQ(s->language(), "ca");
        EXPECT_FALSE(s->playSounds());
        EXPECT_FALSE(s->playBGM());
        EXPECT_TRUE(s->leftHanded());
        // The intro counts as an option here and stays shown, while the tutorial above is erased
        // with the progress.
        EXPECT_TRUE(s->introShown());
        if (run == 0) restart();
    }
}

TEST_F(SettingsTest, TheBackKeyAndTheCreditsLeaveEvenWithTheQuestionOpen) {
    tapButton(settings()->optionsMenu(), 4);
    ASSERT_NE(settings()->popUp(), nullptr);
    // The credits button sits in a menu of its own and still answers, although the question blocks
    // the options and the back button.
    tapButton(settings()->creditsMenu());
    step(1);
    ASSERT_EQ(runningId(), ScreenId::Credits);
    EXPECT_TRUE(backKey());
    step(1);
    ASSERT_EQ(runningId(), ScreenId::Settings);

    // Coming back from the credits gives a screen without the old question, so it is opened again
    // for the back key.
    tapButton(settings()->optionsMenu(), 4);
    EXPECT_TRUE(backKey());
    step(1);
    EXPECT_EQ(runningId(), ScreenId::MainMenu);
    EXPECT_EQ(store()->currentMoney(), 0);
    open(ScreenId::Settings);
    tapButton(settings()->backMenu());
    step(1);
    EXPECT_EQ(runningId(), ScreenId::MainMenu);
}

TEST_F(SettingsTest, TheCreditsNamesFallUnderTheirTitlesInEveryLanguage) {
    for (const char* language : {"en", "es", "ca"}) {
        SCOPED_TRACE(language);
        store()->setLanguage(language);
        open(ScreenId::Credits);
        Credits* credits = screen<Credits>();
        ASSERT_NE(credits, nullptr);
        // Titles and names are two separate texts laid over each other, with blank lines in one
        // leaving room for the other. A translation that gains or loses a line would shift every
        // pair after it.
        const std::vector<std::string> titles = lines(credits->titles()->getString());
        const std::vector<std::string> names = lines(credits->names()->getString());
        ASSERT_EQ(titles.size(), 15u);
        ASSERT_GE(names.size(), titles.size());
        EXPECT_EQ(credits->titles()->getPosition(), credits->names()->getPosition());
        // Every title has a name on the next line, and no name shares a title's line.
        for (std::size_t i = 0; i < titles.size(); ++i) {
            if (titles[i].empty()) continue;
            EXPECT_TRUE(names[i].empty()) << "line " << i;
            EXPECT_FALSE(names[i + 1].empty()) << "under \"" << titles[i] << "\"";
        }
        EXPECT_EQ(credits->titles()->getColor(), engine::Color3B(255, 255, 0));
    }
}

}  // namespace
