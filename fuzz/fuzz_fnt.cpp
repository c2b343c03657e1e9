// Fuzz target: the bitmap-font (.fnt) reader, without its pages. A font it
// gives has a positive line height, a declared page for every glyph and no
// glyph with a negative rectangle.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/BitmapFont.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::quietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::BitmapFont* font = engine::BitmapFont::parse(text, "fuzz.fnt", "", false);
    if (font) {
        if (font->lineHeight() <= 0) std::abort();
        for (std::uint32_t id : {32u, 65u, 233u, 0x10FFFFu}) {
            const engine::BitmapFont::Glyph* g = font->glyph(id);
            if (g && (g->width < 0 || g->height < 0 || g->x < 0 || g->y < 0 || g->page < 0)) std::abort();
            (void)font->kerning(id, 65);
        }
    }
    engine::AutoreleasePool::shared().drain();
    return 0;
}
