// Every text of the game against docs/glossary.md: a variant the glossary
// rules out for a language must not appear, as a whole word, in a text of
// that language (the text table and the level sentences).
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/PlistValue.h"
#include "engine/io/PropertyList.h"
#include "text/LocalizedStrings.h"

using engine::PlistValue;

namespace {

// One quoted entry of the glossary's last column. A row ending in `es "pad"; ca "capoll"` gives
// two of these, both with the row's first column as term; language is later compared with a Text's
// language, and term serves the failure message.
struct RuledOut {
    std::string language;
    std::string variant;
    std::string term;
};

// A file that cannot be opened reads as an empty string, so a missing glossary shows up in the
// tests' minimum row counts, not here.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The glossary's lines, each under the heading of its section ("" before the
// first "## ").
std::vector<std::pair<std::string, std::string>> glossaryLines() {
    std::vector<std::pair<std::string, std::string>> out;
    const std::string text = readAll(std::string(HS_SOURCE_DIR) + "/docs/glossary.md");
    std::string section;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a newline still counts: end becomes the text's size, and start then
        // passes it and stops the loop.
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        // A heading sets the section and is not returned itself. "### " does not match, because
        // its third character is not a space, so such a line stays in the section around it.
        if (line.rfind("## ", 0) == 0)
            section = line.substr(3);
        else
            out.emplace_back(section, line);
    }
    return out;
}

