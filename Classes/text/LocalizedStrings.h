// LocalizedStrings: the built-in table of every text the game shows (menus,
// dialogs, level messages, Armory names and features, share texts), each in
// English ("en"), Spanish ("es") and Catalan ("ca"), looked up by a short key.
//
// The current language is the one UserSettings decides (the player's choice,
// else the device language when it is Spanish or Catalan, else English) and is
// asked at every lookup, so a change in the options applies to the next text
// fetched. Texts keep their line breaks and their printf placeholders ("%d",
// "%s", "%02d"); callers fill those in. The table is built on the first lookup
// and never changes afterwards.
#pragma once

#include <string>
#include <vector>

class LocalizedStrings {
  public:
    // The text of key in the current language; "" (and one warning per key and
    // language) when the table does not hold it.
    static std::string getLocalizedString(const std::string& key);
    // The same lookup in the given language.
    static std::string getLocalizedString(const std::string& key, const std::string& language);

    // Builds the table unless it is built already. Every lookup calls it.
    static void loadLocalizedStrings();

    // The keys in table order, and the languages every key has.
    static const std::vector<std::string>& keys();
    static const std::vector<std::string>& languages();

    // Makes lookups use this language instead of asking UserSettings (tools
    // and tests that run without a settings store); "" follows the settings
    // again.
    static void setLanguageOverride(const std::string& language);
    static const std::string& languageOverride();

    // The language lookups use now: the override, else UserSettings'.
    static std::string currentLanguage();
};
