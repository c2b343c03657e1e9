// The text table: every key in the three languages with the same placeholders
// and line structure, the texts given for the screens, unknown keys, and the
// language taken from the settings (player's choice, else the device).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/io/KeyValueStore.h"
#include "settings/UserSettings.h"
#include "support/LogCapture.h"
#include "text/LocalizedStrings.h"

namespace {

// The printf conversions and currency signs of a text, in order: the callers
// fill the conversions positionally, and "$" sits where each language's
// layout expects an amount.
std::vector<std::string> placeholders(const std::string& text) {
    // Each entry is a lone "$" or a whole conversion with its flags: "Precio: $%s" gives {"$",
    // "%s"} and "%02d:%02d" gives {"%02d", "%02d"}. Comparing two of these vectors therefore
    // checks the kind, width, number and order at once.
    std::vector<std::string> found;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '$') {
            found.emplace_back("$");
        } else if (text[i] == '%') {
            // The search starts after the '%', so "%%" ends at its second sign and counts as one
            // entry. Flags and widths are passed over because they are not in the set; a text
            // using another conversion, such as %g, needs its letter added here.
            std::size_t end = text.find_first_of("dsifcxu%", i + 1);
            found.push_back(text.substr(i, end == std::string::npos ? std::string::npos : end - i + 1));
            // Without this break, i would become npos, ++i would wrap it to 0 and the scan would
            // start over without end.
            if (end == std::string::npos) break;
            // Continues after the closing letter; otherwise the second sign of "%%" would be taken
            // for the start of a new conversion.
            i = end;
        }
    }
    return found;
}

// Counts breaks, not lines: a one-line text gives 0 and "money" gives 1.
int lineBreaks(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

TEST(LocalizedStringsTable, EveryKeyHasThreeLanguagesWithTheSamePlaceholdersAndLines) {
    const auto& keys = LocalizedStrings::keys();
    // The count is pinned, so adding or removing a key means changing it here and in the
    // unknown-key test below.
    ASSERT_EQ(keys.size(), 124u);
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size()) << "a key appears twice";
    EXPECT_EQ(LocalizedStrings::languages(), (std::vector<std::string>{"en", "es", "ca"}));

    // Opened before the first lookup so that the count at the end covers all the lookups of this
    // test.
    testsupport::LogCapture log;
    for (const std::string& key : keys) {
        SCOPED_TRACE("key \"" + key + "\"");
        const std::string en = LocalizedStrings::getLocalizedString(key, "en");
        // Fatal, because back() on an empty string below would be undefined; the translated text
        // gets the same check.
        ASSERT_FALSE(en.empty());
        for (const char* language : {"es", "ca"}) {
            SCOPED_TRACE(language);
            const std::string text = LocalizedStrings::getLocalizedString(key, language);
            ASSERT_FALSE(text.empty());
            EXPECT_EQ(placeholders(text), placeholders(en)) << text;
            // Multi-line texts are laid out line by line (tutorial pages, the
            // final picture, the credits' titles between the names).
            EXPECT_EQ(lineBreaks(text), lineBreaks(en)) << text;
            // "money" ends each line with a space before the break; the
            // layout keeps it in every language.
            EXPECT_EQ(text.back() == ' ', en.back() == ' ') << text;
        }
    }
    // A failed lookup logs a warning, so zero confirms that each key was found in each language.
    EXPECT_EQ(log.warningCount(), 0u);
}

