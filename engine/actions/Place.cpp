/*
 * Sets the target's position to the stored one in update(), ignoring the fraction; it defines no
 * reverse(), so the inherited one applies.
 */
#include "engine/actions/Place.h"

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

Place* Place::create(Vec2 position) {
    return createAutoreleased<Place>(position);
}

bool Place::init(Vec2 position) {
    position_ = position;
    return true;
}

void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

Place* Place::clone() const {
    return Place::create(position_);
}

}  // namespace engine
