/*
 * Turns the node by a fixed angle from the rotation read in startWithTarget(). update() sets an
 * absolute rotation: from 30 with an angle of 90, t = 0.5 gives 75, and changes made by others in
 * between are overwritten.
 */
#include "engine/actions/RotateBy.h"

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float degrees) {
    return createAutoreleased<RotateBy>(duration, degrees);
}

bool RotateBy::init(float duration, float degrees) {
    initWithDuration(duration);
    angle_ = degrees;
    return true;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startAngle_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(startAngle_ + angle_ * t);
}

RotateBy* RotateBy::clone() const {
    return RotateBy::create(getDuration(), angle_);
}

RotateBy* RotateBy::reverse() const {
    return RotateBy::create(getDuration(), -angle_);
}

}  // namespace engine
