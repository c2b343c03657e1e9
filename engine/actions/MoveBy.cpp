/*
 * Adds a growing share of an offset to a base position, which update() first shifts by whatever
 * moved the node since its last write.
 */
#include "engine/actions/MoveBy.h"

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, Vec2 delta) {
    return createAutoreleased<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, Vec2 delta) {
    initWithDuration(duration);
    delta_ = delta;
    return true;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startPosition_ = previousPosition_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (!target_) return;
    const Vec2 current = target_->getPosition();
    // From 0 with an offset of 10, t = 0.5 gives 5; if something else then pushes the node to 8,
    // the base becomes 3 and t = 1 gives 13.
    startPosition_ += current - previousPosition_;  // what others moved since our last frame
    const Vec2 next = startPosition_ + delta_ * t;
    target_->setPosition(next);
    previousPosition_ = next;
}

MoveBy* MoveBy::clone() const {
    return MoveBy::create(getDuration(), delta_);
}

MoveBy* MoveBy::reverse() const {
    return MoveBy::create(getDuration(), -delta_);
}

}  // namespace engine
