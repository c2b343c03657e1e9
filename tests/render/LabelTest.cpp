// Bitmap-font labels: glyphs placed by the .fnt metrics (offsets, advances,
// kerning, line height), accented letters through UTF-8, the three
// alignments, wrapping, missing glyphs and malformed font files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "RenderFixture.h"
#include "engine/nodes/Label.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/TextureCache.h"
#include "support/LogCapture.h"

using namespace engine;
using namespace rendertest;

namespace {

const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kBlack(0, 0, 0, 255);

// Glyphs are solid blocks of one colour each on a 64x32 page:
//   A  red    6x8  at (0,0)   xoffset 1 yoffset 2 xadvance 8
//   B  green  4x6  at (8,0)   xoffset 0 yoffset 4 xadvance 6   kerning A->B -2
//   é  blue   6x10 at (16,0)  xoffset 1 yoffset 0 xadvance 8
//   space     no pixels, xadvance 5
const char* kFnt =
    "info face=\"Blocks\" size=12 bold=0 italic=0 charset=\"\" unicode=1 padding=0,0,0,0 spacing=1,1\n"
    "common lineHeight=12 base=10 scaleW=64 scaleH=32 pages=1 packed=0\n"
    "page id=0 file=\"blocks.png\"\n"
    "chars count=4\n"
    "char id=65   x=0  y=0 width=6 height=8  xoffset=1 yoffset=2 xadvance=8 page=0 chnl=15\n"
    "char id=66   x=8  y=0 width=4 height=6  xoffset=0 yoffset=4 xadvance=6 page=0 chnl=15\n"
    "char id=233  x=16 y=0 width=6 height=10 xoffset=1 yoffset=0 xadvance=8 page=0 chnl=15\n"
    "char id=32   x=0  y=0 width=0 height=0  xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15\n"
    "kernings count=1\n"
    "kerning first=65 second=66 amount=-2\n";

class LabelTest : public RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        char pattern[] = "/tmp/hs_render_labelXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        write("blocks.fnt", kFnt);
        write("blocks.png", makePNG(64, 32, [](int x, int y) {
                  if (x < 6 && y < 8) return kRed;
                  if (x >= 8 && x < 12 && y < 6) return kGreen;
                  if (x >= 16 && x < 22 && y < 10) return kBlue;
                  return Color4B(0, 0, 0, 0);
              }));
        FileUtils::getInstance()->setResourceRoot(dir_);
    }
    void TearDown() override {
        BitmapFont::removeAllFonts();
        TextureCache::getInstance()->removeAllTextures();
        std::system(("rm -rf '" + dir_ + "'").c_str());
        RenderTest::TearDown();
    }
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ + "/" + name, std::ios::binary) << bytes;
    }
    static std::string rects(const Label* label) {
        std::string out;
        for (const Label::GlyphQuad& g : label->getGlyphs()) out += toString(g.rect) + " ";
        return out;
    }
    std::string dir_;
};

}  // namespace

TEST_F(LabelTest, GlyphsFollowTheMetricsInEachAlignment) {
    const std::string text =
        "AB\n\xC3\xA9"
        "A";  // "AB" newline "éA"
    struct Case {
        TextAlignment alignment;
        const char* glyphs;  // A, B on line 1 (12 wide, shifted), é, A on line 2 (16 wide)
    } cases[] = {
        {TextAlignment::Left, "{{1,14},{6,8}} {{6,14},{4,6}} {{1,2},{6,10}} {{9,2},{6,8}} "},
        {TextAlignment::Center, "{{3,14},{6,8}} {{8,14},{4,6}} {{1,2},{6,10}} {{9,2},{6,8}} "},
        {TextAlignment::Right, "{{5,14},{6,8}} {{10,14},{4,6}} {{1,2},{6,10}} {{9,2},{6,8}} "},
    };
    for (const Case& c : cases) {
        Label* label = Label::create(text, "blocks.fnt", 0, c.alignment);
        EXPECT_EQ(label->getContentSize(), Size(16, 24));
        EXPECT_EQ(label->getLineCount(), 2u);
        EXPECT_EQ(rects(label), c.glyphs) << int(c.alignment);
    }
}

TEST_F(LabelTest, RendersTheAccentedLineWhereTheMetricsSay) {
    Label* label = Label::create(
        "AB\n\xC3\xA9"
        "A",
        "blocks.fnt", 0, TextAlignment::Right);
    label->setAnchorPoint(Vec2());
    label->setPosition(20, 30);
    label->setScale(2);
    Pixels px = render(label);
    EXPECT_TRUE(colorNear(px.at(36, 66), kRed)) << "A of line 1, shifted right by 4";
    EXPECT_TRUE(colorNear(px.at(44, 64), kGreen)) << "B pulled left by the kerning";
    EXPECT_TRUE(colorNear(px.at(28, 44), kBlue)) << "the accented letter";
    EXPECT_TRUE(colorNear(px.at(44, 40), kRed)) << "A of line 2";
    EXPECT_TRUE(colorNear(px.at(36, 40), kBlack)) << "between the glyphs of line 2";
    EXPECT_TRUE(colorNear(px.at(24, 66), kBlack)) << "left of the right-aligned short line";

    label->setColor(Color3B(0, 0, 0));
    label->setOpacity(0);
    EXPECT_TRUE(colorNear(render(label).at(28, 44), kBlack)) << "colour and opacity tint the glyphs";
}

