/*
 * Creates touches whose three locations start out equal, so the delta is zero until moveTo()
 * shifts the current location into the previous one.
 */
#include "engine/runtime/Touch.h"

namespace engine {

Touch::Touch(int id, Vec2 location)
    : id_(id), location_(location), previousLocation_(location), startLocation_(location) {}

Touch* Touch::create(int id, Vec2 location) {
    auto* touch = new Touch(id, location);
    touch->autorelease();
    return touch;
}

void Touch::moveTo(Vec2 location) {
    previousLocation_ = location_;
    location_ = location;
}

}  // namespace engine
