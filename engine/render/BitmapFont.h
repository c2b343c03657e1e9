// BitmapFont: a parsed AngelCode BMFont text file (.fnt) with its page
// textures, shared by the labels that use it.
//
// Lines read (key=value pairs, values optionally "quoted"):
//   info     face, size                       (optional)
//   common   lineHeight (required, > 0), base, scaleW, scaleH, pages
//   page     id, file (required; relative to the .fnt's folder)
//   chars    count                           (optional; some writers omit it)
//   char     id, x, y, width, height (required), xoffset, yoffset, xadvance, page
//   kerning  first, second, amount
// ids are Unicode code points. Metrics are in pixels of the page.
//
// Contracts:
// - A malformed line (a missing or non-numeric required value, a char on an
//   unknown page or outside its page) is skipped with a log line naming the
//   file and the line number; the rest of the font is used.
// - A font with fewer usable glyphs than its chars count declares (a file
//   cut short, glyphs skipped) is used and reported in one log line.
// - A file that cannot be used at all (missing, no common line, no page, a
//   page picture that does not load) gives null and one log line.
// - load() caches fonts by file name; removeUnusedFonts() drops those no
//   label holds.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

namespace engine {

class BitmapFont : public Ref {
  public:
    struct Glyph {
        std::uint32_t id = 0;
        int x = 0, y = 0, width = 0, height = 0;  // rect in the page, y down
        int xoffset = 0, yoffset = 0;             // from the pen to the glyph's top-left, y down
        int xadvance = 0;
        int page = 0;
    };

    static BitmapFont* load(const std::string& fntFile);  // cached; null + log when unusable
    // Parses text without the cache; pages are loaded from folder through
    // FileUtils unless loadPages is false (tests of the parser).
    static BitmapFont* parse(const std::string& text, const std::string& nameForLog,
                             const std::string& folder, bool loadPages = true);
    static void removeUnusedFonts();
    static void removeAllFonts();

    const Glyph* glyph(std::uint32_t id) const;
    int kerning(std::uint32_t first, std::uint32_t second) const;
    Texture2D* page(int index) const;
    std::size_t pageCount() const { return pages_.size(); }
    std::size_t glyphCount() const { return glyphs_.size(); }

    int lineHeight() const { return lineHeight_; }
    int base() const { return base_; }
    int size() const { return size_; }
    const std::string& face() const { return face_; }
    const std::string& name() const { return name_; }

    BitmapFont() = default;

  private:
    bool parseText(const std::string& text, const std::string& folder, bool loadPages);

    std::string name_, face_;
    int size_ = 0, lineHeight_ = 0, base_ = 0;
    std::vector<RefPtr<Texture2D>> pages_;
    std::vector<std::string> pageFiles_;
    std::unordered_map<std::uint32_t, Glyph> glyphs_;
    std::unordered_map<std::uint64_t, int> kernings_;
};

}  // namespace engine
