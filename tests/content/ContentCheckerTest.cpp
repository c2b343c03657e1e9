// The content checker: the built resource tree passes it, and a small fixture
// tree passes it until one thing is broken, which then gives its own fault
// naming the file and the name.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Command.h"
#include "ContentChecker.h"
#include "engine/base/Color.h"
#include "engine/io/PlistValue.h"
#include "engine/io/PropertyList.h"
#include "engine/platform/GLContext.h"
#include "engine/render/Image.h"

namespace {

namespace fs = std::filesystem;
using engine::Color4B;
using engine::PlistValue;
using hstool::ContentChecker;
using hstool::ContentFault;

// One GL context for the whole run (the checker uses the current one), never
// destroyed: the driver stays loaded until the process ends.
engine::GLContext* glContext() {
    // The static makes the creation run once. release() gives up ownership, so nothing deletes the
    // context; if creation fails, the null is kept and every later call returns it too.
    static engine::GLContext* ctx = [] {
        engine::GLContext::Options o;
        o.title = "content tests";
        o.width = 16;
        o.height = 16;
        o.hidden = true;
        return engine::GLContext::create(o).release();
    }();
    return ctx;
}

// A missing file reads as empty text, which edit() then reports as text not found.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // The unnamed stream is closed at the end of the statement, so the content is on disk before
    // anything reads the file again.
    std::ofstream(path, std::ios::binary) << text;
}

// Replaces the first `from` in a file; the test fails if it is not there.
void edit(const fs::path& path, const std::string& from, const std::string& to) {
    std::string text = readText(path);
    const std::size_t at = text.find(from);
    // ASSERT leaves this function alone: the file stays as it was, the test is marked as failed
    // and the caller continues.
    ASSERT_NE(at, std::string::npos) << "\"" << from << "\" not in " << path;
    text.replace(at, from.size(), to);
    writeText(path, text);
}

// One indented line per fault, or "(none)". Some tests compare this exact text, so its format
// matters beyond failure messages.
std::string allFaults(const std::vector<ContentFault>& faults) {
    std::string out;
    for (const ContentFault& f : faults) out += "  " + f.text() + "\n";
    return out.empty() ? "  (none)\n" : out;
}

// --- the fixture tree ------------------------------------------------------

using Paint = std::function<Color4B(int x, int y)>;

// A paint receives SD coordinates counted from the frame's own corner, not from the page; this one
// ignores them.
Paint solid(Color4B c) {
    return [c](int, int) { return c; };
}

// A frame in SD pixels; HD doubles everything.
struct FrameSpec {
    std::string name;
    int x, y, w, h;            // rect in the page
    int srcW = 0, srcH = 0;    // untrimmed size (0: the rect's)
    int trimX = 0, trimY = 0;  // the rect's place in the untrimmed picture
    // The default colour has red in it, so a creature frame meets the checker's red rule unless a
    // case changes its paint.
    Paint paint = solid(Color4B(140, 40, 40, 255));
    // Moves the described place of the picture, not the pixels on the page. The offset and
    // sourceColorRect follow it together, so they still agree with each other.
    int hdShiftX = 0;       // HD only: picture moved by this many HD pixels
    int hdSourceExtra = 0;  // HD only: untrimmed width off by this much
};

// One spec yields both the SD and the HD sheet. The name becomes the .plist file; the page is the
// picture file, is written into the metadata, and its suffix picks the encoding.
struct SheetSpec {
    std::string name, page;  // "monsters", "monsters.png"
    int w, h;                // page size
    std::vector<FrameSpec> frames;
};

std::string fakeOgg() {
    // An Ogg page header followed by the Vorbis identification header.
    std::string bytes = "OggS";
    // Built by count because a literal would end at its first zero byte. With "OggS" this makes 28
    // bytes, the length of an Ogg page header with one segment, so the Vorbis marker starts at
    // byte 28.
    bytes += std::string(24, '\0');
    bytes += "\x01vorbis";
    bytes += std::string(60, '\0');
    return bytes;
}

// Glyphs the fixture font has: printable ASCII and a few accented letters,
// but no "ñ".
const char32_t kFontExtras[] = {0xA1, 0xBF, 0xE1, 0xE9, 0xED, 0xF3, 0xFA, 0x2019};

