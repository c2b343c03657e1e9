/*
 * Shapes the progress of an inner action with a sine wave around 1 that dies away exponentially.
 * Copies wrap a clone of the inner action, so the two do not share it.
 */
#include "engine/actions/EaseElasticOut.h"

#include <cmath>

#include "engine/actions/EaseElasticIn.h"
#include "engine/base/Create.h"

namespace engine {

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    return createAutoreleased<EaseElasticOut>(action, period);
}

bool EaseElasticOut::init(ActionInterval* action, float period) {
    period_ = period > 0.f ? period : 0.3f;  // the swing needs a positive period
    return initWithAction(action);
}

float EaseElasticOut::ease(float t) const {
    // The ends are returned exactly, because at t = 1 the formula still carries a remnant of the
    // swing, up to 2^-10.
    if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
    constexpr float kTwoPi = 6.28318530718f;
    // With period 0.3 the shift is 0.075, so t = 0.15 falls on a crest and gives about 1.354.
    const float shift = period_ / 4.f;
    return std::pow(2.f, -10.f * t) * std::sin((t - shift) * kTwoPi / period_) + 1.f;
}

EaseElasticOut* EaseElasticOut::clone() const {
    return EaseElasticOut::create(inner_->clone(), period_);
}

ActionEase* EaseElasticOut::reverse() const {
    ActionInterval* back = inner_->reverse();
    return back ? static_cast<ActionEase*>(EaseElasticIn::create(back, period_)) : nullptr;
}

}  // namespace engine
