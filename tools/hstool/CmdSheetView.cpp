// sheet SHEET.plist [--animation PREFIX] [--fps N] [--contact OUT.png] [--font FILE.fnt]
//       [--resources DIR] [window options]
//
// Shows a sprite sheet for review: every frame in a grid, each inside a box of
// its untrimmed size (so trimming and offsets show) with its name under it.
// With --animation the frames PREFIX1..PREFIXn play beside the grid (Space
// pauses, Escape or closing the window quits). With --contact the grid is
// drawn headless and written as a PNG contact sheet instead.
//
// The sheet is a name in the resource tree when --resources is given
// ("HD/zombie.plist"), else a file path (its folder becomes the resource
// root). Names are drawn with the given bitmap font, or with a small built-in
// one. Window options are the game's: --size WxH, --fullscreen, --headless,
// --frames N, --screenshot FILE.
#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Command.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/RepeatForever.h"
#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Application.h"
#include "engine/platform/ControlInput.h"
#include "engine/platform/DesktopHost.h"
#include "engine/platform/GLContext.h"
#include "engine/platform/GLView.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace {

namespace fs = std::filesystem;
using engine::Color4B;
using engine::Size;
using engine::Vec2;

// --- built-in label font: 5x7 glyphs (descenders reach an eighth row) for
// printable ASCII, one byte per glyph row (the low five bits are the pixels,
// left to right) ---

