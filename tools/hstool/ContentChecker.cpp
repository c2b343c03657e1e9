/*
 * Checks a game's resource tree against a manifest, and its SD and HD picture sets against each
 * other, gathering problems as faults instead of stopping at the first. run() fills a fresh Tree:
 * the manifest is parsed, creature catalogues add their needs to it, the folders are listed and
 * the sheets decoded; then the check methods read that shared state and append to its fault list.
 * Fonts are loaded before pictures are compared, since their pages are left out of that
 * comparison. namesUsedByCode() stands apart: it collects resource names from source files, in the
 * form run() takes through its options.
 */
#include "ContentChecker.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <sstream>

#include "engine/base/Geometry.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Utf8.h"
#include "engine/io/PropertyList.h"
#include "engine/platform/GLContext.h"
#include "engine/render/Image.h"
#include "engine/render/ShaderProgram.h"
#include "monsters/CreatureCatalogue.h"

namespace hstool {

namespace fs = std::filesystem;
using engine::PlistValue;

// Joins the parts as "file: name: message" and leaves the name out when it is empty, as it is for
// faults about a whole file.
std::string ContentFault::text() const {
    std::string out = file;
    if (!name.empty()) out += ": " + name;
    return out + ": " + message;
}

namespace {

// The two picture sets; HD pixels are SD pixels times kHdScale.
const char* const kFolders[] = {"SD", "HD"};
constexpr float kHdScale = 2.f;
// How far (HD pixels) the edges of a trimmed HD picture may lie from its SD
// twin's doubled: one SD pixel of anti-aliased fringe and rounding.
constexpr float kTrimTolerance = 4.f;
// Points to pixels in each set: HD pictures are drawn 1 pixel per point.
float pixelsPerPoint(const std::string& folder) {
    return folder == "SD" ? 0.5f : 1.f;
}

bool endsWith(const std::string& s, const std::string& tail) {
    // The size test has to come first: for a string shorter than the tail the subtraction would
    // wrap around and compare() would throw.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string stem(const std::string& file, const std::string& extension) {
    // A name without the extension comes back whole: with ".plist", "menu.plist" gives "menu" and
    // "menu.png" stays "menu.png".
    return endsWith(file, extension) ? file.substr(0, file.size() - extension.size()) : file;
}

// Binary mode keeps picture and sound bytes unaltered. When the file cannot be opened, `out` is
// left as it was, so callers that ignore the result count on having passed in an empty string.
bool readBytes(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    // Runs of blanks count as one separator, so a blank line gives an empty list; parseManifest()
    // skips lines on that ground.
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Empty fields are kept and at least one field comes back: "a||b" gives "a", "" and "b", and an
// empty string gives one empty field. A FrameNeed built from this therefore has a first sheet to
// name in its fault.
std::vector<std::string> split(const std::string& s, char separator) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t at; (at = s.find(separator, start)) != std::string::npos; start = at + 1) {
        out.push_back(s.substr(start, at - start));
    }
    out.push_back(s.substr(start));
    return out;
}

std::string numberText(double v) {
    char buf[32];
    // %g keeps six significant digits and drops trailing zeros, so 64 prints as "64" and 2.5 as
    // "2.5".
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string sizeText(engine::Size s) {
    return numberText(s.width) + "x" + numberText(s.height);
}

// The number is given for each code point and the character only if it is not a control code: 0x41
// gives "U+0041 'A'", 0x07 gives just "U+0007".
std::string describeCodePoint(char32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    std::string out = buf;
    if (cp >= 0x20 && cp != 0x7F) {
        // the character itself, re-encoded
        std::string ch;
        if (cp < 0x80) {
            ch += char(cp);
        } else if (cp < 0x800) {
            // The lead byte takes the bits above the low six, and each byte after it takes six
            // more: U+00E9 becomes 0xC3 0xA9. The longer forms below work the same way.
            ch += char(0xC0 | (cp >> 6));
            ch += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            ch += char(0xE0 | (cp >> 12));
            ch += char(0x80 | ((cp >> 6) & 0x3F));
            ch += char(0x80 | (cp & 0x3F));
        } else {
            ch += char(0xF0 | (cp >> 18));
            ch += char(0x80 | ((cp >> 12) & 0x3F));
            ch += char(0x80 | ((cp >> 6) & 0x3F));
            ch += char(0x80 | (cp & 0x3F));
        }
        out += " '" + ch + "'";
    }
    return out;
}

// Width and height of a PNG from its header, without decoding it.
bool pngSize(const std::string& bytes, int& width, int& height) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // Width and height end at byte 24, so asking for that many bytes first keeps the reads below,
    // at 16 and 20, inside the string.
    if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0 ||
        bytes.compare(12, 4, "IHDR") != 0) {
        return false;
    }
    // PNG numbers have their high byte first: 00 00 02 00 is 512. Reading through unsigned char
    // keeps bytes of 0x80 and above from being sign-extended.
    auto be32 = [&bytes](std::size_t at) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
    };
    width = int(be32(16));
    height = int(be32(20));
    // Refuses zero, and also values too large for an int, which have turned negative in the casts
    // above.
    return width > 0 && height > 0;
}

// ---------------------------------------------------------------------------
// The manifest

struct Manifest {
    // Sheets are tried in the order listed, and each may be a family pattern. The first one also
    // lends its name to the fault when the frame is found in none of them.
    struct FrameNeed {
        std::string frame;
        std::vector<std::string> sheets;  // any one of them
    };
    // The file must hold `count` stages, and the icon of each stage must be a frame of `sheet`.
    struct StageList {
        std::string file, sheet;
        int count = 0;
    };

    std::vector<std::string> sheets;
    std::vector<FrameNeed> frames;
    std::vector<std::pair<std::string, std::string>> pages;  // sheet, page file
    // appendUnique() fills these, so a name listed twice is checked once. sentenceFonts are the
    // fonts whose glyphs must cover the dialog sentences of the level files.
    std::vector<std::string> pictures, fonts, sounds, shaders, levels, sentenceFonts;
    std::vector<StageList> stageLists;
    // Both lists may hold family patterns. Sheets that match either one have their pixels tested
    // for red by checkColourRules().
    std::vector<std::string> creatureSheets, scenerySheets;
    // Frame names excused from the red test, unless their sheet counts as scenery too.
    std::set<std::string> nonCreatures;
    std::vector<std::string> hitAreas;  // smallest first
    // Frame and its untrimmed width in points, which checkHitAreas() turns into pixels for each
    // folder.
    std::vector<std::pair<std::string, int>> widths;
    std::vector<std::vector<std::string>> sameSizes;  // sheet pattern, then frames
    // Sheet patterns grouped by what is loaded at one time; sheets brought in by different
    // patterns of a group may not share a frame name.
    std::vector<std::vector<std::string>> together;
    std::vector<std::string> creatureCatalogues;  // files in the resource root
};

void appendUnique(std::vector<std::string>& list, const std::string& value) {
    // New values go to the end, so the order of the manifest survives; hitAreas depends on that,
    // being compared from one entry to the next.
    if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

// Expands the first {a..b} or {x,y} of the line (every occurrence of the same
// braces at once), then the rest, recursively. False with *error on bad braces.
bool expandBraces(const std::string& line, std::vector<std::string>& out, std::string* error) {
    // Different braces multiply, with the leftmost varying slowest: "a{1..2}{x,y}" gives a1x, a1y,
    // a2x and a2y.
    std::size_t open = line.find('{');
    if (open == std::string::npos) {
        if (line.find('}') != std::string::npos) {
            *error = "unmatched '}'";
            return false;
        }
        out.push_back(line);
        return true;
    }
    std::size_t close = line.find('}', open);
    if (close == std::string::npos) {
        *error = "unmatched '{'";
        return false;
    }
    // The braces stay part of this text because the exact string is replaced throughout the line.
    // "f{1..3}.png s{1..3}" therefore moves in step and gives three lines, not nine.
    const std::string braces = line.substr(open, close - open + 1);
    const std::string inner = braces.substr(1, braces.size() - 2);
    std::vector<std::string> values;
    std::size_t dots = inner.find("..");
    if (dots != std::string::npos) {
        const std::string a = inner.substr(0, dots), b = inner.substr(dots + 2);
        auto digits = [](const std::string& s) {
            // At most eight digits and no sign get through, so std::stoi can neither throw nor
            // overflow on what passes.
            return !s.empty() && s.size() < 9 && s.find_first_not_of("0123456789") == std::string::npos;
        };
        if (!digits(a) || !digits(b) || std::stoi(a) > std::stoi(b)) {
            *error = "bad range " + braces;
            return false;
        }
        // A leading zero in the lower bound sets the padding: {01..12} gives 01, 02 and so on up
        // to 12, while {1..12} gives 1, 2. A width of 0 pads nothing, so {0..3} is unaffected.
        const int width = a.size() > 1 && a[0] == '0' ? int(a.size()) : 0;
        for (int i = std::stoi(a); i <= std::stoi(b); ++i) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%0*d", width, i);
            values.push_back(buf);
        }
    } else {
        // Empty choices are kept, so "zombie{,2}.png" gives zombie.png and zombie2.png.
        values = split(inner, ',');
    }
    for (const std::string& value : values) {
        std::string expanded = line;
        // The value is shorter than the braces it replaces, at least by the two brace characters,
        // so the line shrinks with each pass. That ends this loop and, in the same way, the
        // recursion.
        for (std::size_t at; (at = expanded.find(braces)) != std::string::npos;) {
            expanded.replace(at, braces.size(), value);
        }
        // Lines added before the failure stay in `out`; parseManifest() drops the whole list when
        // it gets false.
        if (!expandBraces(expanded, out, error)) return false;
    }
    return true;
}

