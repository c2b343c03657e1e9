// Label: bitmap-font text layout and drawing (see Label.h).
#include "engine/nodes/Label.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Director.h"

namespace engine {

namespace {

// These two are the places where a line may wrap. Other characters, a no-break space for one,
// count as part of a word.
bool isSpace(std::uint32_t cp) {
    return cp == ' ' || cp == '\t';
}

// Pads to four hex digits, so 0xE9 gives "U+00E9". The longest result, with eight digits, takes 11
// bytes including the terminator.
std::string describe(std::uint32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", cp);
    return buf;
}

}  // namespace

Label* Label::create() {
    return createAutoreleased<Label>();
}

Label* Label::create(const std::string& text, const std::string& fntFile, float width,
                     TextAlignment alignment) {
    Label* l = create();
    // The result can be ignored: initWithString returns true even without a usable font, and the
    // label then exists with no quads and zero size.
    if (l) l->initWithString(text, fntFile, width, alignment);
    return l;
}

Label::Label() = default;
Label::~Label() = default;

bool Label::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    program_ = defaultShaderProgram();
    return true;
}

bool Label::initWithString(const std::string& text, const std::string& fntFile, float width,
                           TextAlignment alignment) {
    // program_ is filled by init, so a null one is taken to mean that init has still to run.
    if (!program_) init();
    text_ = text;
    // Zero means no wrapping. Negative widths and NaN fail the comparison and end up there too.
    width_ = width > 0 ? width : 0;
    alignment_ = alignment;
    fntFile_ = fntFile;
    font_ = fntFile.empty() ? nullptr : BitmapFont::load(fntFile);
    if (!font_)
        logWarning("Label", "font '%s' unusable; the label \"%s\" stays empty", fntFile.c_str(),
                   text.c_str());
    relayout();
    return true;
}

void Label::setString(const std::string& text) {
    // The same text is laid out again if the content scale has changed, because glyph positions
    // are divided by that scale.
    if (text == text_ && layoutScale_ == Director::getInstance()->getContentScaleFactor()) return;
    text_ = text;
    relayout();
}

void Label::setFntFile(const std::string& fntFile) {
    fntFile_ = fntFile;
    font_ = BitmapFont::load(fntFile);
    if (!font_)
        logWarning("Label", "font '%s' unusable; the label \"%s\" stays empty", fntFile.c_str(),
                   text_.c_str());
    // Lets the missing-glyph warning appear again for an unchanged text, as the new font may lack
    // other characters.
    loggedMissing_.clear();
    relayout();
}

void Label::setAlignment(TextAlignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    relayout();
}

void Label::setWidth(float width) {
    width_ = width > 0 ? width : 0;
    relayout();
}

void Label::updateDisplayedOpacity(std::uint8_t parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    // Vertex colours are refreshed at the next draw, so several colour or opacity changes before
    // it cost one pass over the quads.
    colorDirty_ = true;
}

void Label::updateDisplayedColor(Color3B parentColor) {
    Node::updateDisplayedColor(parentColor);
    colorDirty_ = true;
}