constexpr int kGlyphW = 5, kGlyphH = 8, kCellW = 6, kCellH = 9, kFirstChar = 32, kLastChar = 126;
// Indexed by character code minus kFirstChar, so the rows must stay in ASCII order without gaps:
// 'A' is 65 and is found at 65 - 32 = 33. The size, 126 - 32 + 1 = 95, follows from the two
// constants.
constexpr std::uint8_t kGlyphs[kLastChar - kFirstChar + 1][kGlyphH] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // ' '
    {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04, 0x00},  // '!'
    {0x0A, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // '"'
    {0x0A, 0x0A, 0x1F, 0x0A, 0x1F, 0x0A, 0x0A, 0x00},  // '#'
    {0x04, 0x0F, 0x14, 0x0E, 0x05, 0x1E, 0x04, 0x00},  // '$'
    {0x18, 0x19, 0x02, 0x04, 0x08, 0x13, 0x03, 0x00},  // '%'
    {0x0C, 0x12, 0x14, 0x08, 0x15, 0x12, 0x0D, 0x00},  // '&'
    {0x04, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // '\''
    {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02, 0x00},  // '('
    {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08, 0x00},  // ')'
    {0x00, 0x04, 0x15, 0x0E, 0x15, 0x04, 0x00, 0x00},  // '*'
    {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00, 0x00},  // '+'
    {0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08, 0x00},  // ','
    {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00, 0x00},  // '-'
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C, 0x00},  // '.'
    {0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x00, 0x00},  // '/'
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E, 0x00},  // '0'
    {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E, 0x00},  // '1'
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F, 0x00},  // '2'
    {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E, 0x00},  // '3'
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02, 0x00},  // '4'
    {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E, 0x00},  // '5'
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E, 0x00},  // '6'
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08, 0x00},  // '7'
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E, 0x00},  // '8'
    {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C, 0x00},  // '9'
    {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00, 0x00},  // ':'
    {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x04, 0x08, 0x00},  // ';'
    {0x02, 0x04, 0x08, 0x10, 0x08, 0x04, 0x02, 0x00},  // '<'
    {0x00, 0x00, 0x1F, 0x00, 0x1F, 0x00, 0x00, 0x00},  // '='
    {0x08, 0x04, 0x02, 0x01, 0x02, 0x04, 0x08, 0x00},  // '>'
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04, 0x00},  // '?'
    {0x0E, 0x11, 0x01, 0x0D, 0x15, 0x15, 0x0E, 0x00},  // '@'
    {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11, 0x00},  // 'A'
    {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E, 0x00},  // 'B'
    {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E, 0x00},  // 'C'
    {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C, 0x00},  // 'D'
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F, 0x00},  // 'E'
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10, 0x00},  // 'F'
    {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F, 0x00},  // 'G'
    {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11, 0x00},  // 'H'
    {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E, 0x00},  // 'I'
    {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C, 0x00},  // 'J'
    {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11, 0x00},  // 'K'
    {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F, 0x00},  // 'L'
    {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11, 0x00},  // 'M'
    {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x00},  // 'N'
    {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E, 0x00},  // 'O'
    {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10, 0x00},  // 'P'
    {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D, 0x00},  // 'Q'
    {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11, 0x00},  // 'R'
    {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E, 0x00},  // 'S'
    {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x00},  // 'T'
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E, 0x00},  // 'U'
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04, 0x00},  // 'V'
    {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A, 0x00},  // 'W'
    {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11, 0x00},  // 'X'
    {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04, 0x00},  // 'Y'
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F, 0x00},  // 'Z'
    {0x0E, 0x08, 0x08, 0x08, 0x08, 0x08, 0x0E, 0x00},  // '['
    {0x00, 0x10, 0x08, 0x04, 0x02, 0x01, 0x00, 0x00},  // backslash
    {0x0E, 0x02, 0x02, 0x02, 0x02, 0x02, 0x0E, 0x00},  // ']'
    {0x04, 0x0A, 0x11, 0x00, 0x00, 0x00, 0x00, 0x00},  // '^'
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1F, 0x00},  // '_'
    {0x08, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // '`'
    {0x00, 0x00, 0x0E, 0x01, 0x0F, 0x11, 0x0F, 0x00},  // 'a'
    {0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x1E, 0x00},  // 'b'
    {0x00, 0x00, 0x0E, 0x10, 0x10, 0x11, 0x0E, 0x00},  // 'c'
    {0x01, 0x01, 0x0D, 0x13, 0x11, 0x11, 0x0F, 0x00},  // 'd'
    {0x00, 0x00, 0x0E, 0x11, 0x1F, 0x10, 0x0E, 0x00},  // 'e'
    {0x06, 0x09, 0x08, 0x1C, 0x08, 0x08, 0x08, 0x00},  // 'f'
    {0x00, 0x00, 0x0F, 0x11, 0x11, 0x0F, 0x01, 0x0E},  // 'g'
    {0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x11, 0x00},  // 'h'
    {0x04, 0x00, 0x0C, 0x04, 0x04, 0x04, 0x0E, 0x00},  // 'i'
    {0x02, 0x00, 0x06, 0x02, 0x02, 0x02, 0x12, 0x0C},  // 'j'
    {0x10, 0x10, 0x12, 0x14, 0x18, 0x14, 0x12, 0x00},  // 'k'
    {0x0C, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E, 0x00},  // 'l'
    {0x00, 0x00, 0x1A, 0x15, 0x15, 0x11, 0x11, 0x00},  // 'm'
    {0x00, 0x00, 0x16, 0x19, 0x11, 0x11, 0x11, 0x00},  // 'n'
    {0x00, 0x00, 0x0E, 0x11, 0x11, 0x11, 0x0E, 0x00},  // 'o'
    {0x00, 0x00, 0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10},  // 'p'
    {0x00, 0x00, 0x0F, 0x11, 0x11, 0x0F, 0x01, 0x01},  // 'q'
    {0x00, 0x00, 0x16, 0x19, 0x10, 0x10, 0x10, 0x00},  // 'r'
    {0x00, 0x00, 0x0E, 0x10, 0x0E, 0x01, 0x1E, 0x00},  // 's'
    {0x08, 0x08, 0x1C, 0x08, 0x08, 0x09, 0x06, 0x00},  // 't'
    {0x00, 0x00, 0x11, 0x11, 0x11, 0x13, 0x0D, 0x00},  // 'u'
    {0x00, 0x00, 0x11, 0x11, 0x11, 0x0A, 0x04, 0x00},  // 'v'
    {0x00, 0x00, 0x11, 0x11, 0x15, 0x15, 0x0A, 0x00},  // 'w'
    {0x00, 0x00, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x00},  // 'x'
    {0x00, 0x00, 0x11, 0x11, 0x11, 0x0F, 0x01, 0x0E},  // 'y'
    {0x00, 0x00, 0x1F, 0x02, 0x04, 0x08, 0x1F, 0x00},  // 'z'
    {0x02, 0x04, 0x04, 0x08, 0x04, 0x04, 0x02, 0x00},  // '{'
    {0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x00},  // '|'
    {0x08, 0x04, 0x04, 0x02, 0x04, 0x04, 0x08, 0x00},  // '}'
    {0x00, 0x00, 0x08, 0x15, 0x02, 0x00, 0x00, 0x00},  // '~'
};