// A bad line is reported and skipped while reading goes on, so one run shows all mistakes and the
// good lines still count. The result tells whether there were any; run() ignores it and goes on
// with what was read.
bool parseManifest(const std::string& path, Manifest& m, std::vector<ContentFault>& faults) {
    std::ifstream in(path);
    if (!in) {
        faults.push_back({path, "", "cannot read the manifest"});
        return false;
    }
    std::map<std::string, std::string> variables;
    std::string raw;
    int lineNumber = 0;
    bool ok = true;
    while (std::getline(in, raw)) {
        ++lineNumber;
        const std::string where = "line " + std::to_string(lineNumber);
        auto bad = [&](const std::string& why) {
            faults.push_back({path, where, why});
            ok = false;
        };
        // A # starts a comment wherever it stands, even inside a word, so no name in the manifest
        // can contain one.
        std::size_t hash = raw.find('#');
        std::vector<std::string> w = words(hash == std::string::npos ? raw : raw.substr(0, hash));
        if (w.empty()) continue;
        if (w[0] == "set") {
            if (w.size() != 3) {
                bad("set takes a name and a value");
            } else {
                // The value is one word, stored as it stands: braces in it are expanded where the
                // variable is used, but a $ in it is not looked up. Setting a name again changes
                // it for the lines that follow.
                variables[w[1]] = w[2];
            }
            continue;
        }
        std::string line;
        bool unknownVariable = false;
        // A variable has to be the whole word: "$walk" is replaced, "a$walk" is not. The value is
        // written back into `w` as well as `line`, because the group branch below works from `w`.
        for (std::string& word : w) {
            if (word[0] == '$') {
                auto it = variables.find(word.substr(1));
                if (it == variables.end()) {
                    bad("unknown variable " + word);
                    unknownVariable = true;
                    break;
                }
                word = it->second;
            }
            line += (line.empty() ? "" : " ") + word;
        }
        if (unknownVariable) continue;
        std::vector<std::string> lines;
        std::string error;
        bool expanded = true;
        // Elsewhere each expansion becomes an entry of its own, so "frame z{1..3}.png monsters" is
        // three needs. "samesize monsters z{1..3}.png" must stay one line, or there would be no
        // three frames to compare.
        if (w[0] == "samesize" || w[0] == "hitarea") {
            // one group: every word expands in place into the list
            std::string group;
            for (const std::string& word : w) {
                std::vector<std::string> values;
                // Once a word has failed the rest are not expanded, so `error` keeps the first
                // reason.
                expanded = expanded && expandBraces(word, values, &error);
                for (const std::string& v : values) group += (group.empty() ? "" : " ") + v;
            }
            lines.push_back(group);
        } else {
            expanded = expandBraces(line, lines, &error);
        }
        if (!expanded) {
            bad(error);
            continue;
        }
        for (const std::string& one : lines) {
            // Split afresh, since braces may have changed any word of the line, the keyword
            // included.
            w = words(one);
            const std::string& kind = w[0];
            const std::size_t n = w.size();
            // Each branch tests the number of words along with the keyword, so a known keyword
            // with too few or too many words falls through to the last branch and is reported
            // there.
            if (kind == "sheet" && n == 2) {
                appendUnique(m.sheets, w[1]);
            } else if (kind == "frame" && n == 3) {
                // The last word may offer a choice: "menu|items_*" accepts the frame from the
                // sheet "menu" or from one of the "items_" family.
                m.frames.push_back({w[1], split(w[2], '|')});
            } else if (kind == "page" && n == 3) {
                m.pages.emplace_back(w[1], w[2]);
            } else if (kind == "picture" && n >= 2) {
                for (std::size_t i = 1; i < n; ++i) appendUnique(m.pictures, w[i]);
            } else if (kind == "font" && n >= 2) {
                for (std::size_t i = 1; i < n; ++i) appendUnique(m.fonts, w[i]);
            } else if (kind == "sound" && n >= 2) {
                for (std::size_t i = 1; i < n; ++i) appendUnique(m.sounds, w[i]);
            } else if (kind == "shader" && n >= 2) {
                for (std::size_t i = 1; i < n; ++i) appendUnique(m.shaders, w[i]);
            } else if (kind == "levels" && n >= 2) {
                for (std::size_t i = 1; i < n; ++i) appendUnique(m.levels, w[i]);
            } else if (kind == "sentences" && n >= 2) {
                for (std::size_t i = 1; i < n; ++i) appendUnique(m.sentenceFonts, w[i]);
            } else if (kind == "stagelist" && n == 4 &&
                       w[3].find_first_not_of("0123456789") == std::string::npos && w[3].size() < 6) {
                // The condition lets at most five digits through, so std::stoi cannot overflow;
                // the same holds for widths below.
                m.stageLists.push_back({w[1], w[2], std::stoi(w[3])});
            } else if (kind == "creatures" && n >= 2) {
                for (std::size_t i = 1; i < n; ++i) appendUnique(m.creatureCatalogues, w[i]);
            } else if (kind == "creature" && n >= 2) {
                for (std::size_t i = 1; i < n; ++i) appendUnique(m.creatureSheets, w[i]);
            } else if (kind == "noncreature" && n >= 2) {
                for (std::size_t i = 1; i < n; ++i) m.nonCreatures.insert(w[i]);
            } else if (kind == "scenery" && n >= 2) {
                for (std::size_t i = 1; i < n; ++i) appendUnique(m.scenerySheets, w[i]);
            } else if (kind == "hitarea" && n >= 2) {
                for (std::size_t i = 1; i < n; ++i) appendUnique(m.hitAreas, w[i]);
            } else if (kind == "width" && n == 3 &&
                       w[2].find_first_not_of("0123456789") == std::string::npos && w[2].size() < 6) {
                m.widths.emplace_back(w[1], std::stoi(w[2]));
            } else if (kind == "samesize" && n >= 4) {
                // Without the keyword, index 0 is the sheet pattern and at least two frames
                // follow. checkSameSizes() expects this layout, and addCreatureNeeds() builds its
                // groups to match.
                m.sameSizes.emplace_back(w.begin() + 1, w.end());
            } else if (kind == "together" && n >= 3) {
                m.together.emplace_back(w.begin() + 1, w.end());
            } else {
                bad("cannot read \"" + one + "\"");
            }
        }
    }
    return ok;
}

// A sheet name matches a manifest pattern: equal, or a family "items_*".
bool sheetMatches(const std::string& pattern, const std::string& name) {
    // Only a star at the end has a meaning. The text before it is compared, so "items_*" accepts
    // "items_snow" and also plain "items_", and a lone "*" accepts every name.
    if (!pattern.empty() && pattern.back() == '*')
        return name.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
    return pattern == name;
}

// ---------------------------------------------------------------------------
// The tree

struct Frame {
    engine::Rect rect;        // in the page, pixels, y down
    engine::Vec2 offset;      // pixels, y up
    engine::Rect colorRect;   // the trimmed rect in the untrimmed picture
    engine::Size sourceSize;  // untrimmed
    // forEachPixel() indexes the page straight from `rect`, so it may only be given frames with
    // this set.
    bool usable = false;      // every field read and consistent with the page
};

// A sheet is kept even if its page is missing or broken, so that its frame names can still be
// looked up; only work on pixels needs `usable`.
struct Sheet {
    std::string folder, name, file;  // "HD", "monsters", "HD/monsters.plist"
    // Each name listed here has an entry in `frames`, even when its rect could not be read, which
    // is why the checks may use at() on it.
    std::vector<std::string> order;  // frame names in file order
    std::map<std::string, Frame> frames;
    std::string pageFile;
    engine::Image page;   // straight alpha
    bool usable = false;  // parsed, page decoded
};

