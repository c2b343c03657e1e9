/*
 * Bends the progress of an inner action with two mirrored power curves, one for each half of the
 * time.
 */
#include "engine/actions/EaseInOut.h"

#include <cmath>

#include "engine/base/Create.h"

namespace engine {

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    return createAutoreleased<EaseInOut>(action, rate);
}

bool EaseInOut::init(ActionInterval* action, float rate) {
    rate_ = rate;
    return initWithAction(action);
}

float EaseInOut::ease(float t) const {
    // With rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875; the halves meet at 0.5.
    t *= 2.f;
    if (t < 1.f) return 0.5f * std::pow(t, rate_);
    return 1.f - 0.5f * std::pow(2.f - t, rate_);
}

EaseInOut* EaseInOut::clone() const {
    return EaseInOut::create(inner_->clone(), rate_);
}

// The curve is symmetric about its middle, so the reverse keeps the same ease and rate and turns
// only the inner action round.
ActionEase* EaseInOut::reverse() const {
    ActionInterval* back = inner_->reverse();
    return back ? EaseInOut::create(back, rate_) : nullptr;
}

}  // namespace engine
