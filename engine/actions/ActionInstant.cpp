#include "engine/actions/ActionInstant.h"

namespace engine {

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    runOnce();
}

void ActionInstant::seekTo(double) {
    runOnce();
}

void ActionInstant::runOnce() {
    if (done_) return;
    done_ = true;  // before the work: a call-back may restart this very action
    update(1.f);
}

ActionInstant* ActionInstant::reverse() const {
    Action::reverse();
    return nullptr;
}

}  // namespace engine