// What the other checks need from a .fnt file: the code points it can draw, for the sentences, and
// its page files, which are not to be taken for pictures of their own.
struct Font {
    std::set<char32_t> glyphs;
    std::vector<std::string> pages;
};

}  // namespace

// All the state of one run. scan() and font() fill the maps and the check methods read them. Where
// a check uses operator[] on `sheets` or `files`, an unknown folder gains an empty entry, which
// hasFile() and sheet() answer just like an absent one.
struct ContentChecker::Tree {
    fs::path root;
    Manifest manifest;
    std::map<std::string, std::map<std::string, Sheet>> sheets;  // folder -> name -> sheet
    std::map<std::string, std::set<std::string>> files;          // folder ("" = root) -> file names
    std::map<std::string, std::map<std::string, Font>> fonts;    // folder -> name -> font (loaded ones)
    std::map<std::string, std::set<std::string>> fontPages;      // folder -> page files of fonts
    std::vector<ContentFault> faults;
    // Set only if checkShaders() had to make a context itself; it then lives as long as the Tree.
    std::unique_ptr<engine::GLContext> context;
    int levelFilesChecked = 0;
    int sentencesChecked = 0;

    void fault(const std::string& file, const std::string& name, const std::string& message) {
        faults.push_back({file, name, message});
    }

    // Answers from the listing made by scan() and not from the disk. It finds nothing before
    // scan() has run, and it compares names with exact case even where the file system would not.
    bool hasFile(const std::string& folder, const std::string& name) const {
        auto it = files.find(folder);
        return it != files.end() && it->second.count(name) != 0;
    }

    // Takes an exact name, not a pattern. The pointer leads into the map and survives the adding
    // of other sheets, since std::map does not move its entries.
    const Sheet* sheet(const std::string& folder, const std::string& name) const {
        auto f = sheets.find(folder);
        if (f == sheets.end()) return nullptr;
        auto s = f->second.find(name);
        return s == f->second.end() ? nullptr : &s->second;
    }

    // The sheet among `names` (patterns allowed) that holds the frame, or null.
    const Sheet* sheetWithFrame(const std::string& folder, const std::string& frame,
                                const std::vector<std::string>& names) const {
        auto f = sheets.find(folder);
        if (f == sheets.end()) return nullptr;
        // The caller's order decides between patterns, and name order between the sheets of a
        // family. A matching sheet without the frame does not end the search.
        for (const std::string& pattern : names) {
            for (const auto& [name, sh] : f->second) {
                if (sheetMatches(pattern, name) && sh.frames.count(frame)) return &sh;
            }
        }
        return nullptr;
    }

    void scan();
    void addCreatureNeeds();
    void loadSheet(const std::string& folder, const std::string& plist);
    void checkManifestNames();
    void checkPairs();
    void checkColourRules();
    void checkHitAreas();
    void checkSameSizes();
    void checkFonts();
    void checkSounds();
    void checkShaders(bool compile, std::vector<std::string>& notes);
    void checkStageLists();
    void checkLevels(std::vector<std::string>& notes);
    void checkCodeNames(const std::vector<CodeName>& names);
    void checkTogether();
    void checkShadowing();

    const Font* font(const std::string& folder, const std::string& name);
    void checkSentence(const std::string& file, const std::string& key, const std::string& text);
    void needFrameInSheet(const std::string& file, const std::string& frame, const std::string& sheetName,
                          const std::string& why);
};

namespace {

// Pixels of a frame: calls fn(x, y, rgba) for every pixel of its rect, with
// x, y inside the untrimmed picture.
void forEachPixel(const Sheet& sheet, const Frame& frame,
                  const std::function<void(int, int, const std::uint8_t*)>& fn) {
    // Usable frames have whole, non-negative origins, so these casts of the origin drop nothing.
    const int x0 = int(frame.rect.origin.x), y0 = int(frame.rect.origin.y);
    const int w = int(frame.rect.size.width), h = int(frame.rect.size.height);
    const int ox = int(frame.colorRect.origin.x), oy = int(frame.colorRect.origin.y);
    for (int y = 0; y < h; ++y) {
        // Four bytes per pixel, row after row: in a page 256 wide, x0 = 10 in row 3 starts at (3 *
        // 256 + 10) * 4 = 3112. Widening to size_t first keeps the product from overflowing an
        // int.
        const std::uint8_t* row = &sheet.page.pixels[(std::size_t(y0 + y) * sheet.page.width + x0) * 4];
        // Adding the origin of colorRect turns page positions into positions in the untrimmed
        // picture, so a fault can tell where in the drawing the pixel lies.
        for (int x = 0; x < w; ++x) fn(ox + x, oy + y, row + std::size_t(x) * 4);
    }
}

}  // namespace

// Lists all the folders before it loads any sheet, because loadSheet() asks hasFile() about its
// page and would call it missing in a half-built listing.
void ContentChecker::Tree::scan() {
    std::error_code ec;
    for (const char* folder : {"", "SD", "HD", "Shaders"}) {
        const fs::path dir = folder[0] ? root / folder : root;
        if (!fs::is_directory(dir, ec)) {
            // A missing root needs no fault here: run() returns before calling this when the root
            // is not a folder.
            if (folder[0]) fault(folder, "", "folder missing from the resource tree");
            continue;
        }
        for (const auto& entry : fs::directory_iterator(dir, ec)) {
            // Subfolders are neither entered nor listed; only the bare file name is kept.
            if (entry.is_regular_file(ec)) files[folder].insert(entry.path().filename().string());
        }
    }
    for (const char* folder : kFolders) {
        // The set hands the files out in name order, so sheet faults come in the same order on
        // each run whatever order the disk gives. Property lists in the root are not sheets and
        // are read by other checks.
        for (const std::string& file : files[folder]) {
            if (endsWith(file, ".plist")) loadSheet(folder, file);
        }
    }
}

// The creature catalogue names every creature frame: each must be in its
// kind's sheet, every opaque pixel of that sheet is a creature's, and the
// frames of one picture family ("zombiedeath1.png".."zombiedeath4.png") share
// one size, since the body's box must not jump between them.
void ContentChecker::Tree::addCreatureNeeds() {
    // The extension goes first, then the digits at the end, so "zombiewalk3.png" and
    // "zombiewalk12.png" fall together while digits further in stay. The cast is needed because
    // isdigit() is undefined for negative values other than EOF.
    auto family = [](const std::string& frame) {
        std::string base = stem(frame, ".png");
        while (!base.empty() && std::isdigit(static_cast<unsigned char>(base.back()))) base.pop_back();
        return base;
    };
    for (const std::string& file : manifest.creatureCatalogues) {
        std::string text, error;
        PlistValue tree;
        // Goes to the disk and not to hasFile(), as run() calls this before scan() has filled
        // `files`.
        if (!readBytes(root / file, text)) {
            fault(file, "", "creature catalogue missing from the resource root");
            continue;
        }
        CreatureCatalogue catalogue;
        if (!engine::PropertyList::parse(text, tree, &error) ||
            !CreatureCatalogue::parse(tree, catalogue, &error)) {
            fault(file, "", "not a creature catalogue: " + error);
            continue;
        }
        for (const CreatureKind& kind : catalogue.kinds()) {
            // From here on the sheet is treated as if the manifest had listed it: it must exist in
            // both picture folders and pass the red test.
            appendUnique(manifest.sheets, kind.sheet);
            appendUnique(manifest.creatureSheets, kind.sheet);
            std::vector<std::pair<std::string, std::vector<std::string>>> families;
            for (const std::string& frame : kind.allFrames()) {
                manifest.frames.push_back({frame, {kind.sheet}});
                const std::string name = family(frame);
                auto it = std::find_if(families.begin(), families.end(),
                                       [&](const auto& f) { return f.first == name; });
                // A new group starts with the sheet name, ahead of its frames, which is the layout
                // checkSameSizes() reads.
                if (it == families.end()) it = families.insert(families.end(), {name, {kind.sheet}});
                it->second.push_back(frame);
            }
            // More than two entries means the sheet and at least two frames; a picture without
            // numbered siblings has nothing to be compared with. The group may be moved out, since
            // `families` ends with this kind.
            for (auto& [name, group] : families)
                if (group.size() > 2) manifest.sameSizes.push_back(std::move(group));
        }
    }
}

