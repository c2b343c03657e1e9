// Every text of the table, in every language, against the bitmap fonts the
// screens show it in (both the SD and HD copies): a character a font lacks
// would be drawn as nothing. The Armory's localised item descriptions are
// checked against the pop-up's font too. Needs the built content tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "armory/ArmoryCatalogue.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Utf8.h"
#include "engine/render/BitmapFont.h"
#include "text/LocalizedStrings.h"

namespace {

namespace fs = std::filesystem;

std::string describe(char32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

// Where each key is shown. Texts that reach the player outside the bitmap
// fonts (the share post, the system message box) are held to the dialog font
// as well, in case a screen shows them.
const std::map<std::string, std::vector<std::string>>& fontsByKey() {
    static const std::map<std::string, std::vector<std::string>> map = [] {
        std::map<std::string, std::vector<std::string>> m;
        auto put = [&m](std::vector<std::string> fonts, std::initializer_list<const char*> keys) {
            for (const char* key : keys) {
                auto& list = m[key];
                list.insert(list.end(), fonts.begin(), fonts.end());
            }
        };
        // intro captions and the closing text over the final picture
        put({"splashFont"}, {"splash1", "splash2", "theend"});
        put({"creditsFont"}, {"creditstitles"});
        // dialogs, pop-up texts, tutorial captions, the information label,
        // loading screen, money panel, level sentences, Armory pop-up
        put({"dialogsFont"}, {"resetdata",
                              "tutorial1",
                              "tutorial2",
                              "tutorial3",
                              "tutorial4",
                              "upgrade?",
                              "buy?",
                              "price",
                              "loading",
                              "monstersleft",
                              "killboss",
                              "killallbosses",
                              "timeleft",
                              "money",
                              "leveln",
                              "levelnhumans",
                              "levelncrisalidas",
                              "cansharefb",
                              "cannotsharefb",
                              "money500title",
                              "money500msg",
                              "salvaplaneta",
                              "acabodeconseguir500",
                              "damage",
                              "reload",
                              "ammunition",
                              "automatic",
                              "noreload",
                              "infiniteammunition",
                              "lowaccuracy",
                              "effectradius",
                              "highaccuracy",
                              "fireduration",
                              "firedamage",
                              "freezes",
                              "effectduration",
                              "affectsall"});
        // captions of ordinary buttons: menus, settings, pop-ups, pause, end of level, dialogs
        put({"buttonsFont"},
            {"play",      "musicOn", "musicOff", "soundsOn", "soundsOff", "leftHanded", "rightHanded",
             "resetData", "credits", "tutorial", "armory",   "continue",  "go",         "ok",
             "yes",       "no",      "resume",   "exit",     "retry",     "next"});
        // more options, the keyboard's bindings and the scores: buttons, bars and lines
        put({"buttonsFont"},
            {"moreoptions",   "musicvolume",  "effectsvolume", "windowed",    "fullscreen",   "aimassistOn",
             "aimassistOff",  "rumbleOn",     "rumbleOff",     "calmOn",      "calmOff",      "keyboard",
             "keydefaults",   "aimup",        "aimdown",       "aimleft",     "aimright",     "fire",
             "specialweapon", "specialskill", "pause",         "keypress",    "keyinuse",     "keyreserved",
             "keysaved",      "scores",       "scoreskilled",  "scoresstars", "scoreslevels", "scoresbest",
             "scoresnone"});
        // the gamepad's bindings: its button, its prompt and the d-pad's directions
        put({"buttonsFont"}, {"gamepad", "padpress", "dpadup", "dpaddown", "dpadleft", "dpadright"});
        // captions of big buttons: mode menu, share, Armory list
        put({"buttonsBigFont"},
            {"normalmode", "endlessmode", "getcoins", "sharefb", "upgrade", "buy", "equip"});
        // the board's big announcements
        put({"levelCompletedFont"}, {"levelcompleted", "levelcompletedn", "youdied", "dontkillhuman"});
        // item names: Armory rows and the family tabs ("-" for an empty tab)
        put({"armoryFont", "armoryFontMini"},
            {"-", "rifle", "shotgun", "assault", "smg", "minigun", "plasmagun", "grenade", "missilelauncher",
             "napalmg", "timegrenade", "nucleargren", "bombardment", "napalmbomb", "nuclearbomb"});
        return m;
    }();
    return map;
}

class FontCoverage : public ::testing::Test {
  protected:
    void SetUp() override {
        const fs::path root = HS_RESOURCE_DIR;
        for (const char* folder : {"SD", "HD"}) {
            if (!fs::exists(root / folder / "dialogsFont.fnt")) {
                GTEST_SKIP() << "no fonts in " << (root / folder)
                             << ": build the `content` target first (the full test run does)";
            }
        }
    }

    // The font of the given name and folder, read once with the game's own
    // .fnt parser (its pages are not needed here).
    const engine::BitmapFont* font(const std::string& folder, const std::string& name) {
        const std::string id = folder + "/" + name;
        auto it = fonts_.find(id);
        if (it != fonts_.end()) return it->second.get();
        const fs::path path = fs::path(HS_RESOURCE_DIR) / folder / (name + ".fnt");
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        engine::BitmapFont* parsed = engine::BitmapFont::parse(text.str(), id + ".fnt", folder, false);
        EXPECT_TRUE(parsed && parsed->glyphCount() > 0) << path << " holds no usable font";
        const engine::BitmapFont* kept = fonts_.emplace(id, parsed).first->second.get();
        engine::AutoreleasePool::shared().drain();  // the map holds the font now
        return kept;
    }

    // Failures name the text, the font and the missing characters.
    void expectCovered(const std::string& what, const std::string& text, const std::string& fontName) {
        std::vector<std::uint32_t> codePoints;
        ASSERT_TRUE(engine::decodeUtf8(text, codePoints)) << what << " is not valid UTF-8";
        for (const char* folder : {"SD", "HD"}) {
            const engine::BitmapFont* f = font(folder, fontName);
            if (!f) continue;
            std::string missing;
            for (char32_t cp : codePoints) {
                if (cp == '\n' || cp == '\r' || cp == '\t') continue;
                if (!f->glyph(cp)) missing += " " + describe(cp);
            }
            EXPECT_TRUE(missing.empty())
                << what << " in " << folder << "/" << fontName << ".fnt lacks" << missing;
        }
    }

  private:
    std::map<std::string, engine::RefPtr<engine::BitmapFont>> fonts_;
};

TEST_F(FontCoverage, EveryTextHasEveryGlyphInItsFonts) {
    const auto& map = fontsByKey();
    for (const std::string& key : LocalizedStrings::keys()) {
        auto fonts = map.find(key);
        ASSERT_NE(fonts, map.end()) << "no font is known for the key \"" << key << "\"";
        for (const std::string& language : LocalizedStrings::languages()) {
            const std::string text = LocalizedStrings::getLocalizedString(key, language);
            for (const std::string& fontName : fonts->second) {
                expectCovered("\"" + key + "\" (" + language + ")", text, fontName);
            }
        }
    }
    for (const auto& entry : map) {
        EXPECT_FALSE(LocalizedStrings::getLocalizedString(entry.first, "en").empty())
            << "the font list names \"" << entry.first << "\", which the table lacks";
    }
}

TEST_F(FontCoverage, ArmoryDescriptionsHaveEveryGlyphInThePopUpFont) {
    using Family = ArmoryCatalogue::Family;
    for (Family family : {Family::Weapon, Family::SpecialWeapon, Family::SpecialSkill}) {
        for (int type = 1; type < ArmoryCatalogue::rowCount(family); ++type) {
            for (int column = 0; column < ArmoryCatalogue::kColumns; ++column) {
                for (const std::string& language : LocalizedStrings::languages()) {
                    const std::string text = ArmoryCatalogue::localizeDescription(
                        ArmoryCatalogue::dialog(family, type, column), language);
                    expectCovered("description \"" + text + "\"", text, "dialogsFont");
                }
            }
        }
    }
}

}  // namespace
