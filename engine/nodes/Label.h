// Label: text drawn with a bitmap font (AngelCode .fnt plus page pictures).
//
// Layout:
// - The text is UTF-8; each code point is drawn with the font's glyph of the
//   same id (accented letters need their glyphs in the font). A code point
//   the font lacks is skipped; the label logs one line naming them.
// - "\n" breaks a line. With a width > 0, lines also wrap: at the last space
//   that keeps the line within the width, or inside a word longer than the
//   whole width. Spaces at a wrap are dropped.
// - Glyphs sit where the font's metrics put them: pen + xoffset, top of the
//   line - yoffset; the pen moves by xadvance plus kerning. Metrics are in
//   pixels of the page, divided by the content scale factor.
// - Content size: the widest line by advances (trailing spaces excluded) by
//   lines * lineHeight. Lines are aligned left, centred or right within that
//   width. Anchor (0.5, 0.5) by default.
// - A font that cannot be loaded leaves an empty label (logged), never a null.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/nodes/Drawable.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Node.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };

class Label : public Node, public Drawable {
  public:
    static Label* create();
    static Label* create(const std::string& text, const std::string& fntFile, float width = 0,
                         TextAlignment alignment = TextAlignment::Left);

    Label();
    ~Label() override;
    bool init() override;
    virtual bool initWithString(const std::string& text, const std::string& fntFile, float width,
                                TextAlignment alignment);

    virtual void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return fntFile_; }
    void setAlignment(TextAlignment alignment);
    TextAlignment getAlignment() const { return alignment_; }
    void setWidth(float width);  // wrap width in points; 0 = no wrapping
    float getWidth() const { return width_; }

    void updateDisplayedOpacity(std::uint8_t parentOpacity) override;
    void updateDisplayedColor(Color3B parentColor) override;
    void draw(Renderer& renderer, const AffineTransform& world) override;

    // --- layout, for tests and for widgets that fit text ---
    struct GlyphQuad {
        std::uint32_t codePoint;
        int line;
        Rect rect;  // node space, points
        int page;
    };
    const std::vector<GlyphQuad>& getGlyphs() const { return glyphs_; }
    std::size_t getLineCount() const { return lineCount_; }
    BitmapFont* getFont() const { return font_.get(); }

  private:
    void relayout();
    void updateColors() const;

    std::string text_;
    std::string fntFile_;
    float width_ = 0;
    TextAlignment alignment_ = TextAlignment::Left;
    RefPtr<BitmapFont> font_;

    mutable bool colorDirty_ = true;
    std::vector<GlyphQuad> glyphs_;
    mutable std::vector<Quad> quads_;  // node space, one per glyph
    std::size_t lineCount_ = 0;
    float layoutScale_ = 0;      // content scale factor of the last layout
    std::string loggedMissing_;  // the text whose missing glyphs were reported
};

}  // namespace engine