// The returns for unreadable or malformed files come before the sheet is stored, so sheet() does
// not find such a sheet later. Any trouble after them is reported, but the sheet is stored with
// `usable` off where its pixels cannot be relied on.
void ContentChecker::Tree::loadSheet(const std::string& folder, const std::string& plist) {
    Sheet sh;
    sh.folder = folder;
    sh.name = stem(plist, ".plist");
    sh.file = folder + "/" + plist;
    std::string text, error;
    PlistValue tree;
    if (!readBytes(root / folder / plist, text)) {
        fault(sh.file, "", "cannot be read");
        return;
    }
    if (!engine::PropertyList::parse(text, tree, &error)) {
        fault(sh.file, "", "malformed property list: " + error);
        return;
    }
    const PlistValue& frames = tree.get("frames");
    const PlistValue& metadata = tree.get("metadata");
    if (!frames.isDict()) {
        fault(sh.file, "", "not a sprite sheet: no \"frames\" dictionary");
        return;
    }
    if (!metadata.isDict()) {
        fault(sh.file, "", "no \"metadata\" dictionary");
        return;
    }
    if (metadata.get("format").asInt(-1) != 2) {
        // Reading goes on after this, so the frames still get their own checks.
        fault(sh.file, "", "metadata \"format\" is \"" + metadata.get("format").text() + "\", not 2");
    }
    sh.pageFile = metadata.stringForKey("textureFileName");
    engine::Size declared;
    const bool hasDeclared = engine::parseSize(metadata.stringForKey("size"), declared);
    if (sh.pageFile.empty()) {
        fault(sh.file, "", "metadata names no \"textureFileName\"");
    } else if (sh.pageFile.find('/') != std::string::npos || sh.pageFile.find('\\') != std::string::npos) {
        // pages sit beside their plist, so the SD and HD sheets find their own
        fault(sh.file, "", "page \"" + sh.pageFile + "\" is not a file name in the sheet's folder");
        // Cleared so that checkPairs() does not list a path among the page files of this folder.
        // The sheet stays unusable, since its page is never loaded on this branch.
        sh.pageFile.clear();
    } else if (!hasFile(folder, sh.pageFile)) {
        fault(sh.file, "", "page " + folder + "/" + sh.pageFile + " is missing");
    } else {
        std::string bytes, why;
        // decode() runs only on bytes that were read. A failed read leaves `why` empty, which the
        // message turns into "cannot be read".
        if (!readBytes(root / folder / sh.pageFile, bytes) || !sh.page.decode(bytes, &why)) {
            fault(folder + "/" + sh.pageFile, "",
                  "does not decode: " + (why.empty() ? "cannot be read" : why));
        } else if (hasDeclared &&
                   (int(declared.width) != sh.page.width || int(declared.height) != sh.page.height)) {
            // With a page of another size the rects might point at the wrong pixels, so the sheet
            // stays unusable and no pixel check reads it. A size that did not parse is reported
            // below and does not block the sheet.
            fault(sh.file, "",
                  "metadata size " + sizeText(declared) + " but the page is " +
                      std::to_string(sh.page.width) + "x" + std::to_string(sh.page.height));
        } else {
            sh.usable = true;
        }
    }
    if (!hasDeclared) fault(sh.file, "", "metadata \"size\" is not \"{W,H}\"");

    for (std::size_t i = 0; i < frames.size(); ++i) {
        const std::string& name = frames.keyAt(i);
        const PlistValue& entry = frames.get(name);
        Frame f;
        auto bad = [&](const std::string& why) { fault(sh.file, name, why); };
        if (!entry.isDict()) {
            bad("frame entry is not a dictionary");
            // The name enters neither `order` nor `frames`, so checks that ask for this frame will
            // find it missing.
            continue;
        }
        sh.order.push_back(name);
        if (!engine::parseRect(entry.stringForKey("frame"), f.rect) || f.rect.size.width <= 0 ||
            f.rect.size.height <= 0) {
            bad("\"frame\" is not a rect \"{{x,y},{w,h}}\" of positive size");
            // Stored although it is not usable: the name does exist, and a check that only looks
            // for names should not report it as missing on top of this fault.
            sh.frames[name] = f;
            continue;
        }
        if (entry.boolForKey("rotated")) bad("rotated frames are not supported");
        const bool hasSource = engine::parseSize(entry.stringForKey("sourceSize"), f.sourceSize);
        const bool hasColor = engine::parseRect(entry.stringForKey("sourceColorRect"), f.colorRect);
        const bool hasOffset = engine::parseVec2(entry.stringForKey("offset"), f.offset);
        if (!hasSource) bad("\"sourceSize\" is not \"{w,h}\"");
        if (!hasColor) bad("\"sourceColorRect\" is not a rect");
        if (!hasOffset) bad("\"offset\" is not \"{x,y}\"");
        // Starts from what could be parsed. The tests below run only while the earlier ones held,
        // so one broken field does not set off a chain of faults.
        bool consistent = hasSource && hasColor && hasOffset && !entry.boolForKey("rotated");
        // Both rects describe the same trimmed piece, one in the untrimmed picture and one in the
        // page, so their sizes have to agree.
        if (consistent && f.colorRect.size != f.rect.size) {
            bad("\"sourceColorRect\" size " + sizeText(f.colorRect.size) + " differs from the frame's " +
                sizeText(f.rect.size));
            consistent = false;
        }
        if (consistent &&
            (f.colorRect.minX() < 0 || f.colorRect.minY() < 0 || f.colorRect.maxX() > f.sourceSize.width ||
             f.colorRect.maxY() > f.sourceSize.height)) {
            bad("\"sourceColorRect\" lies outside the source size " + sizeText(f.sourceSize));
            consistent = false;
        }
        if (consistent) {
            // The offset places the trimmed rect inside the untrimmed picture; it
            // must say the same as sourceColorRect or the sprite draws shifted.
            const float ex = f.colorRect.midX() - f.sourceSize.width / 2;
            // The sign differs from `ex` because colorRect counts y downwards and the offset
            // counts it upwards. For a 100x80 source with a 60x40 rect at {10,5}, ex = 40 - 50 =
            // -10 and ey = 40 - (5 + 20) = 15.
            const float ey = f.sourceSize.height / 2 - (f.colorRect.origin.y + f.colorRect.size.height / 2);
            // Half a pixel is allowed because a trim by an odd number of pixels puts the centre on
            // a half, and an offset rounded to whole pixels misses it by just that much.
            if (std::fabs(ex - f.offset.x) > 0.5f || std::fabs(ey - f.offset.y) > 0.5f) {
                // This does not clear `consistent`: the pixels can still be found through the
                // rects, so the frame remains open to the pixel checks.
                bad("\"offset\" {" + numberText(f.offset.x) + "," + numberText(f.offset.y) +
                    "} disagrees with \"sourceColorRect\" (expected {" + numberText(ex) + "," +
                    numberText(ey) + "})");
            }
        }
        // Needs a decoded page to compare with; without one the frame ends up unusable in any
        // case.
        if (sh.usable && (f.rect.minX() < 0 || f.rect.minY() < 0 || f.rect.maxX() > sh.page.width ||
                          f.rect.maxY() > sh.page.height)) {
            bad("rect lies outside the page (" + std::to_string(sh.page.width) + "x" +
                std::to_string(sh.page.height) + ")");
            consistent = false;
        }
        // A fractional origin would be cut to a whole number by forEachPixel() and read shifted
        // pixels, so such a frame is kept for its name and size but never read by pixel.
        f.usable = consistent && sh.usable && f.rect.origin.x == std::floor(f.rect.origin.x) &&
                   f.rect.origin.y == std::floor(f.rect.origin.y);
        sh.frames[name] = f;
    }
    // std::move() is only a cast, so sh.name is read as the key before the assignment empties
    // `sh`.
    sheets[folder][sh.name] = std::move(sh);
}

// The fault goes to the file that asks for the frame, not to the sheet. Both picture folders are
// tested, so a frame lacking in both gives two faults.
void ContentChecker::Tree::needFrameInSheet(const std::string& file, const std::string& frame,
                                            const std::string& sheetName, const std::string& why) {
    for (const char* folder : kFolders) {
        const Sheet* sh = sheet(folder, sheetName);
        if (!sh) {
            fault(file, frame, why + ": sheet " + folder + "/" + sheetName + ".plist is missing");
        } else if (!sh->frames.count(frame)) {
            fault(file, frame, why + ": not in " + sh->file);
        }
    }
}

