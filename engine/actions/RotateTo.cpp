#include "engine/actions/RotateTo.h"

#include <cmath>

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

RotateTo* RotateTo::create(float duration, float degrees) {
    return createAutoreleased<RotateTo>(duration, degrees);
}

bool RotateTo::init(float duration, float degrees) {
    initWithDuration(duration);
    endAngle_ = degrees;
    return true;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    float turn = std::fmod(endAngle_ - target->getRotation(), 360.f);
    if (turn > 180.f) turn -= 360.f;
    if (turn < -180.f) turn += 360.f;
    turn_ = turn;
}

void RotateTo::update(float t) {
    if (!target_) return;
    // Counted back from the end angle: the same orientation as the start at
    // t = 0, and exactly the requested angle at t = 1.
    target_->setRotation(endAngle_ - turn_ * (1.f - t));
}

RotateTo* RotateTo::clone() const {
    return RotateTo::create(getDuration(), endAngle_);
}

}  // namespace engine