TEST(LocalizedStringsTable, TextsShownByTheScreens) {
    struct Case {
        const char* key;
        const char* language;
        const char* text;
    };
    // A sample of the table, compared in full, with accents, spaces before breaks and punctuation
    // that differs between languages, such as the closing "!!" of "levelcompleted".
    const Case cases[] = {
        {"play", "en", "PLAY"},
        {"play", "es", "JUGAR"},
        {"play", "ca", "JUGAR"},
        {"-", "en", "-"},
        {"-", "es", "-"},
        {"-", "ca", "-"},
        {"upgrade", "en", "Upgrade"},
        {"upgrade?", "en", "Upgrade?"},
        {"buy", "en", "Buy"},
        {"buy?", "en", "Buy?"},
        {"splash1", "es", "El fin de la humanidad está cerca...\nEl Hollowstrike ha comenzado"},
        {"splash1", "ca", "La fi de la humanitat està a prop...\nL'Hollowstrike ha començat"},
        {"price", "es", "Precio: $%s"},
        {"price", "ca", "Preu: $%s"},
        {"levelcompleted", "en", "LEVEL %d-%d COMPLETED!!"},
        {"levelcompleted", "es", "¡NIVEL %d-%d COMPLETADO!"},
        {"levelcompleted", "ca", "NIVELL %d-%d COMPLETAT!!"},
        {"timeleft", "es", "Tiempo: %02d:%02d"},
        {"timeleft", "ca", "Temps: %02d:%02d"},
        {"money", "en", "Money earned: %s $ \nTotal money: %s $ "},
        {"money", "es", "Dinero ganado: %s $ \nDinero total: %s $ "},
        {"money", "ca", "Diners guanyats: %s $ \nDiners totals: %s $ "},
        {"theend", "es",
         "Has derrotado el mal y salvado\ntu tierra.\n\nPero algo se aproxima desde\nlas profundidades del "
         "mar...\n\n\n...Fin???"},
        {"theend", "ca",
         "Has derrotat el mal i salvat\nla teva terra.\n\nPerò alguna cosa s'aproxima\ndes de les "
         "profunditats "
         "del mar...\n\n\n...Fi???"},
        {"leftHanded", "es", "Zurdo"},
        {"leftHanded", "ca", "Esquerrans"},
        {"musicOn", "es", "Música: Sí"},
        {"musicOn", "ca", "Música: Sí"},
        {"creditstitles", "en",
         "Main Programming:\n\n\nMusic and FX:\n\n\nConcept Art and Design:\n\n\nConga levels "
         "song:\n\n\n\n\nSpecial thanks:"},
        {"acabodeconseguir500", "en", "I just got $500 to buy new weapons!"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LocalizedStrings::getLocalizedString(c.key, c.language), c.text)
            << c.key << " in " << c.language;
    }
}

TEST(LocalizedStringsTable, CreditsTitlesKeepTheirHeadingRows) {
    // The credits screen lays the names over this text line by line: the five
    // headings must sit on the same rows in every language.
    auto headingRows = [](const std::string& text) {
        std::vector<int> rows;
        int row = 0;
        bool lineHasText = false;
        // The added break closes the last row. Without it "Special thanks:", which has no break
        // after it, would not be recorded.
        for (char c : text + "\n") {
            if (c == '\n') {
                // A row is recorded when its break is reached, and only if it held some character;
                // blank rows just advance the count.
                if (lineHasText) rows.push_back(row);
                ++row;
                lineHasText = false;
            } else {
                lineHasText = true;
            }
        }
        return rows;
    };
    const auto english = headingRows(LocalizedStrings::getLocalizedString("creditstitles", "en"));
    // Three breaks follow each of the first three headings, giving rows 0, 3, 6 and 9; five follow
    // the fourth, so the last lands on 14.
    EXPECT_EQ(english, (std::vector<int>{0, 3, 6, 9, 14}));
    // Equal break counts alone would miss a heading moved up or down between the same number of
    // rows, so the row numbers are compared.
    for (const char* language : {"es", "ca"}) {
        EXPECT_EQ(headingRows(LocalizedStrings::getLocalizedString("creditstitles", language)), english)
            << language;
    }
}

TEST(LocalizedStringsTable, UnknownKeysAndLanguagesGiveEmptyTextReportedOnce) {
    testsupport::LogCapture log;
    EXPECT_EQ(LocalizedStrings::getLocalizedString("nosuchkey", "en"), "");
    EXPECT_EQ(LocalizedStrings::getLocalizedString("nosuchkey", "en"), "");
    EXPECT_EQ(LocalizedStrings::getLocalizedString("play", "fr"), "");
    EXPECT_EQ(LocalizedStrings::getLocalizedString("", "es"), "");
    // Four lookups but three warnings: the repeated "nosuchkey" in "en" adds none.
    EXPECT_EQ(log.warningCount(), 3u);
    EXPECT_TRUE(log.hasWarning({"LocalizedStrings", "nosuchkey", "en"}));
    EXPECT_TRUE(log.hasWarning({"play", "fr"}));
    // A failed lookup leaves the table as it was.
    EXPECT_EQ(LocalizedStrings::getLocalizedString("play", "es"), "JUGAR");
    // The size is unchanged, so looking up an unknown key does not insert it.
    EXPECT_EQ(LocalizedStrings::keys().size(), 124u);
}