// A temporary resource tree that passes the checker until a test breaks it. The order is fixed:
// change sheets, call write(), change the written files, then call check(). A change to sheets
// after write() does not reach the disk. The destructor removes the folder.
class Fixture {
  public:
    Fixture() {
        // mkdtemp replaces the X's in place, so it needs a writable string. If it fails, root_
        // stays empty and the destructor removes nothing.
        std::string pattern = (fs::temp_directory_path() / "hs-content-XXXXXX").string();
        root_ = mkdtemp(pattern.data()) ? pattern : std::string();
        const Color4B green(20, 255, 20, 255);
        // Sizes and places are chosen to meet the checker's rules: both zombies share the
        // untrimmed size 28x28, the hit areas grow from 4x4 = 16 to 12x6 = 72 pixels, and
        // bullet100pts is 50 pixels wide untrimmed for its 100 points. The frames of a page do not
        // overlap.
        sheets = {
            {"monsters",
             "monsters.png",
             64,
             32,
             {{"zombie1.png", 0, 0, 16, 24, 28, 28, 6, 4},
              {"zombie2.png", 16, 0, 16, 24, 28, 28, 6, 4},
              // blood may be any colour: it is not a creature
              {"blood1.png", 32, 0, 8, 8, 0, 0, 0, 0, solid(Color4B(0, 0, 0, 255))}}},
            {"items_graveyard",
             "items_graveyard.png",
             32,
             32,
             {{"tombstone1.png", 0, 0, 16, 20, 0, 0, 0, 0, solid(Color4B(90, 90, 100, 255))}}},
            {"hud",
             "hud.pvr.ccz",
             128,
             64,
             {{"bulletA.png", 0, 0, 4, 4, 0, 0, 0, 0, solid(green)},
              {"bulletExtendedA.png", 8, 0, 12, 6, 0, 0, 0, 0, solid(green)},
              {"bullet100pts.png", 24, 0, 10, 10, 50, 50, 20, 20, solid(green)},
              {"crosshair.png", 40, 0, 8, 8, 0, 0, 0, 0, solid(Color4B(255, 0, 0, 200))}}},
            {"background_01", "background_01.png", 48, 32, {{"background_01.png", 0, 0, 48, 32}}},
            {"stages", "stages.png", 16, 8, {{"stage1.png", 0, 0, 8, 8}, {"stage2.png", 8, 0, 8, 8}}},
        };
    }
    ~Fixture() {
        std::error_code ec;
        if (!root_.empty()) fs::remove_all(root_, ec);
    }

    const fs::path& root() const { return root_; }
    // Returns a reference into sheets for a case to modify. Adding or erasing frames in that sheet
    // can invalidate it, so take a copy before doing so.
    FrameSpec& frame(const std::string& sheet, const std::string& name) {
        for (SheetSpec& s : sheets) {
            for (FrameSpec& f : s.frames) {
                if (s.name == sheet && f.name == name) return f;
            }
        }
        ADD_FAILURE() << "no fixture frame " << sheet << "/" << name;
        // An unknown name has already failed the test; this spare object only gives the reference
        // something to point to.
        static FrameSpec none;
        return none;
    }