void ContentChecker::Tree::checkManifestNames() {
    const Manifest& m = manifest;
    for (const std::string& name : m.sheets) {
        for (const char* folder : kFolders) {
            // Asks the file listing, not `sheets`, so that a sheet which is there but could not be
            // read is not called missing as well.
            if (!hasFile(folder, name + ".plist"))
                fault(std::string(folder) + "/" + name + ".plist", "", "sheet missing");
        }
    }
    for (const Manifest::FrameNeed& need : m.frames) {
        std::string list;
        for (const std::string& s : need.sheets) list += (list.empty() ? "" : ", ") + s + ".plist";
        for (const char* folder : kFolders) {
            // One sheet of the listed ones is enough, but it must be found in each folder
            // separately.
            if (sheetWithFrame(folder, need.frame, need.sheets)) continue;
            // Name the sheet that has it elsewhere: the screen that asks will not have it loaded.
            std::string elsewhere;
            for (const auto& [name, sh] : sheets[folder]) {
                if (sh.frames.count(need.frame)) elsewhere += (elsewhere.empty() ? "" : ", ") + sh.file;
            }
            fault(
                std::string(folder) + "/" + need.sheets.front() + ".plist", need.frame,
                "frame missing: looked for in " + list + " (" + folder + ")" +
                    (elsewhere.empty() ? "" : "; only " + elsewhere + " has it, which is not loaded there"));
        }
    }
    for (const auto& [sheetName, page] : m.pages) {
        for (const char* folder : kFolders) {
            const Sheet* sh = sheet(folder, sheetName);
            // A sheet that was not loaded is passed over; this test is only about the page name.
            if (sh && sh->pageFile != page) {
                fault(sh->file, "", "page is \"" + sh->pageFile + "\", expected \"" + page + "\"");
            }
        }
    }
    for (const std::string& picture : m.pictures) {
        for (const char* folder : kFolders) {
            if (!hasFile(folder, picture)) fault(std::string(folder) + "/" + picture, "", "picture missing");
        }
    }
}

// Compares sheets, then their frames, then loose pictures. Either set may hold the extra one, so
// each level is looked at from both sides. Needs fontPages to be filled already.
void ContentChecker::Tree::checkPairs() {
    auto& sd = sheets["SD"];
    auto& hd = sheets["HD"];
    for (const auto& [name, sh] : hd) {
        if (!sd.count(name)) fault("SD/" + name + ".plist", "", "sheet missing (HD has it)");
    }
    for (const auto& [name, sh] : sd) {
        if (!hd.count(name)) fault("HD/" + name + ".plist", "", "sheet missing (SD has it)");
    }
    for (const auto& [name, h] : hd) {
        auto it = sd.find(name);
        if (it == sd.end()) continue;
        const Sheet& s = it->second;
        for (const std::string& frame : h.order) {
            auto sf = s.frames.find(frame);
            if (sf == s.frames.end()) {
                fault(s.file, frame, "frame missing (HD has it)");
                continue;
            }
            const Frame& hf = h.frames.at(frame);
            const Frame& sdf = sf->second;
            // The whole untrimmed picture must double: 64x48 in SD asks for 128x96 in HD. Trimming
            // does not change this size, so the trim tolerance plays no part, and when it is wrong
            // the edges are not compared.
            if (hf.sourceSize != sdf.sourceSize * kHdScale) {
                fault(h.file, frame,
                      "HD sourceSize is " + sizeText(hf.sourceSize) + ", SD " + sizeText(sdf.sourceSize) +
                          ": not twice the SD size");
                continue;
            }
            // Each set is trimmed on its own, so the drawn rects differ by the
            // anti-aliased fringe; a picture drawn at another place or scale in
            // one set shows as edges further apart than that.
            const engine::Rect& a = hf.colorRect;
            const engine::Rect& b = sdf.colorRect;
            // The edge that lies furthest off decides. An SD left edge at 10 doubles to 20: HD at
            // 23 is 3 apart and passes, HD at 25 is 5 apart and is reported.
            const float apart = std::max(
                {std::fabs(a.minX() - b.minX() * kHdScale), std::fabs(a.minY() - b.minY() * kHdScale),
                 std::fabs(a.maxX() - b.maxX() * kHdScale), std::fabs(a.maxY() - b.maxY() * kHdScale)});
            // Frames found unusable while loading are left out, as their rects may never have been
            // read.
            if (hf.usable && sdf.usable && apart > kTrimTolerance) {
                fault(h.file, frame,
                      "HD picture covers {{" + numberText(a.minX()) + "," + numberText(a.minY()) + "},{" +
                          sizeText(a.size) + "}} of its frame, SD doubled {{" +
                          numberText(b.minX() * kHdScale) + "," + numberText(b.minY() * kHdScale) + "},{" +
                          sizeText(b.size * kHdScale) + "}}: " + numberText(apart) +
                          " pixels apart, not the same picture at twice the size");
            }
        }
        for (const std::string& frame : s.order) {
            if (!h.frames.count(frame)) fault(h.file, frame, "frame missing (SD has it)");
        }
    }
    // Pictures of their own (not a sheet's or a font's page): twice the size too.
    std::set<std::string> pages[2];
    // Index 0 is SD and index 1 is HD, following kFolders.
    for (int i = 0; i < 2; ++i) {
        for (const auto& [name, sh] : sheets[kFolders[i]]) pages[i].insert(sh.pageFile);
    }
    for (const std::string& file : files["HD"]) {
        // Pages of sheets are skipped because their frames were compared above, one by one;
        // nothing asks the pages themselves to be related in size.
        if (!endsWith(file, ".png") || pages[1].count(file) || fontPages["HD"].count(file)) continue;
        if (!hasFile("SD", file)) {
            fault("SD/" + file, "", "picture missing (HD has it)");
            continue;
        }
        std::string hb, sb;
        int hw = 0, hh = 0, sw = 0, shh = 0;
        // Only the headers are read, so this compares sizes and does not show whether the pixels
        // would decode.
        if (!readBytes(root / "HD" / file, hb) || !pngSize(hb, hw, hh)) {
            fault("HD/" + file, "", "not a PNG picture");
        } else if (!readBytes(root / "SD" / file, sb) || !pngSize(sb, sw, shh)) {
            fault("SD/" + file, "", "not a PNG picture");
        } else if (hw != 2 * sw || hh != 2 * shh) {
            fault("HD/" + file, "",
                  "HD picture is " + std::to_string(hw) + "x" + std::to_string(hh) + ", SD " +
                      std::to_string(sw) + "x" + std::to_string(shh) + ": not twice the SD size");
        }
    }
    // From this side only presence is tested; the sizes of pictures in both sets were compared in
    // the loop above.
    for (const std::string& file : files["SD"]) {
        if (endsWith(file, ".png") && !pages[0].count(file) && !fontPages["SD"].count(file) &&
            !hasFile("HD", file)) {
            fault("HD/" + file, "", "picture missing (SD has it)");
        }
    }
}

// A pixel with any alpha and a red of zero is one the hit test misses; an alpha of 1 already
// counts as drawn, and a red of 1 is enough. Each frame gives at most one fault, with the number
// of such pixels and the place of the first.
void ContentChecker::Tree::checkColourRules() {
    const Manifest& m = manifest;
    for (const char* folder : kFolders) {
        for (const auto& [name, sh] : sheets[folder]) {
            const bool creature = std::any_of(m.creatureSheets.begin(), m.creatureSheets.end(),
                                              [&](const std::string& p) { return sheetMatches(p, name); });
            const bool scenery = std::any_of(m.scenerySheets.begin(), m.scenerySheets.end(),
                                             [&](const std::string& p) { return sheetMatches(p, name); });
            if (!creature && !scenery) continue;
            for (const std::string& frame : sh.order) {
                const Frame& f = sh.frames.at(frame);
                // The excuse for nonCreatures holds only in a sheet that is a creature sheet and
                // nothing else. If the sheet is scenery too, each frame in it has to show to the
                // hit test.
                if (!f.usable || (creature && !scenery && m.nonCreatures.count(frame))) continue;
                int count = 0, firstX = 0, firstY = 0;
                forEachPixel(sh, f, [&](int x, int y, const std::uint8_t* p) {
                    if (p[3] > 0 && p[0] == 0) {
                        // Pixels come row by row from the top, so the place kept is the leftmost
                        // one in the topmost row concerned.
                        if (count++ == 0) firstX = x, firstY = y;
                    }
                });
                if (count > 0) {
                    fault(sh.file, frame,
                          std::to_string(count) + " opaque pixel" + (count == 1 ? "" : "s") +
                              " without red (first at " + std::to_string(firstX) + "," +
                              std::to_string(firstY) + "): the hit test cannot see " +
                              (creature ? "the creature" : "the scenery") + " there");
                }
            }
        }
    }
}