TEST_F(LabelTest, WrapsAtSpacesAndInsideOverlongWords) {
    Label* label = Label::create("AB AB ABABAB", "blocks.fnt", 24, TextAlignment::Left);
    ASSERT_EQ(label->getLineCount(), 4u);  // "AB" / "AB" / "ABAB" / "AB"
    EXPECT_EQ(label->getContentSize(), Size(24, 48));
    std::vector<int> perLine(4, 0);
    for (const Label::GlyphQuad& g : label->getGlyphs()) ++perLine[std::size_t(g.line)];
    EXPECT_EQ(perLine, (std::vector<int>{2, 2, 4, 2}));
    // Every line starts at the left edge: its first A sits at x = xoffset.
    for (const Label::GlyphQuad& g : label->getGlyphs()) {
        if (g.codePoint == 'A' && g.rect.minX() < 4) {
            EXPECT_FLOAT_EQ(g.rect.minX(), 1.f);
        }
    }
    // Centred, the short lines move by half the difference.
    label->setAlignment(TextAlignment::Center);
    EXPECT_FLOAT_EQ(label->getGlyphs()[0].rect.minX(), 1.f + 6.f);
    // No width: one line, spaces kept.
    label->setWidth(0);
    EXPECT_EQ(label->getLineCount(), 1u);
    EXPECT_EQ(label->getContentSize().width, 12 + 5 + 12 + 5 + 36);
}

TEST_F(LabelTest, MissingGlyphsAreSkippedWithOneLogLine) {
    testsupport::LogCapture log;
    Label* label = Label::create("AxAx\xE2\x82\xAC", "blocks.fnt");  // x and the euro sign are missing
    EXPECT_EQ(label->getGlyphs().size(), 2u);
    EXPECT_EQ(label->getContentSize().width, 16) << "missing glyphs take no room";
    EXPECT_EQ(log.warningCount(), 1u);
    EXPECT_TRUE(log.hasWarning({"blocks.fnt", "U+0078", "U+20AC"}));
    label->setAlignment(TextAlignment::Right);  // the same text laid out again: no new line
    EXPECT_EQ(log.warningCount(), 1u);
    // Malformed UTF-8 shows as the replacement character, which is missing too.
    Label::create("A\xC3", "blocks.fnt");
    EXPECT_TRUE(log.hasWarning({"U+FFFD"}));
}

TEST_F(LabelTest, MalformedFontFiles) {
    testsupport::LogCapture log;
    // Bad lines are skipped (with the line number), the rest of the font works.
    write("bad_lines.fnt",
          "common lineHeight=12 base=10\n"
          "page id=0 file=\"blocks.png\"\n"
          "char id=65 x=0 y=0 width=6 height=8 xadvance=8\n"
          "char id=66 x=zz y=0 width=4 height=6\n"
          "char x=8 y=0 width=4 height=6\n"
          "char id=67 x=60 y=0 width=10 height=6 xadvance=4\n"
          "kerning first=65 amount=3\n"
          "page id=0 file=\"unterminated\n");
    BitmapFont* font = BitmapFont::load("bad_lines.fnt");
    ASSERT_NE(font, nullptr);
    EXPECT_NE(font->glyph('A'), nullptr);
    EXPECT_EQ(font->glyph('B'), nullptr);
    EXPECT_EQ(font->glyph('C'), nullptr) << "outside its page";
    EXPECT_TRUE(log.hasWarning({"bad_lines.fnt", "line 4"}));
    EXPECT_TRUE(log.hasWarning({"bad_lines.fnt", "line 5"}));
    EXPECT_TRUE(log.hasWarning({"bad_lines.fnt", "line 7"}));
    EXPECT_TRUE(log.hasWarning({"bad_lines.fnt", "line 8", "quote"}));
    EXPECT_TRUE(log.hasWarning({"bad_lines.fnt", "glyph 67", "outside"}));

    // Unusable fonts: refused with a reason; a label on them stays empty.
    struct Case {
        const char* file;
        std::string text;
        const char* reason;
    } cases[] = {
        {"no_common.fnt", "page id=0 file=\"blocks.png\"\nchar id=65 x=0 y=0 width=6 height=8\n", "common"},
        {"no_page.fnt", "common lineHeight=12\nchar id=65 x=0 y=0 width=6 height=8\n", "page"},
        {"missing_page.fnt", "common lineHeight=12\npage id=0 file=\"nothere.png\"\n", "nothere.png"},
        {"escaping_page.fnt", "common lineHeight=12\npage id=0 file=\"../../etc/passwd\"\n", "passwd"},
        {"binary.fnt", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11), "common"},
    };
    for (const Case& c : cases) {
        log.clear();
        write(c.file, c.text);
        EXPECT_EQ(BitmapFont::load(c.file), nullptr) << c.file;
        EXPECT_TRUE(log.hasWarning({c.file, c.reason})) << c.file;
        Label* label = Label::create("AB", c.file);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getContentSize(), Size()) << c.file;
        render(label);  // draws nothing, does not crash
    }
    EXPECT_EQ(Label::create("AB", "absent.fnt")->getString(), "AB");
}

TEST_F(LabelTest, AFontShortOfTheGlyphsItDeclaresIsReported) {
    testsupport::LogCapture log;
    ASSERT_NE(BitmapFont::load("blocks.fnt"), nullptr);
    EXPECT_FALSE(log.hasWarning({"blocks.fnt"})) << "all four declared glyphs are there";
    // The same file having lost its last glyph lines.
    std::string cut = kFnt;
    cut.erase(cut.find("char id=233"), cut.find("kernings") - cut.find("char id=233"));
    write("cut.fnt", cut);
    BitmapFont* font = BitmapFont::load("cut.fnt");
    ASSERT_NE(font, nullptr) << "still used for what it has";
    EXPECT_NE(font->glyph('A'), nullptr);
    EXPECT_TRUE(log.hasWarning({"cut.fnt", "declares 4 glyphs", "has 2 usable"}));
}
