// CaptionFitter: keeps a button's or a panel's caption inside the free width
// between two margins. A caption wider than the room is squeezed
// horizontally (never enlarged, never squeezed vertically); a narrower one
// keeps its natural width.
#pragma once

namespace engine {
class Label;
}

class CaptionFitter {
  public:
    // Resets the horizontal scale, then squeezes the caption into
    // boxWidth - leftMargin - rightMargin when it is wider.
    static void fit(engine::Label* caption, float boxWidth, float leftMargin, float rightMargin);
    // Centres the caption between the margins, halfway up the box, raised by yOffset.
    static void place(engine::Label* caption, float boxWidth, float boxHeight, float leftMargin,
                      float rightMargin, float yOffset);
};