void ContentChecker::Tree::checkHitAreas() {
    const Manifest& m = manifest;
    for (const char* folder : kFolders) {
        std::vector<std::string> names;
        // All sheets of the folder are offered for the search, since the manifest names hit area
        // and width frames without their sheet.
        for (const auto& [name, sh] : sheets[folder]) names.push_back(name);
        // -1 means there is nothing to compare with: at the start of a folder, and after a frame
        // that is missing or unusable. The frame after such a gap is not compared with the one
        // before it.
        long previousArea = -1;
        std::string previous;
        for (const std::string& frame : m.hitAreas) {
            const Sheet* sh = sheetWithFrame(folder, frame, names);
            if (!sh || !sh->frames.at(frame).usable) {
                previousArea = -1;
                continue;  // a missing frame is reported with the names
            }
            // `area` counts drawn pixels with green in them and `noGreen` drawn pixels without;
            // fully transparent pixels count in neither.
            long area = 0, noGreen = 0;
            forEachPixel(*sh, sh->frames.at(frame), [&](int, int, const std::uint8_t* p) {
                if (p[3] == 0) return;
                if (p[1] > 0) {
                    ++area;
                } else {
                    ++noGreen;
                }
            });
            // A frame with no green at all gets this fault alone, without the count of pixels
            // lacking it.
            if (area == 0) {
                fault(sh->file, frame, "draws no hit area: no opaque pixel with green");
            } else if (noGreen > 0) {
                fault(sh->file, frame,
                      std::to_string(noGreen) + " opaque pixel" + (noGreen == 1 ? "" : "s") +
                          " without green: drawn but never hit");
            }
            // Equal is not enough: after 400 pixels, 400 is reported and 401 passes. The next
            // frame is compared with this one even if this one failed.
            if (previousArea >= 0 && area <= previousArea) {
                fault(sh->file, frame,
                      "hit area of " + std::to_string(area) + " pixels is not larger than " + previous +
                          "'s " + std::to_string(previousArea));
            }
            previousArea = area;
            previous = frame;
        }
        for (const auto& [frame, points] : m.widths) {
            const Sheet* sh = sheetWithFrame(folder, frame, names);
            if (!sh) continue;
            // 160 points must be 80 pixels in SD and 160 in HD. Halves and whole numbers of this
            // size are exact in a float, so testing for equality below is sound.
            const float expected = float(points) * pixelsPerPoint(folder);
            const float width = sh->frames.at(frame).sourceSize.width;
            if (width != expected) {
                fault(sh->file, frame,
                      "untrimmed width is " + numberText(width) + " pixels, expected " +
                          numberText(expected) + " (" + std::to_string(points) + " points)");
            }
        }
    }
}

// Frames are compared within one sheet of one folder at a time. With a family pattern each
// matching sheet sets its own reference size, and frames a sheet does not have are skipped.
void ContentChecker::Tree::checkSameSizes() {
    for (const std::vector<std::string>& group : manifest.sameSizes) {
        for (const char* folder : kFolders) {
            for (const auto& [name, sh] : sheets[folder]) {
                if (!sheetMatches(group[0], name)) continue;
                // the first frame of the group the sheet has sets the size
                const Frame* first = nullptr;
                std::string firstName;
                // Starts at 1 because index 0 holds the sheet pattern.
                for (std::size_t i = 1; i < group.size(); ++i) {
                    auto it = sh.frames.find(group[i]);
                    if (it == sh.frames.end()) continue;
                    if (!first) {
                        first = &it->second;
                        firstName = group[i];
                    } else if (it->second.sourceSize != first->sourceSize) {
                        // Each frame is held against the first and not against its neighbour, so
                        // one odd frame gives one fault; if the first is the odd one, the others
                        // are reported instead.
                        fault(sh.file, group[i],
                              "untrimmed size " + sizeText(it->second.sourceSize) + " differs from " +
                                  firstName + "'s " + sizeText(first->sourceSize) +
                                  ": they are shown in the same place");
                    }
                }
            }
        }
    }
}

// Loads a font on first use and hands out the stored one after that. A font that cannot be read
// gives a fault and null, and is not stored.
const Font* ContentChecker::Tree::font(const std::string& folder, const std::string& name) {
    auto& loaded = fonts[folder];
    auto it = loaded.find(name);
    if (it != loaded.end()) return &it->second;
    const std::string file = folder + "/" + name + ".fnt";
    std::string text;
    if (!hasFile(folder, name + ".fnt") || !readBytes(root / folder / (name + ".fnt"), text)) {
        fault(file, "", "font missing");
        return nullptr;
    }
    Font f;
    std::istringstream in(text);
    bool common = false;
    for (std::string line; std::getline(in, line);) {
        // getline() leaves the carriage return of a Windows line end, which would otherwise cling
        // to an unquoted page name.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("common ", 0) == 0) common = true;
        // The blank after "char" keeps the "chars count=" line of the format from being taken for
        // a character.
        if (line.rfind("char ", 0) == 0) {
            std::size_t at = line.find(" id=");
            // Skips the four characters of " id=", and strtoul() stops at the first character that
            // is no digit: "char id=65 x=2" adds 65, the letter A.
            if (at != std::string::npos)
                f.glyphs.insert(char32_t(std::strtoul(line.c_str() + at + 4, nullptr, 10)));
        } else if (line.rfind("page ", 0) == 0) {
            std::size_t at = line.find(" file=");
            if (at == std::string::npos) continue;
            std::string page = line.substr(at + 6);
            if (!page.empty() && page[0] == '"') {
                // Quotes allow blanks in the name. In "f.png" the closing quote is at index 6, so
                // five characters are taken from index 1. Without a closing quote the count is
                // still larger than the line, and the rest of it is taken.
                page = page.substr(1, page.find('"', 1) - 1);
            } else {
                page = page.substr(0, page.find(' '));
            }
            f.pages.push_back(page);
        }
    }
    // None of the faults from here on keeps the font from being stored, so each is raised once
    // however often the font is asked for.
    if (!common) fault(file, "", "no \"common\" line");
    if (f.glyphs.empty()) fault(file, "", "lists no characters");
    if (f.pages.empty()) fault(file, "", "names no page");
    for (const std::string& page : f.pages) {
        if (!hasFile(folder, page)) fault(file, page, "page missing");
        // Entered even if the file is missing; checkPairs() uses this set to leave font pages out
        // of the loose pictures.
        fontPages[folder].insert(page);
    }
    // The pointer stays good when more fonts are loaded, as std::map does not move its entries.
    return &(loaded[name] = std::move(f));
}

void ContentChecker::Tree::checkFonts() {
    for (const char* folder : kFolders) {
        // Loading is the check: font() raises the faults itself, so the pointer is not needed. A
        // font that loaded here is not read again by the loop below.
        for (const std::string& name : manifest.fonts) font(folder, name);
        // fonts the manifest does not list still have pages that are not pictures
        for (const std::string& file : files[folder]) {
            if (endsWith(file, ".fnt")) font(folder, stem(file, ".fnt"));
        }
    }
}

// Holds a sentence against each sentence font in both folders, whatever its language, so one text
// can give several faults, one for each font file that lacks something.
void ContentChecker::Tree::checkSentence(const std::string& file, const std::string& key,
                                         const std::string& text) {
    std::vector<std::uint32_t> cps;
    if (!engine::decodeUtf8(text, cps)) {
        fault(file, key, "not valid UTF-8");
        return;
    }
    // Counted after decoding, so text that is not valid UTF-8 does not enter the number in the
    // summary.
    ++sentencesChecked;
    for (const std::string& fontName : manifest.sentenceFonts) {
        for (const char* folder : kFolders) {
            const Font* f = font(folder, fontName);
            if (!f) continue;
            // As a set, it names a character once even if the sentence repeats it, and lists them
            // in the order of their code points.
            std::set<char32_t> missing;
            for (char32_t cp : cps) {
                // Line breaks and tabs are not expected to have a glyph.
                if (cp != '\n' && cp != '\r' && cp != '\t' && !f->glyphs.count(cp)) missing.insert(cp);
            }
            if (missing.empty()) continue;
            std::string list;
            for (char32_t cp : missing) list += (list.empty() ? "" : ", ") + describeCodePoint(cp);
            fault(file, key, std::string(folder) + "/" + fontName + ".fnt lacks " + list);
        }
    }
}

void ContentChecker::Tree::checkSounds() {
    for (const std::string& name : manifest.sounds) {
        if (!hasFile("", name)) fault(name, "", "sound missing from the resource root");
    }
    // Goes through the .ogg files that are there, whether the manifest lists them or not.
    for (const std::string& file : files[""]) {
        if (!endsWith(file, ".ogg")) continue;
        std::string bytes;
        // A file that cannot be read leaves `bytes` empty and fails the size test below. If the
        // marker is absent, find() gives npos, which is above the limit of 64 as well.
        readBytes(root / file, bytes);
        // The first page of an Ogg Vorbis stream carries the identification header.
        if (bytes.size() < 64 || bytes.compare(0, 4, "OggS") != 0 || bytes.find("\x01vorbis", 0) > 64) {
            fault(file, "", "not an Ogg Vorbis file");
        }
    }
}

