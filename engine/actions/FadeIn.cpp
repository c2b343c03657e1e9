/*
 * Sets up a FadeTo that ends at opacity 255; the start value is read from the node when the action
 * starts.
 */
#include "engine/actions/FadeIn.h"

#include "engine/actions/FadeOut.h"
#include "engine/base/Create.h"

namespace engine {

FadeIn* FadeIn::create(float duration) {
    return createAutoreleased<FadeIn>(duration, std::uint8_t{255});
}

FadeIn* FadeIn::clone() const {
    return FadeIn::create(getDuration());
}

FadeTo* FadeIn::reverse() const {
    return FadeOut::create(getDuration());
}

}  // namespace engine