// Rebuilds everything from text, font, width, alignment and scale: splits the text into lines,
// measures them, then places glyphs in local coordinates with y pointing up. glyphs_ and quads_
// are filled in step, so index i means the same glyph in both.
void Label::relayout() {
    glyphs_.clear();
    quads_.clear();
    lineCount_ = 0;
    float csf = Director::getInstance()->getContentScaleFactor();
    // Stored before the fallback to 1, so that the comparison in setString sees the director's own
    // value.
    layoutScale_ = csf;
    if (!(csf > 0)) csf = 1.f;
    if (!font_ || text_.empty()) {
        setContentSize(Size());
        return;
    }
    const BitmapFont& font = *font_;
    // Converts font pixels to layout units: at a content scale of 2, a line height of 40 pixels
    // becomes 20.
    const float k = 1.f / csf;
    const float lineHeight = font.lineHeight() * k;
    const BitmapFont::Glyph* spaceGlyph = font.glyph(' ');
    const float spaceAdvance = spaceGlyph ? spaceGlyph->xadvance * k : lineHeight * 0.3f;

    using Run = std::vector<std::uint32_t>;
    // Width of a run by advances and kerning, trailing spaces excluded.
    auto measure = [&](const Run& run) {
        // pen runs over the whole run, while width follows it just at visible glyphs. With
        // advances of 10 per letter and 5 per space and no kerning, "A B " measures 25, not 30.
        // The advances must match those of the placement loop below, or alignment and wrapping go
        // off.
        float pen = 0, width = 0;
        std::uint32_t prev = 0;
        for (std::uint32_t cp : run) {
            const BitmapFont::Glyph* g = font.glyph(cp);
            if (!g) {
                if (isSpace(cp)) pen += spaceAdvance;
                prev = 0;
                continue;
            }
            pen += font.kerning(prev, cp) * k + g->xadvance * k;
            prev = cp;
            if (!isSpace(cp)) width = pen;
        }
        return width;
    };

    std::vector<Run> lines;
    std::vector<std::uint32_t> cps;
    decodeUtf8(text_, cps);  // malformed bytes show as U+FFFD
    Run paragraph;
    auto wrapParagraph = [&](const Run& para) {
        if (width_ <= 0) {
            // Pushed even when empty, so a blank line in the text keeps its height.
            lines.push_back(para);
            return;
        }
        // The small margin keeps float rounding from wrapping a line that fills the width exactly.
        const float limit = width_ + 0.001f;
        // cur is the line so far and pending the spaces since its last word. Those spaces join the
        // line together with the next word if it fits and are dropped if the line breaks there. At
        // 10 units per character and a width of 60, "ab cd ef" becomes "ab cd" and "ef".
        Run cur, pending;
        bool curHasText = false;
        std::size_t i = 0, n = para.size();
        while (i < n) {
            if (isSpace(para[i])) {
                while (i < n && isSpace(para[i])) pending.push_back(para[i++]);
                continue;
            }
            Run word;
            while (i < n && !isSpace(para[i])) word.push_back(para[i++]);
            Run trial = cur;
            trial.insert(trial.end(), pending.begin(), pending.end());
            trial.insert(trial.end(), word.begin(), word.end());
            pending.clear();
            if (measure(trial) <= limit) {
                cur = std::move(trial);
                curHasText = true;
                continue;
            }
            // Without this test, an overlong word at the start of a paragraph would leave an empty
            // line above it.
            if (curHasText) lines.push_back(cur);
            cur.clear();
            // A word wider than the whole width breaks inside.
            while (word.size() > 1 && measure(word) > limit) {
                // Starting at one character guarantees progress even if that glyph alone is too
                // wide. At 10 units per glyph and a width of 25, "abcde" splits into "ab" and
                // "cd", and "e" stays as the start of the current line, where later words may join
                // it.
                std::size_t take = 1;
                while (take < word.size() &&
                       measure(Run(word.begin(), word.begin() + std::ptrdiff_t(take + 1))) <= limit)
                    ++take;
                lines.emplace_back(word.begin(), word.begin() + std::ptrdiff_t(take));
                word.erase(word.begin(), word.begin() + std::ptrdiff_t(take));
            }
            cur = std::move(word);
            curHasText = true;
        }
        lines.push_back(cur);
    };
    for (std::uint32_t cp : cps) {
        // Dropping the carriage return makes CR LF a single line break.
        if (cp == '\r') continue;
        if (cp == '\n') {
            wrapParagraph(paragraph);
            paragraph.clear();
        } else {
            paragraph.push_back(cp);
        }
    }
    // The last paragraph has no line feed to end it. Text that ends in one therefore gets an empty
    // last line: "a\n" has two lines.
    wrapParagraph(paragraph);

    std::vector<float> widths;
    float labelWidth = 0;
    for (const Run& line : lines) {
        widths.push_back(measure(line));
        labelWidth = std::max(labelWidth, widths.back());
    }
    const float height = lineHeight * float(lines.size());
    std::vector<std::uint32_t> missing;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        // Lines are aligned within the widest line, not within width_. With widths of 100 and 60,
        // the second line starts at 20 when centred and at 40 when right-aligned.
        float x = 0;
        if (alignment_ == TextAlignment::Center)
            x = (labelWidth - widths[li]) * 0.5f;
        else if (alignment_ == TextAlignment::Right)
            x = labelWidth - widths[li];
        float top = height - float(li) * lineHeight;
        float pen = 0;
        std::uint32_t prev = 0;
        for (std::uint32_t cp : lines[li]) {
            const BitmapFont::Glyph* g = font.glyph(cp);
            if (!g) {
                if (isSpace(cp)) {
                    pen += spaceAdvance;
                } else if (std::find(missing.begin(), missing.end(), cp) == missing.end()) {
                    missing.push_back(cp);
                }
                // Zero stands for no left neighbour, so no kerning pair spans a character the font
                // lacks.
                prev = 0;
                continue;
            }
            pen += font.kerning(prev, cp) * k;
            prev = cp;
            Texture2D* page = font.page(g->page);
            // Glyphs without an area, or whose page is absent, get no quad but still advance the
            // pen.
            if (g->width > 0 && g->height > 0 && page) {
                // yoffset runs down from the top of the line. With top 40, yoffset 4, height 12
                // and k 1, the glyph spans y from 24 to 36.
                Rect r(x + pen + g->xoffset * k, top - (g->yoffset + g->height) * k, g->width * k,
                       g->height * k);
                glyphs_.push_back(GlyphQuad{cp, int(li), r, g->page});
                float tw = float(page->getPixelsWide()), th = float(page->getPixelsHigh());
                float u0 = g->x / tw, u1 = (g->x + g->width) / tw;
                float vTop = g->y / th, vBottom = (g->y + g->height) / th;
                Quad q{};
                // Colour bytes stay zero here; updateColors fills them, which is why colorDirty_
                // is set after the loop. Image rows count downward, so the top corners take the
                // smaller v.
                q.bl = Vertex{r.minX(), r.minY(), 0, 0, 0, 0, u0, vBottom};
                q.br = Vertex{r.maxX(), r.minY(), 0, 0, 0, 0, u1, vBottom};
                q.tl = Vertex{r.minX(), r.maxY(), 0, 0, 0, 0, u0, vTop};
                q.tr = Vertex{r.maxX(), r.maxY(), 0, 0, 0, 0, u1, vTop};
                quads_.push_back(q);
            }
            pen += g->xadvance * k;
        }
    }
    lineCount_ = lines.size();
    colorDirty_ = true;
    setContentSize(Size(labelWidth, height));
    // Stops repeated warnings when the same text is laid out again, for instance after a width
    // change.
    if (!missing.empty() && loggedMissing_ != text_) {
        loggedMissing_ = text_;
        std::string list;
        for (std::size_t i = 0; i < missing.size() && i < 8; ++i)
            list += (i ? ", " : "") + describe(missing[i]);
        if (missing.size() > 8) list += ", ...";
        logWarning("Label", "%s has no glyph for %s in \"%s\"; skipped", font.name().c_str(), list.c_str(),
                   text_.c_str());
    }
}

