// Every text of the game against docs/glossary.md: a variant the glossary
// rules out for a language must not appear, as a whole word, in a text of
// that language (the text table and the level sentences).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "engine/io/PlistValue.h"
#include "engine/io/PropertyList.h"
#include "text/LocalizedStrings.h"

using engine::PlistValue;

namespace {

struct RuledOut {
    std::string language;
    std::string variant;
    std::string term;
};

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The last column of the glossary's table: `es "pad"; ca "capoll"`.
std::vector<RuledOut> glossary() {
    std::vector<RuledOut> out;
    const std::string text = readAll(std::string(HS_SOURCE_DIR) + "/docs/glossary.md");
    const std::regex row(R"(^\| ([^|]+) \|.*\| ([^|]*) \|$)");
    const std::regex entry(R"re((en|es|ca) "([^"]+)")re");
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        std::smatch m;
        if (!std::regex_match(line, m, row) || line.rfind("| Term", 0) == 0) continue;
        const std::string term = m[1], cell = m[2];
        for (std::sregex_iterator it(cell.begin(), cell.end(), entry), stop; it != stop; ++it)
            out.push_back({(*it)[1], (*it)[2], term});
    }
    return out;
}

// Letters, digits and every byte of a multi-byte character make words.
bool wordByte(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= 0x80 || std::isalnum(u) || c == '\'' || c == '-';
}

bool containsWord(const std::string& text, const std::string& word) {
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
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
    for (int s = 0; s < 4; ++s)
        for (int l = 0; l < 20; ++l) {
            const std::string name = "lvl_" + std::to_string(s) + "_" + std::to_string(l) + ".plist";
            PlistValue root;
            std::string error;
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

TEST(Glossary, VariantsAreMatchedAsWholeWords) {
    EXPECT_TRUE(containsWord("el pad de control", "pad"));
    EXPECT_FALSE(containsWord("el padre", "pad"));
    EXPECT_TRUE(containsWord("Consigue 500$!", "500$"));
    EXPECT_FALSE(containsWord("Consigue 1500 $!", "500 $"));
    EXPECT_TRUE(containsWord("Capolls, aquí", "Capolls"));
    EXPECT_FALSE(containsWord("crisàl·lides", "crisàl"));
}

}  // namespace
