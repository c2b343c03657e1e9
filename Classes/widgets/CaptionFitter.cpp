// CaptionFitter: caption squeezing and placement (see CaptionFitter.h).
#include "widgets/CaptionFitter.h"

#include "engine/base/Log.h"
#include "engine/nodes/Label.h"

void CaptionFitter::fit(engine::Label* caption, float boxWidth, float leftMargin, float rightMargin) {
    if (!caption) return;
    caption->setScaleX(1.f);
    const float available = boxWidth - leftMargin - rightMargin;
    const float width = caption->getContentSize().width;
    if (width <= 0 || width <= available) return;  // an empty caption is never squeezed
    if (available <= 0) {
        // Margins that leave no room would mirror the text with a negative scale.
        engine::logWarning("Caption", "no room for \"%s\" between margins %g and %g of a %g-wide box",
                           caption->getString().c_str(), leftMargin, rightMargin, boxWidth);
        caption->setScaleX(0.f);
        return;
    }
    caption->setScaleX(available / width);
}

void CaptionFitter::place(engine::Label* caption, float boxWidth, float boxHeight, float leftMargin,
                          float rightMargin, float yOffset) {
    if (!caption) return;
    const float available = boxWidth - leftMargin - rightMargin;
    caption->setPosition(leftMargin + available * 0.5f, boxHeight * 0.5f + yOffset);
}