void Label::updateColors() const {
    colorDirty_ = false;
    unsigned a = displayedOpacity_;
    // Premultiplies with rounding to nearest, as the default blend function expects: colour 200 at
    // alpha 128 gives 25727 / 255, so 100.
    auto mul = [a](unsigned c) { return std::uint8_t((c * a + 127) / 255); };
    std::uint8_t r = mul(displayedColor_.r), g = mul(displayedColor_.g), b = mul(displayedColor_.b);
    for (Quad& q : quads_) {
        for (Vertex* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
            v->r = r;
            v->g = g;
            v->b = b;
            v->a = std::uint8_t(a);
        }
    }
}

void Label::draw(Renderer& renderer, const AffineTransform& m) {
    if (quads_.empty() || !font_) return;
    if (colorDirty_) updateColors();
    std::size_t i = 0, n = quads_.size();
    while (i < n) {
        // Sends one batch per stretch of neighbouring glyphs on the same page, keeping text order.
        // Pages 0, 0, 1, 0 give three batches of 2, 1 and 1 quads.
        int page = glyphs_[i].page;
        std::size_t j = i;
        while (j < n && glyphs_[j].page == page) ++j;
        Quad* out = renderer.allocateQuads(font_->page(page), program_.get(), blend_, j - i);
        if (!out) return;
        for (std::size_t q = i; q < j; ++q, ++out) {
            *out = quads_[q];
            for (Vertex* v : {&out->bl, &out->br, &out->tl, &out->tr}) {
                // Both old coordinates are copied first, since the second formula still needs the
                // x that the first one overwrites. The transform is applied to the renderer's
                // copy, so quads_ stays local and moving the node needs no new layout.
                float x = v->x, y = v->y;
                v->x = m.a * x + m.c * y + m.tx;
                v->y = m.b * x + m.d * y + m.ty;
            }
        }
        i = j;
    }
}

}  // namespace engine
