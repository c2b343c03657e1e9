/*
 * Multiplies the scale by a factor per axis through the blend in ScaleTo; what differs is the end
 * scale, worked out when the action starts.
 */
#include "engine/actions/ScaleBy.h"

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

ScaleBy* ScaleBy::create(float duration, float factor) {
    return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    ScaleBy* action = createAutoreleased<ScaleBy>(duration, factorX, factorY);
    if (action) {
        // The inherited init() stores these as end scales, which startWithTarget() overwrites, so
        // the factors need fields of their own.
        action->factorX_ = factorX;
        action->factorY_ = factorY;
    }
    return action;
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Needs the start scales read by the base call: from 2 with factor 1.5 the end is 3.
    endScaleX_ = startScaleX_ * factorX_;
    endScaleY_ = startScaleY_ * factorY_;
}

ScaleBy* ScaleBy::clone() const {
    return ScaleBy::create(getDuration(), factorX_, factorY_);
}

ScaleBy* ScaleBy::reverse() const {
    // A zero factor has no inverse; keep the scale then rather than divide by 0.
    const float rx = factorX_ != 0.f ? 1.f / factorX_ : 1.f;
    const float ry = factorY_ != 0.f ? 1.f / factorY_ : 1.f;
    return ScaleBy::create(getDuration(), rx, ry);
}

}  // namespace engine
