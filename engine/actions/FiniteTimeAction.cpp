/*
 * Keeps a duration free of negative and NaN input, and turns a time in seconds into the 0 to 1
 * fraction that update() takes.
 */
#include "engine/actions/FiniteTimeAction.h"

#include <algorithm>
#include <cmath>

namespace engine {

void FiniteTimeAction::setDuration(float seconds) {
    duration_ = std::isnan(seconds) ? 0.0 : std::max(0.0, double(seconds));
}

void FiniteTimeAction::seekTo(double elapsed) {
    // Testing the duration first keeps a zero length away from the division below.
    if (duration_ <= kTimeEpsilon || elapsed >= duration_ - kTimeEpsilon) {
        update(1.f);
        return;
    }
    update(static_cast<float>(std::max(0.0, elapsed) / duration_));
}

FiniteTimeAction* FiniteTimeAction::reverse() const {
    Action::reverse();  // logs that there is none
    return nullptr;
}

}  // namespace engine
