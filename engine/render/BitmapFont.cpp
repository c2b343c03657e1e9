// BitmapFont: AngelCode BMFont text parser and font cache (see BitmapFont.h).
#include "engine/render/BitmapFont.h"

#include <cerrno>
#include <cstdlib>
#include <map>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/RenderCaches.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

constexpr int kMaxLoggedLines = 8;  // per file; the rest are counted
// Bounds the resize of pageFiles_, so a huge page id in a file cannot cause a huge allocation.
constexpr int kMaxPages = 64;

// The map is allocated once and never deleted, so no cached font is released during static
// destruction at exit.
std::unordered_map<std::string, RefPtr<BitmapFont>>& fontCache() {
    static auto* cache = new std::unordered_map<std::string, RefPtr<BitmapFont>>();
    return *cache;
}

// "tag key=value key="quoted value" ..." -> tag and the pairs.
struct Line {
    std::string tag;
    std::map<std::string, std::string> values;
    bool unterminatedQuote = false;
};

// Reads the tag up to the first blank, then pairs until the text ends. For example, page id=0
// file="a b.png" gives the tag page, id "0" and file "a b.png"; only quotes let a value contain
// blanks. A key without '=' gets an empty value, which toInt() later refuses, and a repeated key
// keeps its last value.
Line splitLine(const std::string& text) {
    Line line;
    std::size_t i = 0, n = text.size();
    auto skipSpace = [&] {
        while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
    };
    skipSpace();
    while (i < n && text[i] != ' ' && text[i] != '\t') line.tag.push_back(text[i++]);
    while (true) {
        skipSpace();
        if (i >= n) break;
        std::string key;
        while (i < n && text[i] != '=' && text[i] != ' ' && text[i] != '\t') key.push_back(text[i++]);
        std::string value;
        if (i < n && text[i] == '=') {
            ++i;
            if (i < n && text[i] == '"') {
                ++i;
                while (i < n && text[i] != '"') value.push_back(text[i++]);
                if (i < n)
                    ++i;
                else
                    line.unterminatedQuote = true;
            } else {
                while (i < n && text[i] != ' ' && text[i] != '\t') value.push_back(text[i++]);
            }
        }
        // A stray "=5" has no key and is dropped; its characters are already consumed, so the loop
        // still advances.
        if (!key.empty()) line.values[key] = value;
    }
    return line;
}

// Accepts a decimal number only when nothing follows it, so "12px" fails. The limits, -1000000 to
// 17825776, cover every Unicode code point and leave room to add two results in an int without
// overflow. On failure out is left untouched.
bool toInt(const std::string& s, int& out) {
    if (s.empty()) return false;
    // strtol() sets errno on overflow but never clears it, so an old error would otherwise reject
    // a good number.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < -1000000 || v > 0x10FFFFL * 16) return false;
    out = int(v);
    return true;
}

}  // namespace

// The cache key is the exact string passed in, so two spellings of one path are parsed as two
// fonts. Failures are not cached: the next call reads the file and logs again.
BitmapFont* BitmapFont::load(const std::string& fntFile) {
    auto& cache = fontCache();
    auto it = cache.find(fntFile);
    if (it != cache.end()) return it->second.get();
    RenderCaches::installPurgeHook();
    std::string text, fault;
    if (!FileUtils::getInstance()->readFile(fntFile, text, &fault)) {
        logWarning("Font", "%s: %s", fntFile.c_str(), fault.c_str());
        return nullptr;
    }
    std::size_t slash = fntFile.find_last_of('/');
    // Keeps the trailing slash, because page names are appended directly: "fonts/a.fnt" gives
    // "fonts/", and a name without a slash gives an empty folder.
    std::string folder = slash == std::string::npos ? "" : fntFile.substr(0, slash + 1);
    BitmapFont* font = parse(text, fntFile, folder, true);
    if (font) cache[fntFile] = font;
    return font;
}

BitmapFont* BitmapFont::parse(const std::string& text, const std::string& nameForLog,
                              const std::string& folder, bool loadPages) {
    auto* font = new BitmapFont();
    font->name_ = nameForLog;
    if (!font->parseText(text, folder, loadPages)) {
        // Drops the creation reference, and with it whatever parseText() had filled in before it
        // refused the font.
        font->release();
        return nullptr;
    }
    font->autorelease();
    return font;
}