    void write() const {
        // The fixed files come first and the generated ones are added to them. overwrite_existing
        // lets write() run again over the same folder.
        fs::copy(fs::path(HS_SOURCE_DIR) / "tests/content/data/tree", root_,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // Both folders come from the same specs, so SD and HD agree except where a frame asks for
        // an HD difference.
        for (int scale : {1, 2}) {
            const fs::path folder = root_ / (scale == 1 ? "SD" : "HD");
            fs::create_directories(folder);
            for (const SheetSpec& s : sheets) writeSheet(folder, s, scale);
            writeFont(folder, scale);
            // An 8x16 picture in SD and 16x32 in HD, four bytes per pixel. It belongs to no sheet
            // and so tests the size rule for single pictures.
            std::vector<std::uint8_t> chain(std::size_t(8 * 16 * scale * scale) * 4, 200);
            engine::Image::writePNG((folder / "chains.png").string(), chain.data(), 8 * scale, 16 * scale);
        }
        // Sounds lie in the root, not in SD or HD; a copy in a picture folder would hide them,
        // which one of the broken cases relies on.
        writeText(root_ / "fx_rifle.ogg", fakeOgg());
        writeText(root_ / "bgm_graveyard.ogg", fakeOgg());
    }

    // Runs a new checker over the written tree with the fixture's manifest. Without code names, no
    // name used by code is looked up.
    std::vector<ContentFault> check(std::vector<hstool::CodeName> codeNames = {}) const {
        ContentChecker::Options o;
        o.resourceDir = root_.string();
        o.manifestPath = std::string(HS_SOURCE_DIR) + "/tests/content/data/manifest.txt";
        o.codeNames = std::move(codeNames);
        // Without a context the shaders are left out, so the other checks still run on a machine
        // that cannot create one.
        o.compileShaders = glContext() != nullptr;
        ContentChecker checker(o);
        return checker.run();
    }

    std::vector<SheetSpec> sheets;

  private:
    // Paints the frames into one page and describes each in a property list, then writes both
    // files. Everything is multiplied by scale, so a difference between SD and HD can come only
    // from the two HD fields of a frame.
    static void writeSheet(const fs::path& folder, const SheetSpec& s, int scale) {
        const int pw = s.w * scale, ph = s.h * scale;
        // Zeroed bytes leave the space between frames transparent.
        std::vector<std::uint8_t> pixels(std::size_t(pw) * ph * 4, 0);
        PlistValue frames = PlistValue::makeDict();
        for (const FrameSpec& f : s.frames) {
            for (int y = 0; y < f.h * scale; ++y) {
                for (int x = 0; x < f.w * scale; ++x) {
                    // Dividing by scale turns each SD pixel into a 2x2 block in HD, so one odd
                    // pixel counts as 1 in SD and as 4 in HD, as the expected faults say.
                    const Color4B c = f.paint(x / scale, y / scale);
                    // Row times page width plus column, times four bytes. The HD zombie2.png, at x
                    // 16 in the spec, starts at column 32.
                    std::uint8_t* p = &pixels[(std::size_t(f.y * scale + y) * pw + f.x * scale + x) * 4];
                    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
                }
            }
            const int w = f.w * scale, h = f.h * scale;
            // A zero source size means untrimmed, so the rect's own size is used.
            int srcW = (f.srcW ? f.srcW : f.w) * scale, srcH = (f.srcH ? f.srcH : f.h) * scale;
            int tx = f.trimX * scale, ty = f.trimY * scale;
            // Applied after the doubling, because both fields are in HD pixels: an extra of 2
            // makes a 28 pixel source 28 * 2 + 2 = 58 wide instead of 56.
            if (scale == 2) {
                srcW += f.hdSourceExtra;
                tx += f.hdShiftX;
            }
            // Takes either two numbers, for "{a,b}", or four, for "{{a,b},{c,d}}".
            auto text = [](std::initializer_list<int> v) {
                std::vector<int> n(v);
                char buf[96];
                if (n.size() == 2) {
                    std::snprintf(buf, sizeof buf, "{%d,%d}", n[0], n[1]);
                } else {
                    std::snprintf(buf, sizeof buf, "{{%d,%d},{%d,%d}}", n[0], n[1], n[2], n[3]);
                }
                return PlistValue::makeString(buf);
            };
            PlistValue entry = PlistValue::makeDict();
            entry.set("frame", text({f.x * scale, f.y * scale, w, h}));
            // offsets are whole pixels here: every fixture picture is trimmed symmetrically or at even places
            entry.set("offset", text({tx + w / 2 - srcW / 2, srcH / 2 - (ty + h / 2)}));
            entry.set("rotated", PlistValue::makeBool(false));
            entry.set("sourceColorRect", text({tx, ty, w, h}));
            entry.set("sourceSize", text({srcW, srcH}));
            frames.set(f.name, entry);
        }
        PlistValue metadata = PlistValue::makeDict();
        metadata.set("format", PlistValue::makeInteger(2));
        metadata.set("textureFileName", PlistValue::makeString(s.page));
        // The real size of the page; the HD monsters sheet says {128,64}, the text one broken case
        // searches for.
        metadata.set("size", text2(pw, ph));
        PlistValue root = PlistValue::makeDict();
        root.set("frames", frames);
        root.set("metadata", metadata);
        writeText(folder / (s.name + ".plist"), engine::PropertyList::toXml(root));
        // The length is tested first because compare() would throw if the start position wrapped
        // below zero. A page renamed to "hud.png" is written as a real PNG, so only its name is
        // wrong.
        if (s.page.size() > 8 && s.page.compare(s.page.size() - 8, 8, ".pvr.ccz") == 0) {
            writeText(folder / s.page, engine::Image::encodeContainer(pixels.data(), pw, ph));
        } else {
            engine::Image::writePNG((folder / s.page).string(), pixels.data(), pw, ph);
        }
    }

    static PlistValue text2(int a, int b) {
        return PlistValue::makeString("{" + std::to_string(a) + "," + std::to_string(b) + "}");
    }

    // All glyphs share one 4x4 square of a white page, since what the fixture needs is which
    // characters exist. The metrics double in HD while the page stays 64x64.
    static void writeFont(const fs::path& folder, int scale) {
        std::ostringstream fnt;
        fnt << "info face=\"Fixture\" size=" << 10 * scale << "\n"
            << "common lineHeight=" << 12 * scale << " base=" << 10 * scale
            << " scaleW=64 scaleH=64 pages=1\n"
            << "page id=0 file=\"dialogsFont.png\"\n";
        std::vector<char32_t> ids;
        // Characters 32 to 126 are 95 glyphs; the 8 extras make 103. A sentence with "ñ" is
        // therefore a fault.
        for (char32_t c = 32; c < 127; ++c) ids.push_back(c);
        ids.insert(ids.end(), std::begin(kFontExtras), std::end(kFontExtras));
        fnt << "chars count=" << ids.size() << "\n";
        for (char32_t id : ids) {
            fnt << "char id=" << unsigned(id)
                << " x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=5 page=0\n";
        }
        writeText(folder / "dialogsFont.fnt", fnt.str());
        std::vector<std::uint8_t> page(64 * 64 * 4, 255);
        engine::Image::writePNG((folder / "dialogsFont.png").string(), page.data(), 64, 64);
    }

    fs::path root_;
};

TEST(ContentChecker, FixtureTreePasses) {
    Fixture fixture;
    fixture.write();
    // One name of each kind the code may use: a frame, a single picture, sheets and lists, a
    // compressed page, a font, a sound and a shader. As this unbroken tree gives no fault, any
    // fault in the broken cases comes from their own change.
    std::vector<ContentFault> faults = fixture.check({{"zombie1.png", "Classes/a.cpp"},
                                                      {"chains.png", "Classes/a.cpp"},
                                                      {"hud.plist", "Classes/b.cpp"},
                                                      {"stageselection.plist", "Classes/b.cpp"},
                                                      {"hud.pvr.ccz", "Classes/b.cpp"},
                                                      {"dialogsFont.fnt", "Classes/b.cpp"},
                                                      {"fx_rifle.ogg", "Classes/c.cpp"},
                                                      {"Glow.fsh", "Classes/c.cpp"}});
    EXPECT_TRUE(faults.empty()) << allFaults(faults);
}

// One thing broken per case; the fault it must give, and a word every fault
// of the case contains (so nothing unrelated is reported).
struct BrokenCase {
    const char* what;
    // Changes made here reach the pixels and the property lists of both SD and HD, so they stay
    // consistent with each other.
    std::function<void(Fixture&)> before;        // changes the specs before writing
    // Receives the root folder, for damage to a single file that the specs cannot express.
    std::function<void(const fs::path&)> after;  // changes the written files
    const char* expected;                        // a whole fault line, or a part of one
    // Must be loose enough for side effects: "zombie1" also matches "zombie1_hd.png", the name
    // left after the HD key is renamed.
    const char* every;
    std::vector<hstool::CodeName> codeNames = {};
};

const fs::path kHdMonsters = "HD/monsters.plist";

// A picture of one colour with a different pixel at (3, 3).
Paint onePixel(Color4B base, Color4B odd) {
    // The coordinates start at the frame's corner. A zombie's rect lies at (6,4) in its untrimmed
    // picture, so the checker reports this pixel at 9,7.
    return [=](int x, int y) { return x == 3 && y == 3 ? odd : base; };
}

std::vector<BrokenCase> brokenCases() {
    auto eraseFrame = [](const std::string& sheet, const std::string& name) {
        // Copies the names into the closure, because it runs long after the arguments of this call
        // are gone.
        return [=](Fixture& f) {
            for (SheetSpec& s : f.sheets) {
                if (s.name != sheet) continue;
                s.frames.erase(std::remove_if(s.frames.begin(), s.frames.end(),
                                              [&](const FrameSpec& fr) { return fr.name == name; }),
                               s.frames.end());
            }
        };
    };
    // With keep the frame ends up in both sheets, a duplicate; without it, only in the sheet it
    // was moved to.
    auto moveFrame = [](const std::string& from, const std::string& to, const std::string& name, bool keep) {
        return [=](Fixture& f) {
            // A copy, not a reference: the push and the erase below would leave a reference into
            // the frames dangling.
            FrameSpec copy = f.frame(from, name);
            // A free place on the monsters page, whose own frames end at x = 40, so the copy
            // paints over nothing.
            copy.x = 48, copy.y = 0;
            for (SheetSpec& s : f.sheets) {
                if (s.name == to) s.frames.push_back(copy);
                if (s.name == from && !keep) {
                    s.frames.erase(std::remove_if(s.frames.begin(), s.frames.end(),
                                                  [&](const FrameSpec& fr) { return fr.name == name; }),
                                   s.frames.end());
                }
            }
        };
    };
    return {
        {"a frame the manifest needs is in no sheet", eraseFrame("monsters", "zombie2.png"), nullptr,
         "SD/monsters.plist: zombie2.png: frame missing: looked for in monsters.plist (SD)", "zombie2.png"},
        {"a frame is only in a sheet the screen has not loaded",
         moveFrame("hud", "monsters", "crosshair.png", false), nullptr,
         "HD/hud.plist: crosshair.png: frame missing: looked for in hud.plist (HD); only HD/monsters.plist "
         "has it",
         "crosshair.png"},
        {"sheets loaded together both define a frame", moveFrame("hud", "monsters", "crosshair.png", true),
         nullptr, "HD/monsters.plist: crosshair.png: also in HD/hud.plist, loaded at the same time",
         "crosshair.png"},
        {"a frame only in SD", nullptr,
         [](const fs::path& root) {
             // Only the key in HD changes, so SD still has zombie1.png and the two folders
             // disagree.
             edit(root / kHdMonsters, "<key>zombie1.png</key>", "<key>zombie1_hd.png</key>");
         },
         "HD/monsters.plist: zombie1.png: frame missing (SD has it)", "zombie1"},
        {"an HD untrimmed size that is not twice SD's",
         [](Fixture& f) { f.frame("monsters", "zombie1.png").hdSourceExtra = 2; }, nullptr,
         "HD/monsters.plist: zombie1.png: HD sourceSize is 58x56, SD 28x28: not twice the SD size",
         "zombie1"},
        {"two looks of one figure of different sizes",
         [](Fixture& f) { f.frame("monsters", "zombie2.png").srcW = 30; }, nullptr,
         "HD/monsters.plist: zombie2.png: untrimmed size 60x56 differs from zombie1.png's 56x56", "zombie2"},
        {"an HD picture drawn at another place than SD's",
         [](Fixture& f) { f.frame("monsters", "zombie1.png").hdShiftX = -10; }, nullptr,
         "not the same picture at twice the size", "zombie1"},
        {"a creature pixel without red",
         [](Fixture& f) {
             f.frame("monsters", "zombie2.png").paint =
                 onePixel(Color4B(140, 40, 40, 255), Color4B(0, 60, 60, 255));
         },
         nullptr, "SD/monsters.plist: zombie2.png: 1 opaque pixel without red (first at 9,7)", "zombie2"},
        {"a faint creature pixel without red counts too",
         [](Fixture& f) {
             // An alpha of 1 already counts as opaque for this rule. The expected text is the HD
             // one, where the single pixel has become four.
             f.frame("monsters", "zombie2.png").paint =
                 onePixel(Color4B(140, 40, 40, 255), Color4B(0, 0, 0, 1));
         },
         nullptr, "HD/monsters.plist: zombie2.png: 4 opaque pixels without red", "zombie2"},
        {"a scenery pixel without red",
         [](Fixture& f) {
             f.frame("items_graveyard", "tombstone1.png").paint =
                 onePixel(Color4B(90, 90, 100, 255), Color4B(0, 90, 100, 255));
         },
         nullptr, "SD/items_graveyard.plist: tombstone1.png: 1 opaque pixel without red", "tombstone1"},
        {"a hit-area pixel without green",
         [](Fixture& f) {
             f.frame("hud", "bulletExtendedA.png").paint =
                 onePixel(Color4B(20, 255, 20, 255), Color4B(255, 0, 0, 255));
         },
         nullptr, "SD/hud.plist: bulletExtendedA.png: 1 opaque pixel without green", "bulletExtendedA"},
        {"hit areas out of order",
         [](Fixture& f) {
             // 8x10 gives bulletA.png 80 pixels, more than the 72 of bulletExtendedA.png. It still
             // ends at x = 8, where the next frame begins.
             f.frame("hud", "bulletA.png").w = 8;
             f.frame("hud", "bulletA.png").h = 10;
         },
         nullptr,
         "SD/hud.plist: bulletExtendedA.png: hit area of 72 pixels is not larger than bulletA.png's 80",
         "bulletExtendedA"},
        {"a fixed-width picture of the wrong width",
         [](Fixture& f) { f.frame("hud", "bullet100pts.png").srcW = 40; }, nullptr,
         "SD/hud.plist: bullet100pts.png: untrimmed width is 40 pixels, expected 50 (100 points)",
         "bullet100pts"},
        {"a truncated compressed page", nullptr,
         [](const fs::path& root) {
             std::string bytes = readText(root / "HD/hud.pvr.ccz");
             writeText(root / "HD/hud.pvr.ccz", bytes.substr(0, bytes.size() / 2));
         },
         "HD/hud.pvr.ccz: does not decode: container: pixel data truncated", "hud.pvr.ccz"},
        {"a compressed page whose byte count is not width*height*4", nullptr,
         [](const fs::path& root) {
             std::string bytes = readText(root / "SD/hud.pvr.ccz");
             bytes[19] = char(bytes[19] + 4);
             writeText(root / "SD/hud.pvr.ccz", bytes);
         },
         "SD/hud.pvr.ccz: does not decode: container: byte count", "hud.pvr.ccz"},
        {"the HUD sheet on a page its batch cannot use", [](Fixture& f) { f.sheets[2].page = "hud.png"; },
         nullptr, "HD/hud.plist: page is \"hud.png\", expected \"hud.pvr.ccz\"", "hud"},
        {"a page of another size than the metadata says", nullptr,
         [](const fs::path& root) {
             // The page itself stays 64x32 doubled, that is 128x64; only the claimed height
             // changes.
             edit(root / kHdMonsters, "<string>{128,64}</string>", "<string>{128,128}</string>");
         },
         "HD/monsters.plist: metadata size 128x128 but the page is 128x64", "monsters"},
        {"a frame rect outside its page", nullptr,
         [](const fs::path& root) {
             // A left edge of 112 plus a width of 32 reaches 144, beyond the page width of 128.
             edit(root / kHdMonsters, "<string>{{32,0},{32,48}}</string>",
                  "<string>{{112,0},{32,48}}</string>");
         },
         "HD/monsters.plist: zombie2.png: rect lies outside the page (128x64)", "zombie2"},
        {"an offset that disagrees with the trimmed rect", nullptr,
         [](const fs::path& root) {
             // Only blood1.png has the offset {0,0} in this sheet: it is untrimmed, while both
             // zombies have {0,-4}. The shared word is thus the file name.
             edit(root / kHdMonsters, "<string>{0,0}</string>", "<string>{6,0}</string>");
         },
         "\"offset\" {6,0} disagrees with \"sourceColorRect\" (expected {0,0})", "HD/monsters.plist"},
        {"a malformed sheet", nullptr,
         [](const fs::path& root) { edit(root / "SD/stages.plist", "<key>frames</key>", "<key>frames"); },
         "SD/stages.plist: malformed property list", "stage"},
        {"a picture of its own that is not twice SD's size in HD", nullptr,
         [](const fs::path& root) {
             // Twice the SD picture of 8x16 would be 16x32, so a height of 30 is two rows short.
             std::vector<std::uint8_t> px(16 * 30 * 4, 200);
             engine::Image::writePNG((root / "HD/chains.png").string(), px.data(), 16, 30);
         },
         "HD/chains.png: HD picture is 16x30, SD 8x16: not twice the SD size", "chains.png"},
        {"a level sentence with a character the font lacks", nullptr,
         [](const fs::path& root) { edit(root / "lvl_0_0.plist", "¡Dispárales!", "¡Dispárales, niño!"); },
         "lvl_0_0.plist: \"dialogs\".\"es\"[0]: SD/dialogsFont.fnt lacks U+00F1 'ñ'", "\"dialogs\""},
        {"a level item that is not in its item sheet", nullptr,
         [](const fs::path& root) { edit(root / "lvl_0_0.plist", "tombstone1.png", "grave.png"); },
         "lvl_0_0.plist: \"items\"[0].\"image\": grave.png is not in SD/items_graveyard.plist", "grave.png"},
        {"a level background that does not exist", nullptr,
         [](const fs::path& root) { edit(root / "lvl_0_0.plist", "background_01<", "background_07<"); },
         "lvl_0_0.plist: background_07.png: background of \"backgroundImage\": sheet SD/background_07.plist "
         "is missing",
         "background_07"},
        {"level music that does not exist", nullptr,
         [](const fs::path& root) { edit(root / "lvl_0_0.plist", "bgm_graveyard", "bgm_crypt"); },
         "lvl_0_0.plist: \"backgroundMusic\": bgm_crypt.ogg is missing from the resource root", "bgm_crypt"},
        {"a missing level file", nullptr, [](const fs::path& root) { fs::remove(root / "lvl_0_0.plist"); },
         "lvl_0_0.plist: level file missing from the resource root", "lvl_0_0"},
        {"a stage icon not in the stage sheet", nullptr,
         [](const fs::path& root) { edit(root / "stageselection.plist", "stage2.png", "stage3.png"); },
         "stageselection.plist: stage3.png: stage icon \"stage3.png\": not in HD/stages.plist", "stage3.png"},
        {"a shader that does not compile", nullptr,
         [](const fs::path& root) { edit(root / "Shaders/Glow.fsh", "vec4 c =", "vec4 c == "); },
         "Shaders/Glow.fsh: does not compile with the standard sprite vertex shader", "Glow.fsh"},
        {"a sound that is not Ogg Vorbis", nullptr,
         [](const fs::path& root) { writeText(root / "fx_rifle.ogg", std::string(200, 'R')); },
         "fx_rifle.ogg: not an Ogg Vorbis file", "fx_rifle"},
        {"a font page that is missing", nullptr,
         [](const fs::path& root) { fs::remove(root / "SD/dialogsFont.png"); },
         "SD/dialogsFont.fnt: dialogsFont.png: page missing", "dialogsFont"},
        {"a root file hidden by a picture folder", nullptr,
         [](const fs::path& root) { fs::copy_file(root / "fx_rifle.ogg", root / "HD/fx_rifle.ogg"); },
         "fx_rifle.ogg: hidden by HD/fx_rifle.ogg, which the game finds first", "fx_rifle.ogg"},
        {"a name the code uses that the tree lacks",
         nullptr,
         nullptr,
         "Classes/menus/Intro.cpp: introSky.png: used by the code: no sheet frame or picture in SD and HD",
         "introSky.png",
         {{"introSky.png", "Classes/menus/Intro.cpp"}}},
    };
}

TEST(ContentChecker, EachBrokenFixtureGivesItsOwnFault) {
    for (const BrokenCase& c : brokenCases()) {
        SCOPED_TRACE(c.what);
        // A shader case can give its fault only if shaders are compiled. Without a context it
        // fails with the real reason and the remaining cases still run.
        if (std::string(c.expected).find(".fsh") != std::string::npos && !glContext()) {
            ADD_FAILURE() << "no GL ES 2 context to compile shaders on";
            continue;
        }
        // A new tree per case, so the damage of one cannot show up in the next.
        Fixture fixture;
        if (c.before) c.before(fixture);
        fixture.write();
        if (c.after) c.after(fixture.root());
        const std::vector<ContentFault> faults = fixture.check(c.codeNames);
        // The expected text needs to be part of just one fault, since the same damage may be
        // reported for SD and HD; the loop below then holds each fault to the case's common word.
        const bool found = std::any_of(faults.begin(), faults.end(), [&](const ContentFault& f) {
            return f.text().find(c.expected) != std::string::npos;
        });
        EXPECT_TRUE(found) << "expected \"" << c.expected << "\" among\n" << allFaults(faults);
        for (const ContentFault& f : faults) {
            EXPECT_NE(f.text().find(c.every), std::string::npos) << "unrelated fault: " << f.text();
        }
    }
}

// The creature frames the checker expects are the catalogue's: a frame count
// changed in the catalogue alone changes them.
TEST(ContentChecker, CreatureFramesFollowTheCatalogue) {
    const std::string raise = "zombie{1..3}.png";
    {
        Fixture fixture;
        fixture.write();
        // Raises the frame count in the catalogue and leaves the manifest and the sheets alone.
        edit(fixture.root() / "creatures.plist", "zombie{1..2}.png", raise);
        std::vector<std::string> got;
        for (const ContentFault& f : fixture.check()) got.push_back(f.text());
        // The whole list is compared, so both the order, SD before HD, and the absence of other
        // faults are part of the test.
        EXPECT_EQ(got,
                  (std::vector<std::string>{
                      "SD/monsters.plist: zombie3.png: frame missing: looked for in monsters.plist (SD)",
                      "HD/monsters.plist: zombie3.png: frame missing: looked for in monsters.plist (HD)"}));
    }
    {
        // the third frame drawn at another size than the first two: one picture family, one size
        Fixture fixture;
        // A copy, so zombie2.png keeps its values and adding to the same sheet is no problem.
        FrameSpec third = fixture.frame("monsters", "zombie2.png");
        third.name = "zombie3.png";
        // 48 plus the width of 16 ends exactly at the page's edge of 64.
        third.x = 48;
        // Untrimmed 30 in SD is 60 in HD, against 56 for the first two frames.
        third.srcW = 30;
        fixture.sheets[0].frames.push_back(third);
        fixture.write();
        edit(fixture.root() / "creatures.plist", "zombie{1..2}.png", raise);
        const std::string faults = allFaults(fixture.check());
        EXPECT_NE(
            faults.find("HD/monsters.plist: zombie3.png: untrimmed size 60x56 differs from zombie1.png's"),
            std::string::npos)
            << faults;
    }
    {
        Fixture fixture;
        fixture.write();
        edit(fixture.root() / "creatures.plist", "<string>step</string>", "<string>hop</string>");
        // An exact comparison: a catalogue that cannot be read gives this one fault and no further
        // ones about its creatures.
        EXPECT_EQ(
            allFaults(fixture.check()),
            "  creatures.plist: not a creature catalogue: kind 0 (zombie), \"walking\": step, glide, fold "
            "or idle\n");
    }
}

TEST(ContentChecker, ManifestFaultsNameTheLine) {
    Fixture fixture;
    fixture.write();
    const fs::path manifest = fixture.root() / "manifest.txt";
    // Three bad lines in one manifest show that reading goes on after an error and that each fault
    // carries its own line number.
    writeText(manifest,
              "sheet monsters\n"
              "frame zombie{1..2.png monsters\n"  // line 2: unclosed braces
              "frame blood1.png $NOWHERE\n"       // line 3: unknown variable
              "frames zombie1.png monsters\n");   // line 4: unknown directive
    ContentChecker::Options o;
    o.resourceDir = fixture.root().string();
    o.manifestPath = manifest.string();
    o.compileShaders = false;
    std::string text = allFaults(ContentChecker(o).run());
    EXPECT_NE(text.find(manifest.string() + ": line 2: unmatched '{'"), std::string::npos) << text;
    EXPECT_NE(text.find(manifest.string() + ": line 3: unknown variable $NOWHERE"), std::string::npos)
        << text;
    EXPECT_NE(text.find(manifest.string() + ": line 4: cannot read \"frames zombie1.png monsters\""),
              std::string::npos)
        << text;
}

TEST(ContentChecker, NamesUsedByCodeAreTheQuotedResourceNames) {
    Fixture scratch;  // only for its temporary folder
    const fs::path classes = scratch.root() / "Classes";
    // Besides the real names this holds two that must be left out: "bloodspot%d.png", a pattern
    // and not a file name, and README.txt, which stands inside a longer sentence.
    writeText(classes / "menus/Splash.cpp",
              "add(\"intro.plist\"); show(\"logo.png\"); show(\"bloodspot%d.png\");\n"
              "play(\"fx_level_button.ogg\"); log(\"see README.txt\"); shader(\"RuneFilter.fsh\");\n");
    // logo.png is named in two sources. It must be returned once, with app/Hud.h as its source.
    writeText(classes / "app/Hud.h", "const char* kPage = \"hud.pvr.ccz\"; const char* f = \"logo.png\";\n");
    // A quoted picture name in a .txt file, which must not be read as code.
    writeText(classes / "notes.txt", "\"ignored.png\"\n");
    std::vector<std::string> got;
    for (const hstool::CodeName& n : ContentChecker::namesUsedByCode(classes.string())) {
        got.push_back(n.name + " @ " + n.source);
    }
    const std::vector<std::string> expected = {
        "fx_level_button.ogg @ Classes/menus/Splash.cpp", "hud.pvr.ccz @ Classes/app/Hud.h",
        "intro.plist @ Classes/menus/Splash.cpp", "logo.png @ Classes/app/Hud.h",
        "RuneFilter.fsh @ Classes/menus/Splash.cpp"};
    std::vector<std::string> sortedExpected = expected;
    // The result comes sorted by bytes, so the capital of "RuneFilter.fsh" puts it before the
    // lower-case names.
    std::sort(sortedExpected.begin(), sortedExpected.end());
    EXPECT_EQ(got, sortedExpected);
}

// The status is 0 without faults, 1 when the content has faults and 2 when the arguments are
// wrong, so a caller can tell bad content from a bad call.
TEST(ContentChecker, CommandExitStatus) {
    const hstool::Command* command = hstool::Command::all().at("check-content");
    Fixture fixture;
    fixture.write();
    const std::string manifest = std::string(HS_SOURCE_DIR) + "/tests/content/data/manifest.txt";
    // the fixture's own "code": one source naming a picture the tree has
    const fs::path code = fixture.root() / "code";
    writeText(code / "Game.cpp", "show(\"chains.png\");\n");
    // With --no-gl the status does not depend on whether a context can be created.
    const std::vector<std::string> base = {"--resources", fixture.root().string(), "--manifest", manifest,
                                           "--code",      code.string(),           "--no-gl"};
    EXPECT_EQ(command->run(base), 0);
    writeText(code / "Menu.cpp", "show(\"menuSkull.png\");\n");
    EXPECT_EQ(command->run(base), 1) << "a name the code uses is missing";
    // The first fault is taken away before the next is made, so the second status of 1 comes from
    // the missing sound alone.
    fs::remove(code / "Menu.cpp");
    fs::remove(fixture.root() / "fx_rifle.ogg");
    EXPECT_EQ(command->run(base), 1) << "a sound is missing";
    EXPECT_EQ(command->run({"--manifest", manifest}), 2) << "--resources is required";
    EXPECT_EQ(command->run({"--resources", fixture.root().string(), "--bogus"}), 2);
}

// The tree the build generated: everything the game, its levels and its code
// ask for is there, in the form the game needs.
TEST(BuiltContent, PassesTheContentChecks) {
    const fs::path root = HS_RESOURCE_DIR;
    // Without a generated tree there is nothing to judge, so the test is skipped and not failed.
    if (!fs::is_directory(root / "HD") || !fs::is_directory(root / "SD")) {
        GTEST_SKIP() << "no built content in " << root
                     << ": build the `content` target first (./hs test does)";
    }
    // The manifest path is left at the checker's default here, unlike in the fixture tests.
    ContentChecker::Options o;
    o.resourceDir = root.string();
    o.codeNames = ContentChecker::namesUsedByCode(std::string(HS_SOURCE_DIR) + "/Classes");
    o.compileShaders = glContext() != nullptr;
    ContentChecker checker(o);
    const std::vector<ContentFault> faults = checker.run();
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults in " << root << ":\n" << allFaults(faults);
    // A check that did not run counts as a failure too, so an empty fault list cannot hide one
    // that was left out.
    for (const std::string& note : checker.notes()) ADD_FAILURE() << "check not run: " << note;
}

}  // namespace
