/*
 * Blends each axis separately from the scale read in startWithTarget() to the stored end scale.
 * ScaleBy shares update() and the scale fields, and replaces the end values when it starts.
 */
#include "engine/actions/ScaleTo.h"

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    initWithDuration(duration);
    endScaleX_ = scaleX;
    endScaleY_ = scaleY;
    return true;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startScaleX_ = target->getScaleX();
    startScaleY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    // From 1 to 3 at t = 0.25 this gives 0.75 + 0.75 = 1.5.
    target_->setScaleX(startScaleX_ * (1.f - t) + endScaleX_ * t);
    target_->setScaleY(startScaleY_ * (1.f - t) + endScaleY_ * t);
}

ScaleTo* ScaleTo::clone() const {
    return ScaleTo::create(getDuration(), endScaleX_, endScaleY_);
}

}  // namespace engine