// The listed names are checked in any case; compiling is done on request, as it needs a GL
// context.
void ContentChecker::Tree::checkShaders(bool compile, std::vector<std::string>& notes) {
    for (const std::string& name : manifest.shaders) {
        if (!hasFile("Shaders", name)) fault("Shaders/" + name, "", "shader missing");
    }
    if (!compile) return;
    // A context that is already current is used as it is and stays with its owner.
    engine::GLContext* gl = engine::GLContext::current();
    if (!gl) {
        engine::GLContext::Options o;
        o.title = "check-content";
        // Nothing is drawn into it, so the size has no bearing on the result.
        o.width = 16;
        o.height = 16;
        o.hidden = true;
        if (!std::getenv("SDL_VIDEODRIVER")) o.videoDriver = "offscreen";  // a check, never a window
        // Logging is silenced just while the context is made, and put back straight after. If that
        // fails, the note below tells of it.
        engine::LogSink previous =
            engine::setLogSink([](engine::LogLevel, std::string_view, std::string_view) {});
        context = engine::GLContext::create(o);
        engine::setLogSink(previous);
        gl = context.get();
    }
    if (!gl) {
        // A note and not a fault, since the lack of a context says nothing about the shaders.
        notes.push_back("no GL ES 2 context could be made: shaders not compiled");
        return;
    }
    // Compiles each .fsh file in the folder, including those the manifest does not list.
    for (const std::string& file : files["Shaders"]) {
        if (!endsWith(file, ".fsh")) continue;
        std::string source;
        readBytes(root / "Shaders" / file, source);
        // The program logs its own failure; the fault carries the GL log instead.
        engine::LogSink previous =
            engine::setLogSink([](engine::LogLevel, std::string_view, std::string_view) {});
        engine::RefPtr<engine::ShaderProgram> program(new engine::ShaderProgram());
        program->release();  // the RefPtr holds the only reference
        // link() is tried only if initWithSources() succeeded; either failure counts.
        bool ok = program->initWithSources(engine::ShaderProgram::positionTextureColorVertexShader(), source,
                                           file) &&
                  program->link();
        // Restored before the outcome is looked at, so the silence covers no more than this one
        // program.
        engine::setLogSink(previous);
        if (!ok) {
            std::string log = program->getLastLog();
            while (!log.empty() && (log.back() == '\n' || log.back() == ' ')) log.pop_back();
            fault("Shaders/" + file, "", "does not compile with the standard sprite vertex shader: " + log);
        }
    }
}

void ContentChecker::Tree::checkStageLists() {
    for (const Manifest::StageList& list : manifest.stageLists) {
        if (!hasFile("", list.file)) {
            fault(list.file, "", "stage list missing from the resource root");
            continue;
        }
        std::string text, error;
        PlistValue tree;
        // The result is not tested: a file that cannot be read leaves `text` empty, and the parser
        // is left to judge that.
        readBytes(root / list.file, text);
        if (!engine::PropertyList::parse(text, tree, &error)) {
            fault(list.file, "", "malformed property list: " + error);
            continue;
        }
        const PlistValue& stages = tree.get("stages");
        if (!stages.isArray()) {
            fault(list.file, "\"stages\"", "missing or not an array");
            continue;
        }
        if (int(stages.size()) != list.count) {
            // A wrong number does not end the check; the icons of the stages that are there are
            // still looked up.
            fault(list.file, "\"stages\"",
                  "holds " + std::to_string(stages.size()) + " stages, the game has " +
                      std::to_string(list.count));
        }
        for (std::size_t i = 0; i < stages.size(); ++i) {
            // Positions count from 0, so the fourth stage reads "stages"[3]."stageIcon".
            const std::string key = "\"stages\"[" + std::to_string(i) + "].\"stageIcon\"";
            const PlistValue& icon = stages.at(i).get("stageIcon");
            if (!icon.isString() || icon.text().empty()) {
                fault(list.file, key, "missing or not a string");
                continue;
            }
            needFrameInSheet(list.file, icon.text(), list.sheet, "stage icon \"" + icon.text() + "\"");
        }
    }
}

void ContentChecker::Tree::checkLevels(std::vector<std::string>& notes) {
    std::vector<std::string> levelFiles = manifest.levels;
    for (const std::string& file : files[""]) {
        // Level files in the root are checked even if the manifest does not list them, and
        // appendUnique() keeps a listed one from being checked twice.
        if (file.rfind("lvl_", 0) == 0 && endsWith(file, ".plist")) appendUnique(levelFiles, file);
    }
    int missing = 0;
    for (const std::string& file : levelFiles) {
        if (!hasFile("", file)) {
            fault(file, "", "level file missing from the resource root");
            ++missing;
            continue;
        }
        // Counts files that are present, so one that then fails to parse is part of the number in
        // the summary.
        ++levelFilesChecked;
        std::string text, error;
        PlistValue tree;
        readBytes(root / file, text);
        if (!engine::PropertyList::parse(text, tree, &error) || !tree.isDict()) {
            // An empty error is taken to mean that parsing worked and the root had the wrong type.
            fault(file, "", error.empty() ? "root is not a dictionary" : "malformed property list: " + error);
            continue;
        }
        // Reports a missing or empty value itself and returns an empty string, so the code below
        // only has to test for that and skip whatever depends on the name.
        auto nameOf = [&](const char* key) -> std::string {
            const PlistValue& v = tree.get(key);
            if (!v.isString() || v.text().empty()) {
                fault(file, std::string("\"") + key + "\"", "missing or not a string");
                return "";
            }
            return v.text();
        };
        const std::string background = nameOf("backgroundImage");
        if (!background.empty()) {
            // One name serves for the sheet and for the frame in it: "graveyard" asks for
            // graveyard.png in graveyard.plist.
            needFrameInSheet(file, background + ".png", background, "background of \"backgroundImage\"");
        }
        const std::string music = nameOf("backgroundMusic");
        if (!music.empty() && !hasFile("", music + ".ogg")) {
            fault(file, "\"backgroundMusic\"", music + ".ogg is missing from the resource root");
        }
        const std::string items = nameOf("itemsSpriteSheet");
        if (!items.empty()) {
            for (const char* folder : kFolders) {
                if (!sheet(folder, items)) {
                    fault(file, "\"itemsSpriteSheet\"",
                          std::string("sheet ") + folder + "/" + items + ".plist is missing");
                }
            }
            const PlistValue& list = tree.get("items");
            // With the array test in the loop condition, a level without an "items" array is
            // passed over without a fault.
            for (std::size_t i = 0; list.isArray() && i < list.size(); ++i) {
                const std::string image = list.at(i).stringForKey("image");
                const std::string key = "\"items\"[" + std::to_string(i) + "].\"image\"";
                if (image.empty()) {
                    fault(file, key, "missing or not a string");
                    continue;
                }
                for (const char* folder : kFolders) {
                    const Sheet* sh = sheet(folder, items);
                    // A sheet that is missing in this folder was reported above, so it is not
                    // reported again for each item.
                    if (sh && !sh->frames.count(image)) fault(file, key, image + " is not in " + sh->file);
                    // the crucifix carries its animated figure from the same sheet
                    for (int k = 1; sh && image == "crucifix.png" && k <= 4; ++k) {
                        const std::string body = "hellbody" + std::to_string(k) + ".png";
                        if (!sh->frames.count(body))
                            fault(file, key, "crucifix needs " + body + ", not in " + sh->file);
                    }
                }
            }
        }
        const PlistValue& dialogs = tree.get("dialogs");
        for (std::size_t l = 0; dialogs.isDict() && l < dialogs.size(); ++l) {
            // Languages are taken from the keys of the dictionary, so a new one is checked without
            // a change here.
            const std::string& language = dialogs.keyAt(l);
            const PlistValue& sentences = dialogs.get(language);
            for (std::size_t i = 0; sentences.isArray() && i < sentences.size(); ++i) {
                checkSentence(file, "\"dialogs\".\"" + language + "\"[" + std::to_string(i) + "]",
                              sentences.at(i).text());
            }
        }
    }
    // Files found in the root cannot be missing, so the count holds listed ones only, and when it
    // equals their number none is there. Testing for more than 0 keeps an empty list from giving
    // this note.
    if (missing > 0 && missing == int(manifest.levels.size())) {
        notes.push_back("the resource tree holds none of the " + std::to_string(missing) + " level files");
    }
}

