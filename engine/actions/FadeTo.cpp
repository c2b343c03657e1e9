/*
 * Blends linearly between the opacity read from the node at the start and a fixed end value, so
 * one action can begin from whatever the node shows then.
 */
#include "engine/actions/FadeTo.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    return createAutoreleased<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, std::uint8_t opacity) {
    initWithDuration(duration);
    endOpacity_ = opacity;
    return true;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startOpacity_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    const float value = startOpacity_ * (1.f - t) + endOpacity_ * t;
    // Going from 200 to 0, t = 0.25 gives 150. The clamp matters when t overshoots: 0 to 255 at t
    // = 1.354 gives 345, which would wrap round in eight bits.
    target_->setOpacity(static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L)));
}

FadeTo* FadeTo::clone() const {
    return FadeTo::create(getDuration(), endOpacity_);
}

}  // namespace engine