// The glyph strip as a texture: one 6x9 cell per character, white on clear.
engine::Texture2D* builtinFontTexture() {
    // Built on the first call and shared by all built-in labels. If creation fails the pointer
    // stays null, and the next call tries again.
    static engine::RefPtr<engine::Texture2D> texture;
    if (texture) return texture.get();
    engine::Image image;
    // 95 cells of 6 pixels make a strip 570 wide. A cell is one column and one row larger than a
    // glyph, and that clear margin separates neighbouring letters.
    image.width = kCellW * (kLastChar - kFirstChar + 1);
    image.height = kCellH;
    image.pixels.assign(static_cast<std::size_t>(image.width) * image.height * 4, 0);
    for (int c = kFirstChar; c <= kLastChar; ++c) {
        for (int row = 0; row < kGlyphH; ++row) {
            for (int col = 0; col < kGlyphW; ++col) {
                // 0x10 is the leftmost of the five pixels, and shifting it right by col walks the
                // row from left to right.
                if (!(kGlyphs[c - kFirstChar][row] & (0x10 >> col))) continue;
                // Byte offset of the pixel at four bytes each. For 'A' (cell 33) at row 2, column
                // 1: (2 * 570 + 33 * 6 + 1) * 4 = 5356.
                std::size_t at =
                    (static_cast<std::size_t>(row) * image.width + (c - kFirstChar) * kCellW + col) * 4;
                // All four channels are set, giving opaque white, which setColor() can later tint
                // to the wanted colour.
                std::fill_n(image.pixels.begin() + static_cast<std::ptrdiff_t>(at), 4, std::uint8_t(255));
            }
        }
    }
    texture = engine::Texture2D::createWithImage(std::move(image), "built-in font");
    if (texture) texture->setAliasTexParameters();  // crisp pixels when scaled up
    return texture.get();
}

constexpr float kBuiltinScale = 2.f;  // 10x14-pixel letters: legible at a glance

float builtinTextWidth(const std::string& text) {
    // Counts bytes at 12 pixels apiece, so "walk1.png" is 108 wide. A character of several UTF-8
    // bytes counts several times, which matches builtinLabel(), where each such byte is drawn as
    // '?'.
    return text.size() * kCellW * kBuiltinScale;
}

// A line of text in the built-in font; its anchor is its centre.
engine::Node* builtinLabel(const std::string& text, Color4B color) {
    engine::Node* label = engine::Node::create();
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The size is set by hand, since the node draws nothing itself; without it the centre anchor
    // would have nothing to work from and the line would not be centred.
    label->setContentSize(Size(builtinTextWidth(text), kCellH * kBuiltinScale));
    engine::Texture2D* texture = builtinFontTexture();
    // Without the texture the caller still gets a node of the right size, so the layout holds and
    // nobody has to test for null.
    if (!texture) return label;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The cast keeps bytes above 127 from turning negative. They and control characters fall
        // outside the table, so '?' replaces them before the index is computed.
        int c = static_cast<unsigned char>(text[i]);
        if (c < kFirstChar || c > kLastChar) c = '?';
        // Cuts the character's cell out of the strip, including its clear margin: 'A' starts at x
        // 33 * 6 = 198.
        engine::Sprite* glyph = engine::Sprite::createWithTexture(
            texture, engine::Rect(float((c - kFirstChar) * kCellW), 0.f, float(kCellW), float(kCellH)));
        if (!glyph) continue;
        glyph->setAnchorPoint(Vec2(0.f, 0.f));
        glyph->setScale(kBuiltinScale);
        glyph->setPosition(i * kCellW * kBuiltinScale, 0.f);
        // Takes the colour's red, green and blue; its alpha isn't used.
        glyph->setColor(engine::Color3B(color.r, color.g, color.b));
        label->addChild(glyph);
    }
    return label;
}

// --- the sheet ---

struct SheetOptions {
    // As typed on the command line, kept for messages and the title. run() works out separately
    // the name under which the sheet is loaded.
    std::string sheet;
    // The common prefix of the frame names, not a frame itself; empty means that no animation was
    // asked for.
    std::string animation;
    float fps = 12.f;
    // When set, the command writes this PNG and ends; when empty it opens the viewer.
    std::string contact;
    std::string font;
    std::string resources;
    // Options that parseArgs() doesn't know itself, passed on unread to HostOptions::parse().
    std::vector<std::string> hostArgs;
    // Tells run() to leave the window size alone instead of fitting it to the sheet.
    bool sizeGiven = false;
};

