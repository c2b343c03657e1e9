/*
 * Creates waits that only take up time; waiting has no direction, so reversing gives the same
 * result as cloning.
 */
#include "engine/actions/DelayTime.h"

#include "engine/base/Create.h"

namespace engine {

DelayTime* DelayTime::create(float duration) {
    return createAutoreleased<DelayTime>(duration);
}

DelayTime* DelayTime::clone() const {
    return DelayTime::create(getDuration());
}

DelayTime* DelayTime::reverse() const {
    return DelayTime::create(getDuration());
}

}  // namespace engine