// Works in two stages. The line loop fills the tables and skips bad lines; after it come the
// checks that need the whole file, since page lines may follow the char lines that refer to them.
// False means the font is unusable as a whole.
bool BitmapFont::parseText(const std::string& text, const std::string& folder, bool loadPages) {
    int malformed = 0;
    auto bad = [&](int lineNo, const std::string& why) {
        // Counts each malformed line but logs the first eight; with 11 of them, the summary after
        // the loop reports 3 more.
        if (++malformed <= kMaxLoggedLines)
            logWarning("Font", "%s: line %d: %s; line skipped", name_.c_str(), lineNo, why.c_str());
    };
    bool haveCommon = false;
    int declaredGlyphs = -1;  // "chars count=", when the writer gave it
    std::size_t start = 0;
    int lineNo = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string raw = text.substr(start, end - start);
        start = end + 1;
        ++lineNo;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        Line line = splitLine(raw);
        if (line.tag.empty()) {
            if (end >= text.size()) break;
            continue;
        }
        if (line.unterminatedQuote) {
            bad(lineNo, "unterminated quote");
            continue;
        }
        // A missing key stores def and fails only when required. A key that is present but not a
        // number fails even when optional, so a bad xoffset rejects its whole char line.
        auto num = [&](const char* key, int& out, bool required, int def = 0) {
            auto it = line.values.find(key);
            if (it == line.values.end()) {
                out = def;
                return !required;
            }
            return toInt(it->second, out);
        };
        if (line.tag == "info") {
            face_ = line.values["face"];
            if (!num("size", size_, false)) size_ = 0;
        } else if (line.tag == "common") {
            int lh = 0, base = 0;
            if (!num("lineHeight", lh, true) || lh <= 0) {
                bad(lineNo, "common line without a positive lineHeight");
                continue;
            }
            // Without a usable base, the baseline falls back to the line height.
            if (!num("base", base, false, lh)) base = lh;
            lineHeight_ = lh;
            base_ = base;
            haveCommon = true;
        } else if (line.tag == "page") {
            int id = 0;
            auto file = line.values.find("file");
            if (!num("id", id, true) || id < 0 || id >= kMaxPages || file == line.values.end() ||
                file->second.empty()) {
                bad(lineNo, "page line needs an id in 0.." + std::to_string(kMaxPages - 1) + " and a file");
                continue;
            }
            // Pages may come in any order. Ids 0 and 2 alone leave an empty name at 1, which the
            // check after the loop refuses.
            if (pageFiles_.size() <= std::size_t(id)) pageFiles_.resize(std::size_t(id) + 1);
            pageFiles_[std::size_t(id)] = file->second;
        } else if (line.tag == "chars") {
            if (!num("count", declaredGlyphs, true) || declaredGlyphs < 0) {
                bad(lineNo, "chars line without a count");
                // num() has stored 0 if the key was missing; -1 marks the count as unknown again,
                // so the final comparison is left out.
                declaredGlyphs = -1;
            }
        } else if (line.tag == "char") {
            Glyph g;
            int id = 0;
            if (!num("id", id, true) || id < 0 || id > 0x10FFFF || !num("x", g.x, true) ||
                !num("y", g.y, true) || !num("width", g.width, true) || !num("height", g.height, true) ||
                g.x < 0 || g.y < 0 || g.width < 0 || g.height < 0 || !num("xoffset", g.xoffset, false) ||
                !num("yoffset", g.yoffset, false) || !num("xadvance", g.xadvance, false) ||
                !num("page", g.page, false) || g.page < 0) {
                bad(lineNo, "malformed char line '" + raw + "'");
                continue;
            }
            g.id = std::uint32_t(id);
            // A repeated id replaces the earlier glyph and counts once.
            glyphs_[g.id] = g;
        } else if (line.tag == "kerning") {
            int first = 0, second = 0, amount = 0;
            if (!num("first", first, true) || !num("second", second, true) || !num("amount", amount, true) ||
                first < 0 || second < 0) {
                bad(lineNo, "malformed kerning line '" + raw + "'");
                continue;
            }
            // Packs the pair into one key, first in the high 32 bits: 65 then 86 becomes (65 <<
            // 32) | 86. kerning() must build its key the same way.
            kernings_[(std::uint64_t(std::uint32_t(first)) << 32) | std::uint32_t(second)] = amount;
        }
        // other lines (kernings count=, writer extensions) carry nothing we need
        if (end >= text.size()) break;
    }
    if (malformed > kMaxLoggedLines)
        logWarning("Font", "%s: %d more malformed lines skipped", name_.c_str(), malformed - kMaxLoggedLines);
    if (!haveCommon) {
        logWarning("Font", "%s: no usable common line (lineHeight); font refused", name_.c_str());
        return false;
    }
    if (pageFiles_.empty()) {
        logWarning("Font", "%s: no page line; font refused", name_.c_str());
        return false;
    }
    for (std::size_t p = 0; p < pageFiles_.size(); ++p) {
        if (pageFiles_[p].empty()) {
            logWarning("Font", "%s: page %zu is not declared; font refused", name_.c_str(), p);
            return false;
        }
    }
    if (loadPages) {
        // Loading in pageFiles_ order keeps both vectors on the same index, which the glyph check
        // and page() rely on. Without loadPages, pages_ stays empty.
        for (const std::string& file : pageFiles_) {
            Texture2D* t = TextureCache::getInstance()->addImage(folder + file);
            if (!t) {
                logWarning("Font", "%s: page '%s' cannot be loaded; font refused", name_.c_str(),
                           file.c_str());
                return false;
            }
            pages_.push_back(t);
        }
    }
    // Glyphs on an unknown page or outside their page cannot be drawn.
    for (auto it = glyphs_.begin(); it != glyphs_.end();) {
        const Glyph& g = it->second;
        std::string why;
        if (std::size_t(g.page) >= pageFiles_.size()) {
            why = "is on undeclared page " + std::to_string(g.page);
        } else if (loadPages) {
            Texture2D* t = pages_[std::size_t(g.page)].get();
            // Touching the edge is allowed: on a page 256 wide, x 200 with width 56 passes and
            // width 57 does not.
            if (g.x + g.width > t->getPixelsWide() || g.y + g.height > t->getPixelsHigh())
                why = "lies outside its page";
        }
        if (!why.empty()) {
            logWarning("Font", "%s: glyph %u %s; glyph skipped", name_.c_str(), g.id, why.c_str());
            // erase() returns the next element, so only the other branch advances. The log line
            // comes first because g refers to the erased entry.
            it = glyphs_.erase(it);
        } else {
            ++it;
        }
    }
    // A file cut short still parses; only its declared count tells.
    if (declaredGlyphs >= 0 && glyphs_.size() < std::size_t(declaredGlyphs))
        logWarning("Font", "%s: declares %d glyphs but has %zu usable; labels miss the others", name_.c_str(),
                   declaredGlyphs, glyphs_.size());
    if (glyphs_.empty()) logWarning("Font", "%s: no glyphs; labels in this font show nothing", name_.c_str());
    return true;
}

