/*
 * Runs an inner action through reshaped progress: the wrapper keeps the time, and the inner action
 * is moved by update() alone, not by step().
 */
#include "engine/actions/ActionEase.h"

#include <cmath>

#include "engine/base/Log.h"

namespace engine {

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) {
        logWarning("Actions", "ease: the inner action is null");
        return false;
    }
    if (!std::isfinite(action->getExactDuration())) {
        logWarning("Actions", "ease: an endless action cannot be eased; it will not advance");
    }
    inner_ = action;
    duration_ = action->getExactDuration();
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // stop() clears the target, so an update arriving afterwards leaves the inner action alone.
    if (target_) inner_->update(ease(t));
}

}  // namespace engine