// Compares names with their digit runs as numbers: walk2 before walk10.
bool naturalLess(const std::string& a, const std::string& b) {
    // i and j move separately, because equal numbers may be written with different lengths, such
    // as 01 and 1.
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        // The numeric comparison needs a digit on both sides; a digit against a letter is compared
        // as plain characters below.
        if (std::isdigit(static_cast<unsigned char>(a[i])) &&
            std::isdigit(static_cast<unsigned char>(b[j]))) {
            // i2 and j2 skip leading zeros, so the lengths compared next are those of the
            // significant digits.
            std::size_t i2 = i, j2 = j;
            while (i2 < a.size() && a[i2] == '0') ++i2;
            while (j2 < b.size() && b[j2] == '0') ++j2;
            std::size_t ie = i2, je = j2;
            while (ie < a.size() && std::isdigit(static_cast<unsigned char>(a[ie]))) ++ie;
            while (je < b.size() && std::isdigit(static_cast<unsigned char>(b[je]))) ++je;
            // With leading zeros gone, the longer run is the larger number: in walk2 and walk10
            // the lengths are 1 and 2, so walk2 comes first. Nothing is converted to an integer,
            // so long digit runs can't overflow.
            if (ie - i2 != je - j2) return ie - i2 < je - j2;
            // Runs of equal length order the same way as text and as numbers, so a plain text
            // comparison settles it.
            int order = a.compare(i2, ie - i2, b, j2, je - j2);
            if (order != 0) return order < 0;
            // The numbers are equal, so the comparison goes on behind them. Names that differ only
            // in leading zeros, such as a01 and a1, end up equivalent, and neither sorts before
            // the other.
            i = ie;
            j = je;
        } else {
            if (a[i] != b[j]) return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    // One name has run out, and the one with less left comes first. When both are used up this is
    // false, as std::sort requires for equal items.
    return a.size() - i < b.size() - j;
}

// Measurements of the whole picture, filled in once by computeLayout() and then read by the
// drawing methods and by run(). With the content scale at 1, points and pixels of the sheet are
// the same here.
struct Layout {
    static constexpr float kPad = 8.f;
    static constexpr float kMaxSide = 4096.f;  // contact sheets larger than this are scaled down

    // 9 * 2 = 18, the height of a built-in line. It is used for spacing with a font file too.
    float labelHeight = kCellH * kBuiltinScale;
    float boxW = 0, boxH = 0;  // the largest untrimmed frame
    // A cell holds the box with the name under it; header is the height of the title strip above
    // the grid.
    float cellW = 0, cellH = 0, header = 0;
    int cols = 1, rows = 1;
    float gridW = 0, gridH = 0;
    float panelW = 0;  // animation panel beside the grid (viewer only)
    // The size of the complete picture. It becomes the design resolution, and run() derives the
    // window size from it.
    float width = 0, height = 0;
};

// The application handed to the host. It measures the sheet when constructed, builds the scene
// when launched and then leaves running the animation to the engine. The sheet's frames must be in
// the cache before it is constructed.
class SheetViewer : public engine::Application {
  public:
    // The layout is computed here and not at launch, because run() needs it to choose the window
    // size before the host starts.
    SheetViewer(SheetOptions options, std::vector<std::string> names, std::vector<std::string> animation)
        : options_(std::move(options)), names_(std::move(names)), animation_(std::move(animation)) {
        computeLayout();
    }

    const Layout& layout() const { return layout_; }

    bool applicationDidFinishLaunching() override {
        engine::Director* director = engine::Director::getInstance();
        director->setContentScaleFactor(1.f);  // one point per pixel of the sheet
        // ShowAll fits the whole layout into the window and keeps its proportions, so a --size of
        // another shape leaves margins instead of cutting the grid.
        engine::GLView::getInstance()->setDesignResolutionSize(layout_.width, layout_.height,
                                                               engine::ResolutionPolicy::ShowAll);
        if (engine::DesktopHost* host = engine::DesktopHost::current()) {
            SDL_SetWindowTitle(host->context()->window(), ("sheet: " + options_.sheet).c_str());
        }
        engine::Renderer::getInstance()->setClearColor({0.08f, 0.08f, 0.1f, 1.f});

        engine::Scene* scene = engine::Scene::create();
        // The layer that receives Escape also holds the whole picture, so one node under the scene
        // is enough.
        Keys* keys = engine::createAutoreleased<Keys>();
        keys->setContentSize(Size(layout_.width, layout_.height));
        scene->addChild(keys);
        // The background panel. The header, cells and animation are placed in its coordinates,
        // with the origin at the lower left.
        engine::Node* root =
            engine::LayerColor::create(Color4B(40, 40, 48, 255), layout_.width, layout_.height);
        keys->addChild(root);
        addHeader(root);
        for (std::size_t i = 0; i < names_.size(); ++i) addCell(root, i);
        // addAnimation() takes the first frame without asking, so it must not be called with an
        // empty list.
        if (!animation_.empty()) addAnimation(root);
        director->runWithScene(scene);

        // The hook holds a pointer to this viewer, so applicationWillTerminate() takes it away
        // again before the viewer can go. Returning false hands on input that isn't meant for the
        // animation.
        engine::ControlInput::setHook([this](const engine::ControlEvent& e) {
            // Only the press counts; reacting to the release as well would undo the pause at once.
            // Without a player there is nothing to pause, and the key is passed on.
            if (e.device != engine::ControlEvent::Device::Keyboard || e.name != "Space" ||
                e.kind != engine::ControlEvent::Kind::Pressed || !player_) {
                return false;
            }
            paused_ = !paused_;
            if (paused_) {
                player_->pauseSchedulerAndActions();
            } else {
                player_->resumeSchedulerAndActions();
            }
            return true;
        });
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    void applicationWillTerminate() override {
        // Clears the hook, which captures this, and drops the viewer's hold on the sprite while
        // the host is still there, instead of waiting for the destructor.
        engine::ControlInput::setHook(nullptr);
        player_ = nullptr;
    }

  private:
    // Escape (the back key) ends the viewer.
    struct Keys : engine::Layer {
        // The keypad has to be switched on for keyBackClicked() to be called.
        bool init() override {
            if (!engine::Layer::init()) return false;
            setKeypadEnabled(true);
            return true;
        }
        // Asks the director to stop, which lets the host's run() return to the command.
        void keyBackClicked() override { engine::Director::getInstance()->end(); }
    };

    // Works from the inside out: largest frame and widest name, then cell, then the number of
    // columns and rows, then the grid, the panel and the full size.
    void computeLayout() {
        Layout& l = layout_;
        float nameW = 0;
        for (const std::string& name : names_) {
            engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->findSpriteFrame(name);
            if (!frame) continue;
            Size size = frame->getOriginalSize();
            // Width and height are maximised separately, so the box may be larger than any single
            // frame: 100x40 and 30x90 give 100x90.
            l.boxW = std::max(l.boxW, size.width);
            l.boxH = std::max(l.boxH, size.height);
            nameW = std::max(nameW, textWidth(name));
        }
        // As wide as the widest box or name, with 64 as the least, plus a margin on both sides. A
        // box of 100 and a name of 108 give 108 + 16 = 124; rounding up keeps the cell borders on
        // whole pixels.
        l.cellW = std::ceil(std::max({l.boxW, nameW, 64.f}) + 2 * Layout::kPad);
        // Three margins: below the name, between name and box, and above the box. A box 100 high
        // gives 100 + 18 + 24 = 142.
        l.cellH = std::ceil(l.boxH + l.labelHeight + 3 * Layout::kPad);
        l.header = std::ceil(l.labelHeight + 2 * Layout::kPad);
        // Counts at least one, which keeps the clamp range valid and the column count above zero
        // for the division below.
        const int n = static_cast<int>(std::max<std::size_t>(names_.size(), 1));
        // Roughly 4:3 overall.
        l.cols = static_cast<int>(std::lround(std::sqrt(n * l.cellH * 4.f / (3.f * l.cellW))));
        // The root comes from setting cols * cellW to 4/3 of rows * cellH, with rows as n / cols.
        // For 20 frames in cells of 124x142 it is about 5.5, which rounds to 6. Very wide cells
        // can round to 0 and very tall ones to more than n, hence the clamp.
        l.cols = std::clamp(l.cols, 1, n);
        // Division rounded up, so a part-filled last row still counts: 20 frames in 6 columns give
        // 25 / 6 = 4 rows.
        l.rows = (n + l.cols - 1) / l.cols;
        l.gridW = l.cols * l.cellW;
        l.gridH = l.rows * l.cellH;
        if (!animation_.empty()) {
            float animW = 0;
            for (const std::string& name : animation_) {
                // The frame is used without a null test; this relies on animationFrames() having
                // listed only names that the cache holds.
                animW = std::max(
                    animW,
                    engine::SpriteFrameCache::getInstance()->findSpriteFrame(name)->getOriginalSize().width);
            }
            // Four margins in all, two on each side of the wider of the picture and the title.
            l.panelW = std::ceil(std::max(animW, textWidth(animationTitle())) + 4 * Layout::kPad);
        }
        // A sheet with few, small frames can have a grid narrower than its own title, so the title
        // sets the least width.
        l.width = std::max(l.gridW + l.panelW, textWidth(headerText()) + 2 * Layout::kPad);
        l.height = l.header + l.gridH;
    }

    // Must choose between the font file and the built-in letters just as text() does; otherwise
    // cells would be measured for one font and drawn with the other.
    float textWidth(const std::string& text) const {
        if (!options_.font.empty()) {
            // This label is made to be measured and isn't added to the scene. A label without a
            // font means that the file could not be used, and the built-in width is returned.
            engine::Label* label = engine::Label::create(text, options_.font);
            if (label && label->getFont()) return label->getContentSize().width;
        }
        return builtinTextWidth(text);
    }

    // Returns a node in either case, so callers can place it untested.
    engine::Node* text(const std::string& s, Color4B color) const {
        if (!options_.font.empty()) {
            engine::Label* label = engine::Label::create(s, options_.font);
            if (label && label->getFont()) {
                label->setColor(engine::Color3B(color.r, color.g, color.b));
                return label;
            }
        }
        return builtinLabel(s, color);
    }

    std::string headerText() const {
        // The folder is dropped from the name: "HD/zombie.plist" with 12 frames reads
        // "zombie.plist  12 frames".
        return fs::path(options_.sheet).filename().string() + "  " + std::to_string(names_.size()) +
               " frames";
    }
    std::string animationTitle() const {
        char fps[32];
        // %g leaves out trailing zeros, so the title shows 12 or 12.5 rather than 12.000000.
        std::snprintf(fps, sizeof fps, "%g", options_.fps);
        return options_.animation + " x" + std::to_string(animation_.size()) + " @" + fps + "fps";
    }

    void addHeader(engine::Node* root) const {
        engine::Node* title = text(headerText(), Color4B(255, 210, 120, 255));
        // Anchored at the middle of its left edge, so the title starts at the margin however long
        // it is, and is centred in the height of the strip.
        title->setAnchorPoint(Vec2(0.f, 0.5f));
        title->setPosition(Layout::kPad, layout_.height - layout_.header / 2);
        root->addChild(title);
    }

    void addCell(engine::Node* root, std::size_t index) const {
        engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->findSpriteFrame(names_[index]);
        // The cell stays empty and the following frames keep their places.
        if (!frame) return;
        const Layout& l = layout_;
        // Cells fill row by row: with 6 columns, index 8 goes to column 2 of row 1.
        const int col = static_cast<int>(index) % l.cols;
        const int row = static_cast<int>(index) / l.cols;
        const float x = col * l.cellW;
        // y grows upwards while rows count downwards. With 4 rows of 142 the grid is 568 high, so
        // row 0 starts at 426 and row 3 at 0.
        const float y = l.gridH - (row + 1) * l.cellH;  // first row at the top
        const Size size = frame->getOriginalSize();

        // The untrimmed picture's box, just above the name, with the frame
        // centred in it as the game draws it.
        engine::LayerColor* box =
            engine::LayerColor::create(Color4B(66, 66, 80, 255), size.width, size.height);
        // Centred across the cell, with its bottom edge just above the name: 2 * 8 + 18 = 34 from
        // the cell's lower edge. Smaller frames therefore stand on one line across a row instead
        // of floating in the middle.
        box->setPosition(x + (l.cellW - size.width) / 2, y + 2 * Layout::kPad + l.labelHeight);
        root->addChild(box);
        if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(frame)) {
            // The box has the untrimmed size and the sprite shares its centre, so the trimmed
            // margins show as bare box around the picture.
            sprite->setPosition(box->getPositionX() + size.width / 2, box->getPositionY() + size.height / 2);
            root->addChild(sprite);
        }
        engine::Node* name = text(names_[index], Color4B(230, 230, 230, 255));
        // The name's anchor is its centre, so it is placed one margin plus half a line above the
        // cell's lower edge, which is 8 + 9 = 17.
        name->setPosition(x + l.cellW / 2, y + Layout::kPad + l.labelHeight / 2);
        root->addChild(name);
    }

    void addAnimation(engine::Node* root) {
        const Layout& l = layout_;
        // The middle of the panel, which begins where the grid ends.
        const float cx = l.gridW + l.panelW / 2;
        engine::Node* title = text(animationTitle(), Color4B(255, 210, 120, 255));
        title->setPosition(cx, l.gridH - Layout::kPad - l.labelHeight / 2);
        root->addChild(title);

        // Held as plain Ref pointers because that is the list Animation::create() is given here.
        std::vector<engine::Ref*> frames;
        for (const std::string& name : animation_) {
            frames.push_back(engine::SpriteFrameCache::getInstance()->findSpriteFrame(name));
        }
        // Starts on the first frame, which exists because the caller has checked that the list
        // isn't empty. The cast undoes the widening to Ref above.
        engine::Sprite* sprite =
            engine::Sprite::createWithSpriteFrame(static_cast<engine::SpriteFrame*>(frames[0]));
        // player_ then stays null, and the Space key has no effect.
        if (!sprite) return;
        sprite->setPosition(cx, l.gridH / 2);
        root->addChild(sprite);
        // The delay between frames is the inverse of the rate: 12 frames a second give about 0.083
        // seconds. parseArgs() refuses a rate of 0, so the division holds.
        engine::Animation* animation = engine::Animation::create(frames, 1.f / options_.fps);
        sprite->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
        player_ = sprite;
    }

    SheetOptions options_;
    std::vector<std::string> names_;
    // Empty when no animation was asked for and also for a contact sheet; both leave out the panel
    // and the player.
    std::vector<std::string> animation_;
    Layout layout_;
    // The sprite that plays the animation, held so that the input hook can pause and resume it.
    // Null until addAnimation() has succeeded.
    engine::RefPtr<engine::Sprite> player_;
    // Follows the state that the Space key last set, since the hook toggles rather than asking the
    // sprite.
    bool paused_ = false;
};

// --- the command ---

int run(const std::vector<std::string>& args);
// Defined before run(), whose body uses it for usage errors, and after the declaration above,
// whose address it takes.
hstool::Command command("sheet",
                        "SHEET.plist [--animation PREFIX] [--fps N] [--contact OUT.png] [--font FILE.fnt] "
                        "[--resources DIR] [--size WxH] [--headless] [--frames N] [--screenshot FILE]",
                        "show a sprite sheet's frames and play an animation, or write a contact sheet", &run);

// Takes the tool's own options itself and collects the others for the host, whose parser has the
// last word on them. False means that the usage text should be shown.
bool parseArgs(const std::vector<std::string>& args, SheetOptions& o) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and steps over it. An absent or empty value makes it return
        // false, so a later test for an empty string can mean "not given".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return !out.empty();
        };
        std::string text;
        if (a == "--animation") {
            if (!value(o.animation)) return false;
        } else if (a == "--fps") {
            if (!value(text)) return false;
            char* end = nullptr;
            o.fps = std::strtof(text.c_str(), &end);
            // *end is set when text follows the number, as in "12x", or when there was no number
            // at all. The range test is written as a negation so that NaN, which fails every
            // comparison, is refused too.
            if (*end || !(o.fps > 0.f && o.fps <= 240.f)) return false;
        } else if (a == "--contact") {
            if (!value(o.contact)) return false;
        } else if (a == "--font") {
            if (!value(o.font)) return false;
        } else if (a == "--resources") {
            if (!value(o.resources)) return false;
        } else if (a.rfind("--", 0) == 0) {
            // A window option: it and its value go to the host.
            o.hostArgs.push_back(a);
            o.sizeGiven = o.sizeGiven || a == "--size";
            // These options carry a value, which has to move along with them; otherwise the next
            // turn of the loop would take it for the sheet name. If the value is absent, the
            // option goes to the host's parser alone.
            if ((a == "--size" || a == "--frames" || a == "--screenshot") && i + 1 < args.size()) {
                o.hostArgs.push_back(args[++i]);
            }
        } else if (o.sheet.empty()) {
            // The first plain argument is the sheet; a second one is refused.
            o.sheet = a;
        } else {
            return false;
        }
    }
    return !o.sheet.empty();
}