// The last column of the terms' table: `es "pad"; ca "capoll"`.
std::vector<RuledOut> glossary() {
    std::vector<RuledOut> out;
    // The greedy middle makes the second group the last column, whatever number of columns lies
    // between; a row needs at least three to match.
    const std::regex row(R"(^\| ([^|]+) \|.*\| ([^|]*) \|$)");
    const std::regex entry(R"re((en|es|ca) "([^"]+)")re");
    for (const auto& [section, line] : glossaryLines()) {
        std::smatch m;
        // Just the rows before the first "## " count, so the buttons' table further down cannot
        // add rules.
        if (!section.empty() || !std::regex_match(line, m, row) || line.rfind("| Term", 0) == 0) continue;
        // The cell is copied into a named string because the regex iterator below keeps iterators
        // into it and needs it alive for the whole loop.
        const std::string term = m[1], cell = m[2];
        for (std::sregex_iterator it(cell.begin(), cell.end(), entry), stop; it != stop; ++it)
            out.push_back({(*it)[1], (*it)[2], term});
    }
    return out;
}

struct ButtonLabel {
    std::string key;
    std::string es;
    std::string ca;
};

// The buttons' table: key, English, Spanish, Catalan.
std::vector<ButtonLabel> buttonLabels() {
    std::vector<ButtonLabel> out;
    // The row must have exactly four filled cells. English is matched but not captured, so groups
    // 1, 2 and 3 are key, Spanish and Catalan.
    const std::regex row(R"(^\| ([^|]+) \| [^|]+ \| ([^|]+) \| ([^|]+) \|$)");
    for (const auto& [section, line] : glossaryLines()) {
        std::smatch m;
        if (section != "Buttons and menu entries" || !std::regex_match(line, m, row) ||
            line.rfind("| Key", 0) == 0)
            continue;
        out.push_back({m[1], m[2], m[3]});
    }
    return out;
}

// The first word of a label, lower-cased in ASCII, without the Spanish
// opening marks or a closing question mark.
std::string firstWord(std::string label) {
    // The marks take two bytes each in UTF-8, hence the erase by string length. "¿Comprar?" loses
    // two bytes here, then its "?", and ends as "comprar".
    for (const char* mark : {"¡", "¿"})
        while (label.rfind(mark, 0) == 0) label.erase(0, std::string(mark).size());
    // A label without a space gives npos, and substr then takes all of it.
    std::string word = label.substr(0, label.find(' '));
    while (!word.empty() && (word.back() == '?' || word.back() == '!')) word.pop_back();
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word;
}

// Infinitives, with the weak pronouns Catalan hangs on them ("tornar-hi") and
// the ones Spanish joins to them ("comprarlo").
bool isInfinitive(const std::string& language, const std::string& word) {
    // The whole word must match: "tornar-hi" is "torn" + "ar" + "-hi", while "torna-hi" has no
    // infinitive ending before its hyphen. This tests endings, not a dictionary.
    static const std::regex ca(R"(.*(ar|er|ir|re)(-(hi|ho|la|les|li|lo|los|ne|s'hi))?)");
    static const std::regex es(R"(.*(ar|er|ir)(la|las|le|les|lo|los|se)?)");
    // Any language but "ca" is tested by the Spanish pattern.
    return std::regex_match(word, language == "ca" ? ca : es);
}

// Letters, digits and every byte of a multi-byte character make words.
bool wordByte(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= 0x80 || std::isalnum(u) || c == '\'' || c == '-';
}

// The search is by bytes and case-sensitive. The word must not be empty, since front() and back()
// are read; the glossary's entry pattern guarantees at least one character.
bool containsWord(const std::string& text, const std::string& word) {
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        // A boundary is asked for only where the variant itself starts or ends with a word byte.
        // "500$" may be followed by anything, but "500 $" is refused inside "1500 $" because a
        // digit precedes it.
        const bool startOk = at == 0 || !wordByte(word.front()) || !wordByte(text[at - 1]);
        const std::size_t after = at + word.size();
        const bool endOk = after == text.size() || !wordByte(word.back()) || !wordByte(text[after]);
        if (startOk && endOk) return true;
    }
    return false;
}

struct Text {
    std::string where;
    std::string language;
    std::string text;
};

std::vector<Text> gameTexts() {
    std::vector<Text> out;
    for (const std::string& key : LocalizedStrings::keys())
        for (const std::string& language : LocalizedStrings::languages())
            out.push_back(
                {"text \"" + key + "\"", language, LocalizedStrings::getLocalizedString(key, language)});
    // Names run from lvl_0_0.plist to lvl_3_19.plist, 80 files in all.
    for (int s = 0; s < 4; ++s)
        for (int l = 0; l < 20; ++l) {
            const std::string name = "lvl_" + std::to_string(s) + "_" + std::to_string(l) + ".plist";
            PlistValue root;
            std::string error;
            // EXPECT, because ASSERT cannot return from a function with a result. A bad file is
            // reported and the loop goes on to the others.
            EXPECT_TRUE(engine::PropertyList::parse(readAll(std::string(HS_LEVELS_SHIPPED) + "/" + name),
                                                    root, &error))
                << name << ": " << error;
            if (!root.isDict() || !root.hasKey("dialogs")) continue;
            const PlistValue& dialogs = root.get("dialogs");
            for (const char* language : {"en", "es", "ca"}) {
                if (!dialogs.hasKey(language)) continue;
                const PlistValue& list = dialogs.get(language);
                for (std::size_t i = 0; i < list.size(); ++i)
                    out.push_back({name + " sentence " + std::to_string(i + 1), language, list.at(i).text()});
            }
        }
    return out;
}

TEST(Glossary, NoTextUsesAVariantItRulesOut) {
    const std::vector<RuledOut> rules = glossary();
    // Without these minimum counts an empty table or text list would let the loops below pass
    // without comparing anything.
    ASSERT_GE(rules.size(), 10u) << "docs/glossary.md lost its table";
    const std::vector<Text> texts = gameTexts();
    ASSERT_GT(texts.size(), 300u);
    for (const RuledOut& r : rules)
        for (const Text& t : texts)
            if (t.language == r.language && containsWord(t.text, r.variant))
                ADD_FAILURE() << t.where << " (" << t.language << ") uses \"" << r.variant
                              << "\", which the glossary "
                              << "rules out for " << r.term << ": " << t.text;
}

TEST(Glossary, ButtonsNameTheirActionInTheInfinitive) {
    const std::vector<ButtonLabel> labels = buttonLabels();
    ASSERT_GE(labels.size(), 10u) << "docs/glossary.md lost its buttons' table";
    for (const ButtonLabel& b : labels)
        for (const auto& [language, written] : {std::pair{"es", b.es}, std::pair{"ca", b.ca}}) {
            // The infinitive is checked on the text the game shows, not on the glossary's cell, so
            // each can fail on its own.
            const std::string text = LocalizedStrings::getLocalizedString(b.key, language);
            EXPECT_EQ(text, written) << "\"" << b.key << "\" (" << language << ") differs from the glossary";
            EXPECT_TRUE(isInfinitive(language, firstWord(text)))
                << "\"" << b.key << "\" (" << language << ") is not in the infinitive: " << text;
        }
}

TEST(Glossary, InfinitivesAreToldFromImperatives) {
    struct Case {
        const char* language;
        const char* label;
        bool infinitive;
    };
    for (const Case& c :
         {Case{"ca", "Tornar-hi", true}, Case{"ca", "Reprendre", true}, Case{"ca", "Aconseguir 500 $", true},
          Case{"ca", "Torna-hi", false}, Case{"ca", "Surt", false}, Case{"ca", "Continua", false},
          Case{"es", "¿Comprar?", true}, Case{"es", "¡Consigue 500 $!", false},
          Case{"es", "Continúa", false}})
        EXPECT_EQ(isInfinitive(c.language, firstWord(c.label)), c.infinitive) << c.label;
}

TEST(Glossary, VariantsAreMatchedAsWholeWords) {
    EXPECT_TRUE(containsWord("el pad de control", "pad"));
    EXPECT_FALSE(containsWord("el padre", "pad"));
    EXPECT_TRUE(containsWord("Consigue 500$!", "500$"));
    EXPECT_FALSE(containsWord("Consigue 1500 $!", "500 $"));
    EXPECT_TRUE(containsWord("Capolls, aquí", "Capolls"));
    // The middle dot is a multi-byte character, so its first byte continues the word and "crisàl"
    // does not end there.
    EXPECT_FALSE(containsWord("crisàl·lides", "crisàl"));
}

}  // namespace
