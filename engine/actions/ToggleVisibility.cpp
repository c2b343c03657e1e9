/*
 * Flips the target node's visibility on each update, whatever the time value, so a second run
 * undoes the first and both clone and reverse are just fresh instances.
 */
#include "engine/actions/ToggleVisibility.h"

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

ToggleVisibility* ToggleVisibility::create() {
    return createAutoreleased<ToggleVisibility>();
}

void ToggleVisibility::update(float) {
    if (target_) target_->setVisible(!target_->isVisible());
}

ToggleVisibility* ToggleVisibility::clone() const {
    return ToggleVisibility::create();
}

ActionInstant* ToggleVisibility::reverse() const {
    return ToggleVisibility::create();
}

}  // namespace engine
