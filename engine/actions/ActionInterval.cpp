/*
 * Adds up frame time and turns each step into a seek to an absolute time.
 */
#include "engine/actions/ActionInterval.h"

#include <cmath>

namespace engine {

bool ActionInterval::initWithDuration(float seconds) {
    setDuration(seconds);
    return true;
}

bool ActionInterval::isDone() const {
    return elapsed_ >= duration_ - kTimeEpsilon;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0.0;
}

void ActionInterval::step(float dt) {
    // A negative or non-finite dt adds nothing, but the seek still runs; with duration 1, an
    // elapsed 1.01 seeks to exactly 1.
    if (dt > 0.f && std::isfinite(dt)) elapsed_ += dt;
    seekTo(isDone() ? duration_ : elapsed_);
}

ActionInterval* ActionInterval::reverse() const {
    Action::reverse();
    return nullptr;
}

}  // namespace engine