// The frames PREFIX1, PREFIX2, ... (with or without ".png") up to the first gap.
std::vector<std::string> animationFrames(const std::string& prefix) {
    std::vector<std::string> frames;
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    // There is no upper limit; the first number without a frame ends the loop. With walk1, walk2
    // and walk4 in the sheet, the animation is walk1 and walk2.
    for (int i = 1;; ++i) {
        std::string name = prefix + std::to_string(i) + ".png";
        // The name with ".png" is tried first, and the bare one is used when it isn't there. The
        // choice is made for each number, so a sheet may mix both forms.
        if (!cache->hasSpriteFrame(name)) name = prefix + std::to_string(i);
        if (!cache->hasSpriteFrame(name)) break;
        frames.push_back(name);
    }
    return frames;
}

// Loads and checks everything before the host starts, so a wrong name ends with a message and no
// window. The order is fixed: resource root, then sheet, then names and animation, then the viewer
// that measures them, then the window size taken from the viewer.
int run(const std::vector<std::string>& args) {
    SheetOptions o;
    if (!parseArgs(args, o)) return command.usageError();

    // Where the sheet is: a name in the resource tree, or a file path.
    std::string sheetName = o.sheet;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::error_code ec;
    if (!o.resources.empty()) {
        if (!fs::is_directory(o.resources, ec)) {
            std::fprintf(stderr, "sheet: resource folder '%s' does not exist\n", o.resources.c_str());
            return 1;
        }
        // Made absolute so that the root doesn't depend on the working directory later on.
        files->setResourceRoot(fs::absolute(o.resources, ec).string());
    } else {
        // Without a resource folder the path is split: /art/HD/zombie.plist makes /art/HD the root
        // and zombie.plist the name to load. The sheet's picture is then looked for from the same
        // folder.
        fs::path path = fs::absolute(o.sheet, ec);
        files->setResourceRoot(path.parent_path().string());
        sheetName = path.filename().string();
        // Stored back because the host is given this folder as its resource root further down.
        o.resources = path.parent_path().string();
    }
    files->setSearchPaths({});
    // Set before the sheet is loaded and measured, because the layout counts on one point per
    // pixel. The viewer sets it again when it is launched.
    engine::Director::getInstance()->setContentScaleFactor(1.f);

    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    if (!cache->addSpriteFramesWithFile(sheetName)) {
        std::fprintf(stderr, "sheet: '%s' cannot be loaded (see the log above)\n", o.sheet.c_str());
        return 1;
    }
    std::vector<std::string> names = cache->frameNamesOfFile(sheetName);
    // Puts numbered frames in playing order, so walk2 stands before walk10 in the grid.
    std::sort(names.begin(), names.end(), naturalLess);
    if (names.empty()) {
        std::fprintf(stderr, "sheet: '%s' holds no frames\n", o.sheet.c_str());
        return 1;
    }
    std::vector<std::string> animation;
    if (!o.animation.empty()) {
        animation = animationFrames(o.animation);
        // The prefix was asked for but its number 1 isn't there, so the command stops instead of
        // showing a viewer without the animation.
        if (animation.empty()) {
            std::fprintf(stderr, "sheet: no frame '%s1.png' in '%s'\n", o.animation.c_str(), o.sheet.c_str());
            return 1;
        }
    }
    // A font that isn't there is not fatal. Clearing the option before the viewer is built makes
    // both measuring and drawing use the built-in letters.
    if (!o.font.empty() && !files->isFileExist(o.font)) {
        std::fprintf(stderr, "sheet: font '%s' not found, using the built-in letters\n", o.font.c_str());
        o.font.clear();
    }

    // A contact sheet gets an empty animation list, which leaves out the side panel; the prefix
    // has still been checked above. The viewer works on its own copy of the options.
    SheetViewer viewer(o, names, o.contact.empty() ? animation : std::vector<std::string>{});
    const Layout& layout = viewer.layout();

    engine::HostOptions host;
    std::string error;
    // Parsed before the settings below are made, so for a contact sheet those replace any size,
    // frame count or screenshot path given on the command line.
    if (!host.parse(o.hostArgs, &error)) {
        std::fprintf(stderr, "sheet: %s\n", error.c_str());
        return command.usageError();
    }
    host.resourceRoot = o.resources;
    if (!o.contact.empty()) {
        // One frame, headless, in a window exactly the size of the sheet
        // (scaled down only beyond what a framebuffer holds).
        float scale = std::min(1.f, Layout::kMaxSide / std::max(layout.width, layout.height));
        host.headless = true;
        // A layout of 8192x4000 gives a scale of 0.5 and a window of 4096x2000. Rounding up keeps
        // the last partial pixel inside the picture.
        host.width = static_cast<int>(std::ceil(layout.width * scale));
        host.height = static_cast<int>(std::ceil(layout.height * scale));
        // The grid doesn't move, so one frame is enough for the screenshot, and the host then ends
        // by itself.
        host.frames = 1;
        host.screenshotPath = o.contact;
        if (scale < 1.f) std::fprintf(stderr, "sheet: contact sheet scaled to %.0f%% to fit\n", scale * 100);
    } else if (!o.sizeGiven) {
        // Fits the window into 1280x800 without enlarging a small sheet: 2560x1000 gives the
        // smallest of 1, 0.5 and 0.8, so the window is 1280x500. A --size from the user skips
        // this.
        float scale = std::min({1.f, 1280.f / layout.width, 800.f / layout.height});
        host.width = static_cast<int>(std::ceil(layout.width * scale));
        host.height = static_cast<int>(std::ceil(layout.height * scale));
    }
    // Blocks until the viewer ends or the frame count is reached. The viewer is a local of this
    // function and so outlives the host that calls it.
    int status = engine::DesktopHost(host).run(viewer);
    // The line is printed once the host has reported success, so a failed run doesn't announce a
    // file.
    if (status == 0 && !o.contact.empty()) {
        std::printf("%s: %zu frames, %dx%d\n", o.contact.c_str(), names.size(), host.width, host.height);
    }
    return status;
}

}  // namespace
