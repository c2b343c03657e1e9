/*
 * Shapes the progress of an inner action with a sine wave whose swings grow towards the end.
 * Reversing swaps in the opposite elastic ease around the reversed inner action, with the same
 * period.
 */
#include "engine/actions/EaseElasticIn.h"

#include <cmath>

#include "engine/actions/EaseElasticOut.h"
#include "engine/base/Create.h"

namespace engine {

EaseElasticIn* EaseElasticIn::create(ActionInterval* action, float period) {
    return createAutoreleased<EaseElasticIn>(action, period);
}

bool EaseElasticIn::init(ActionInterval* action, float period) {
    // Zero, negative and NaN periods fall back to 0.3, as ease() divides by the period.
    period_ = period > 0.f ? period : 0.3f;
    return initWithAction(action);
}

float EaseElasticIn::ease(float t) const {
    if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
    constexpr float kTwoPi = 6.28318530718f;
    // A quarter-period shift puts the sine at -1 when t reaches 1, so the curve arrives at 1. With
    // period 0.3, t = 0.85 gives about -0.354, below the start.
    const float shift = period_ / 4.f;
    const float u = t - 1.f;
    return -std::pow(2.f, 10.f * u) * std::sin((u - shift) * kTwoPi / period_);
}

EaseElasticIn* EaseElasticIn::clone() const {
    return EaseElasticIn::create(inner_->clone(), period_);
}

ActionEase* EaseElasticIn::reverse() const {
    ActionInterval* back = inner_->reverse();
    return back ? static_cast<ActionEase*>(EaseElasticOut::create(back, period_)) : nullptr;
}

}  // namespace engine