// The extension decides where a name is looked for, and picture names must be found in both sets.
// Names with an extension not handled here are passed over.
void ContentChecker::Tree::checkCodeNames(const std::vector<CodeName>& names) {
    for (const CodeName& entry : names) {
        const std::string& name = entry.name;
        const std::string source = entry.source.empty() ? "code" : entry.source;
        auto inBoth = [&](const std::function<bool(const std::string&)>& has) {
            return has("SD") && has("HD");
        };
        bool found = false;
        std::string where;
        if (endsWith(name, ".png")) {
            // Within a folder a file of that name or a frame in one of its sheets will do, and it
            // need not be the same kind in SD as in HD.
            found = inBoth([&](const std::string& folder) {
                if (hasFile(folder, name)) return true;
                for (const auto& [n, sh] : sheets[folder]) {
                    if (sh.frames.count(name)) return true;
                }
                return false;
            });
            where = "no sheet frame or picture in SD and HD";
        } else if (endsWith(name, ".pvr.ccz")) {
            found = inBoth([&](const std::string& folder) { return hasFile(folder, name); });
            where = "not in SD and HD";
        } else if (endsWith(name, ".plist")) {
            // The root is asked first. After that sheet() is used, so a sheet file that is there
            // but could not be read counts as not found.
            found = hasFile("", name) || inBoth([&](const std::string& folder) {
                        return sheet(folder, stem(name, ".plist")) != nullptr;
                    });
            where = "no sheet in SD and HD, nor a file in the root";
        } else if (endsWith(name, ".fnt")) {
            found = inBoth([&](const std::string& folder) { return hasFile(folder, name); });
            where = "no font in SD and HD";
        } else if (endsWith(name, ".ogg")) {
            found = hasFile("", name);
            where = "not in the resource root";
        } else if (endsWith(name, ".fsh")) {
            found = hasFile("Shaders", name);
            where = "not in Shaders/";
        } else {
            continue;
        }
        if (!found) fault(source, name, "used by the code: " + where);
    }
}

void ContentChecker::Tree::checkTogether() {
    // Two groups may bring the same pair of sheets together; the key keeps a clash already
    // reported for that pair, in that order, from being reported again. Sheet files carry their
    // folder, so SD does not mask HD.
    std::set<std::string> reported;
    for (const std::vector<std::string>& group : manifest.together) {
        for (const char* folder : kFolders) {
            // every sheet of the group with the pattern that brought it in
            std::vector<std::pair<std::string, const Sheet*>> members;
            for (const std::string& pattern : group) {
                for (const auto& [name, sh] : sheets[folder]) {
                    // A sheet that fits two patterns of the group enters twice; the test on the
                    // pointers below keeps it from being compared with itself.
                    if (sheetMatches(pattern, name)) members.emplace_back(pattern, &sh);
                }
            }
            for (std::size_t a = 0; a < members.size(); ++a) {
                for (std::size_t b = a + 1; b < members.size(); ++b) {
                    // two sheets of one family are never loaded at once
                    if (members[a].first == members[b].first || members[a].second == members[b].second)
                        continue;
                    const Sheet& x = *members[a].second;
                    const Sheet& y = *members[b].second;
                    for (const std::string& frame : x.order) {
                        if (!y.frames.count(frame)) continue;
                        const std::string key = x.file + "|" + y.file + "|" + frame;
                        if (!reported.insert(key).second) continue;
                        fault(x.file, frame,
                              "also in " + y.file + ", loaded at the same time: one hides the other");
                    }
                }
            }
        }
    }
}

void ContentChecker::Tree::checkShadowing() {
    // The game looks in its picture folder and Shaders/ before the root.
    for (const std::string& file : files[""]) {
        for (const char* folder : {"SD", "HD", "Shaders"}) {
            // A file with namesakes in more than one folder gets a fault for each of them.
            if (hasFile(folder, file)) {
                fault(file, "",
                      std::string("hidden by ") + folder + "/" + file + ", which the game finds first");
            }
        }
    }
}

ContentChecker::ContentChecker(Options options) : options_(std::move(options)) {}

// Defined here because destroying tree_ needs the full definition of Tree, which exists only in
// this source file.
ContentChecker::~ContentChecker() = default;

// __FILE__ is the path the compiler was given, so this default works only where the sources still
// lie at that path. If it was a relative path, it counts from the current directory.
std::string ContentChecker::defaultManifestPath() {
    return (fs::path(__FILE__).parent_path() / "content-manifest.txt").string();
}

std::string ContentChecker::defaultCodeDir() {
    // The first step up drops the file name, the next two drop hstool and tools:
    // /work/tools/hstool/ContentChecker.cpp leads to /work/Classes.
    const fs::path dir = fs::path(__FILE__).parent_path().parent_path().parent_path() / "Classes";
    std::error_code ec;
    // An empty string tells the caller that there is no such folder.
    return fs::is_directory(dir, ec) ? dir.string() : std::string();
}

std::vector<ContentFault> ContentChecker::run() {
    // Each run starts with an empty Tree and no notes, so nothing found earlier is reported again.
    tree_ = std::make_unique<Tree>();
    notes_.clear();
    Tree& t = *tree_;
    t.root = options_.resourceDir;
    const std::string manifest =
        options_.manifestPath.empty() ? defaultManifestPath() : options_.manifestPath;
    // If the manifest cannot be read, its fault is on record and the lists stay empty; the checks
    // that go by the files alone still run.
    parseManifest(manifest, t.manifest, t.faults);
    std::error_code ec;
    if (!fs::is_directory(t.root, ec)) {
        t.fault(options_.resourceDir, "", "no such resource folder");
        // Without a root the further checks would only repeat this in other words. summary_ is not
        // set on this path.
        return t.faults;
    }
    // Extends the manifest lists that checkManifestNames(), checkColourRules() and
    // checkSameSizes() read, so it has to come before them.
    t.addCreatureNeeds();
    t.scan();
    t.checkFonts();  // first: font pages are not pictures of their own
    t.checkManifestNames();
    t.checkPairs();
    t.checkColourRules();
    t.checkHitAreas();
    t.checkSameSizes();
    t.checkSounds();
    t.checkShaders(options_.compileShaders, notes_);
    t.checkStageLists();
    t.checkLevels(notes_);
    t.checkCodeNames(options_.codeNames);
    t.checkTogether();
    t.checkShadowing();

    std::size_t sheetCount = 0, frameCount = 0;
    for (const auto& [folder, list] : t.sheets) {
        sheetCount += list.size();
        for (const auto& [name, sh] : list) frameCount += sh.frames.size();
    }
    // The numbers have different sources: a sheet or font present in SD and HD counts twice,
    // sounds are those the manifest lists, and shaders are the files found in the folder.
    summary_ = std::to_string(sheetCount) + " sheets (" + std::to_string(frameCount) + " frames), " +
               std::to_string(t.fonts["SD"].size() + t.fonts["HD"].size()) + " fonts, " +
               std::to_string(t.manifest.sounds.size()) + " sounds, " +
               std::to_string(t.files["Shaders"].size()) + " shaders, " +
               std::to_string(t.levelFilesChecked) + " level files (" + std::to_string(t.sentencesChecked) +
               " sentences), " + std::to_string(options_.codeNames.size()) + " names from the code";
    return t.faults;
}

// Searches the .cpp and .h files under `dir` for string literals that are resource names, and
// gives each name once, in name order, with the first source that uses it.
std::vector<CodeName> ContentChecker::namesUsedByCode(const std::string& dir) {
    // The quotes belong to the pattern, so a literal has to be a name from end to end: "hill.png"
    // is found, "hill%d.png" is not, as % is not among the allowed characters. Group 1 leaves the
    // quotes out.
    static const std::regex literal(R"re("([A-Za-z0-9_./-]+\.(png|plist|fnt|ogg|fsh|pvr\.ccz))")re");
    std::map<std::string, std::string> found;  // name -> first source using it
    std::error_code ec;
    std::vector<fs::path> sources;
    // Errors go into `ec` instead of being thrown, so a folder that does not exist simply gives an
    // empty list.
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string ext = it->path().extension().string();
        if (it->is_regular_file(ec) && (ext == ".cpp" || ext == ".h")) sources.push_back(it->path());
    }
    // Directory order is unspecified. Sorting makes the source recorded for a name the same on
    // each run, since the first one met is the one kept.
    std::sort(sources.begin(), sources.end());
    for (const fs::path& path : sources) {
        std::string text;
        readBytes(path, text);
        for (auto m = std::sregex_iterator(text.begin(), text.end(), literal); m != std::sregex_iterator();
             ++m) {
            // emplace() keeps the entry that is there already. The path is taken from the parent
            // of `dir`, so for /work/Classes a source reads "Classes/Hero.cpp".
            found.emplace((*m)[1].str(), fs::relative(path, fs::path(dir).parent_path(), ec).string());
        }
    }
    std::vector<CodeName> out;
    for (const auto& [name, source] : found) out.push_back({name, source});
    return out;
}

}  // namespace hstool