// The pointer refers into the font's own table, which does not change after parsing, so it lasts
// as long as the font.
const BitmapFont::Glyph* BitmapFont::glyph(std::uint32_t id) const {
    auto it = glyphs_.find(id);
    return it != glyphs_.end() ? &it->second : nullptr;
}

int BitmapFont::kerning(std::uint32_t first, std::uint32_t second) const {
    if (kernings_.empty()) return 0;
    auto it = kernings_.find((std::uint64_t(first) << 32) | second);
    return it != kernings_.end() ? it->second : 0;
}

// Null for an index out of range, and for every index when the font was parsed without loading
// pages.
Texture2D* BitmapFont::page(int index) const {
    return index >= 0 && std::size_t(index) < pages_.size() ? pages_[std::size_t(index)].get() : nullptr;
}

void BitmapFont::removeUnusedFonts() {
    auto& cache = fontCache();
    for (auto it = cache.begin(); it != cache.end();) {
        // A count of one means the cache holds the last reference.
        if (it->second->referenceCount() == 1)
            it = cache.erase(it);
        else
            ++it;
    }
}

// Empties the cache whether or not fonts are in use; a later load() of the same name parses the
// file again into a new object.
void BitmapFont::removeAllFonts() {
    fontCache().clear();
}

}  // namespace engine
