/*
 * Bends the progress of an inner action with a power curve, and reverses into an EaseOut of the
 * same rate around the reversed inner action.
 */
#include "engine/actions/EaseIn.h"

#include <cmath>

#include "engine/actions/EaseOut.h"
#include "engine/base/Create.h"

namespace engine {

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    return createAutoreleased<EaseIn>(action, rate);
}

bool EaseIn::init(ActionInterval* action, float rate) {
    rate_ = rate;
    return initWithAction(action);
}

float EaseIn::ease(float t) const {
    // Rate 2 turns t = 0.5 into 0.25; rate 1 leaves t unchanged.
    return std::pow(t, rate_);
}

EaseIn* EaseIn::clone() const {
    return EaseIn::create(inner_->clone(), rate_);
}

ActionEase* EaseIn::reverse() const {
    ActionInterval* back = inner_->reverse();
    return back ? static_cast<ActionEase*>(EaseOut::create(back, rate_)) : nullptr;
}

}  // namespace engine
