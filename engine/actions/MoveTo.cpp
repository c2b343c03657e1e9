/*
 * Blends from the position read in startWithTarget() to a fixed end position. Position changes
 * made by others during the move are overwritten by the next update().
 */
#include "engine/actions/MoveTo.h"

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, Vec2 position) {
    return createAutoreleased<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, Vec2 position) {
    initWithDuration(duration);
    endPosition_ = position;
    return true;
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startPosition_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (!target_) return;
    // Weighted form: exact at both ends, and eases may overshoot past 1.
    target_->setPosition(startPosition_ * (1.f - t) + endPosition_ * t);
}

MoveTo* MoveTo::clone() const {
    // The start is not passed on: the copy reads it from its own node when it starts.
    return MoveTo::create(getDuration(), endPosition_);
}

}  // namespace engine
