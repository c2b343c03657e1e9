/*
 * Sets up a FadeTo that ends at opacity 0, leaving the interpolation and the start value to that
 * base class.
 */
#include "engine/actions/FadeOut.h"

#include "engine/actions/FadeIn.h"
#include "engine/base/Create.h"

namespace engine {

FadeOut* FadeOut::create(float duration) {
    return createAutoreleased<FadeOut>(duration, std::uint8_t{0});
}

FadeOut* FadeOut::clone() const {
    return FadeOut::create(getDuration());
}

FadeTo* FadeOut::reverse() const {
    return FadeIn::create(getDuration());
}

}  // namespace engine