// The current language comes from the settings store, which follows the
// device until the player chooses.
class LocalizedStringsLanguage : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the unique name over the X's in place, so it needs a writable string, and
        // dir_ may only be copied from it afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "hs-text-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        ASSERT_TRUE(engine::KeyValueStore::getInstance()->open(dir_ + "/settings.db"));
        // Saves and clears the variables in array order, as TearDown pairs them by index. Clearing
        // keeps the locale of the machine running the tests from deciding the results.
        for (const char* name : kLocaleVariables) {
            const char* value = getenv(name);
            saved_.emplace_back(value ? value : "");
            unsetenv(name);
        }
        // Comes after the store is open and the environment is cleared, so settings created from
        // here on see only this test's state.
        UserSettings::resetForTests();
        LocalizedStrings::setLanguageOverride("");
    }

    void TearDown() override {
        LocalizedStrings::setLanguageOverride("");
        UserSettings::resetForTests();
        engine::KeyValueStore::getInstance()->close();
        // Bounded by saved_, not by the array: if SetUp stopped at a failed assertion before
        // saving anything, nothing is touched. An empty entry means the variable was unset.
        for (std::size_t i = 0; i < saved_.size(); ++i) {
            if (saved_[i].empty()) {
                unsetenv(kLocaleVariables[i]);
            } else {
                setenv(kLocaleVariables[i], saved_[i].c_str(), 1);
            }
        }
        std::error_code ec;
        // The error_code overload keeps a failed clean-up from throwing out of TearDown. The store
        // is closed first because its file lies in this folder.
        std::filesystem::remove_all(dir_, ec);
    }

    static void deviceLanguage(const char* locale) {
        // Setting LANG is enough because SetUp cleared the other three variables, which take
        // precedence over it.
        setenv("LANG", locale, 1);
        UserSettings::resetForTests();  // the device language is read once per session
    }

    static constexpr const char* kLocaleVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

  private:
    std::string dir_;
    std::vector<std::string> saved_;
};

TEST_F(LocalizedStringsLanguage, FollowsTheDeviceUntilThePlayerChooses) {
    struct Case {
        const char* locale;
        const char* play;
    };
    // French and the "C" locale fall back to English. Spanish and Catalan share "JUGAR", so this
    // loop cannot tell them apart; "resume" below can, as its three texts differ.
    for (const Case& c : {Case{"fr_FR.UTF-8", "PLAY"}, Case{"es_ES.UTF-8", "JUGAR"},
                          Case{"ca_ES.UTF-8", "JUGAR"}, Case{"C", "PLAY"}}) {
        deviceLanguage(c.locale);
        EXPECT_EQ(LocalizedStrings::getLocalizedString("play"), c.play) << c.locale;
    }

    deviceLanguage("fr_FR.UTF-8");
    EXPECT_EQ(LocalizedStrings::getLocalizedString("resume"), "Resume");
    // No reset follows the choice, so the new language must take effect within the same session.
    UserSettings::sharedInstance()->setLanguage("ca");
    EXPECT_EQ(LocalizedStrings::getLocalizedString("resume"), "Reprendre")
        << "a new choice applies to the next text";
    UserSettings::sharedInstance()->setLanguage("es");
    EXPECT_EQ(LocalizedStrings::getLocalizedString("resume"), "Reanudar");
}

TEST_F(LocalizedStringsLanguage, AnOverrideTakesThePlaceOfTheSettings) {
    // Device and override differ on purpose: "Sortir" can only come from the override, and "Salir"
    // after clearing it shows that the device's language is back.
    deviceLanguage("es_ES.UTF-8");
    LocalizedStrings::setLanguageOverride("ca");
    EXPECT_EQ(LocalizedStrings::currentLanguage(), "ca");
    EXPECT_EQ(LocalizedStrings::getLocalizedString("exit"), "Sortir");
    LocalizedStrings::setLanguageOverride("");
    EXPECT_EQ(LocalizedStrings::getLocalizedString("exit"), "Salir");
}

}  // namespace
