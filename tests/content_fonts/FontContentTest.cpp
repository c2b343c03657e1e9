// The generated bitmap fonts in the built resource tree: every font the game names loads in
// the engine without a complaint, in both SD and HD, holds every character the English,
// Spanish and Catalan texts need, and its HD copy is drawn at twice the SD size.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/render/BitmapFont.h"
#include "support/LogCapture.h"

namespace {

using engine::BitmapFont;
using engine::RefPtr;

const char* const kFonts[] = {"splashFont",  "levelCompletedFont", "buttonsFont",    "buttonsBigFont",
                              "dialogsFont", "creditsFont",        "armoryFont",     "armoryFontMini",
                              "pricesFont",  "bpricesFont"};

// Printable ASCII plus what the three languages add (written as UTF-8).
std::u32string requiredCharacters() {
    std::u32string chars;
    for (char32_t c = 0x20; c < 0x7F; ++c) chars += c;
    chars += U"áéíóúàèòïüñçÁÉÍÓÚÀÈÒÏÜÑÇ·¡¿«»‘’“”–—…€";
    return chars;
}

std::string hex(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", unsigned(c));
    return buf;
}

class FontContent : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->setResourceRoot(HS_RESOURCE_DIR);
        engine::FileUtils::getInstance()->setSearchPaths({});
        BitmapFont::removeAllFonts();
    }
    void TearDown() override {
        BitmapFont::removeAllFonts();
        engine::AutoreleasePool::shared().drain();
    }
};

TEST_F(FontContent, EveryFontLoadsCleanlyAndCoversTheThreeLanguages) {
    const std::u32string required = requiredCharacters();
    for (const char* folder : {"HD", "SD"}) {
        for (const char* name : kFonts) {
            std::string file = std::string(folder) + "/" + name + ".fnt";
            SCOPED_TRACE(file);
            testsupport::LogCapture log;
            RefPtr<BitmapFont> font(BitmapFont::load(file));
            ASSERT_TRUE(font) << "cannot load " << file << " (was the content target built?)";
            EXPECT_EQ(log.warningCount(), 0u) << "the engine complained about " << file;
            EXPECT_EQ(font->pageCount(), 1u);
            EXPECT_NE(font->page(0), nullptr);
            EXPECT_GT(font->lineHeight(), font->base());
            std::string missing;
            for (char32_t c : required)
                if (!font->glyph(std::uint32_t(c))) missing += hex(c) + " ";
            EXPECT_TRUE(missing.empty()) << "missing glyphs: " << missing;
            const BitmapFont::Glyph* space = font->glyph(' ');
            ASSERT_NE(space, nullptr);
            EXPECT_GT(space->xadvance, 0);
        }
    }
}

TEST_F(FontContent, HdFontsAreTwiceTheSdSize) {
    for (const char* name : kFonts) {
        SCOPED_TRACE(name);
        RefPtr<BitmapFont> hd(BitmapFont::load(std::string("HD/") + name + ".fnt"));
        RefPtr<BitmapFont> sd(BitmapFont::load(std::string("SD/") + name + ".fnt"));
        ASSERT_TRUE(hd && sd);
        EXPECT_NEAR(hd->size(), 2 * sd->size(), 1);
        EXPECT_NEAR(hd->lineHeight(), 2 * sd->lineHeight(), 4);
        // A caption measures about twice as wide in HD.
        int wHd = 0, wSd = 0;
        for (char c : std::string("Monsters left: 12")) {
            wHd += hd->glyph(std::uint32_t(c))->xadvance;
            wSd += sd->glyph(std::uint32_t(c))->xadvance;
        }
        EXPECT_NEAR(double(wHd) / wSd, 2.0, 0.25);
    }
}

}  // namespace
