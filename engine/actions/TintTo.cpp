/*
 * Blends the three colour channels separately from the colour read in startWithTarget() to the end
 * colour, and writes them back together in update().
 */
#include "engine/actions/TintTo.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {
std::uint8_t mix(std::uint8_t from, std::uint8_t to, float t) {
    // Rounds to the nearest whole number and clamps before narrowing: from 200 to 250 an
    // overshooting t = 1.2 gives 260, held at 255, where a bare cast would wrap to 4.
    return static_cast<std::uint8_t>(std::clamp(std::lround(from * (1.f - t) + to * t), 0L, 255L));
}
}  // namespace

TintTo* TintTo::create(float duration, Color3B color) {
    return createAutoreleased<TintTo>(duration, color);
}

TintTo* TintTo::create(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return create(duration, Color3B(r, g, b));
}

bool TintTo::init(float duration, Color3B color) {
    initWithDuration(duration);
    endColor_ = color;
    return true;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startColor_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    target_->setColor(Color3B(mix(startColor_.r, endColor_.r, t), mix(startColor_.g, endColor_.g, t),
                              mix(startColor_.b, endColor_.b, t)));
}

TintTo* TintTo::clone() const {
    return TintTo::create(getDuration(), endColor_);
}

}  // namespace engine
