/*
 * Bends the progress of an inner action with a root curve, the inverse function of the one EaseIn
 * uses at the same rate.
 */
#include "engine/actions/EaseOut.h"

#include <cmath>

#include "engine/actions/EaseIn.h"
#include "engine/base/Create.h"

namespace engine {

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return createAutoreleased<EaseOut>(action, rate);
}

bool EaseOut::init(ActionInterval* action, float rate) {
    rate_ = rate;
    return initWithAction(action);
}

// Rate 2 takes the square root, so a quarter of the time already gives half of the progress.
float EaseOut::ease(float t) const {
    // A rate of 0 would divide by zero; it means "no easing".
    return rate_ != 0.f ? std::pow(t, 1.f / rate_) : t;
}

EaseOut* EaseOut::clone() const {
    return EaseOut::create(inner_->clone(), rate_);
}

// A null from the inner reverse() is passed on, so callers must check the result.
ActionEase* EaseOut::reverse() const {
    ActionInterval* back = inner_->reverse();
    return back ? static_cast<ActionEase*>(EaseIn::create(back, rate_)) : nullptr;
}

}  // namespace engine
