/*
 * Replays one inner action without end on a clock of its own. step() adds frame time to elapsed_
 * and hands the total to seekTo(), which closes each run whose length has passed, moves runStart_
 * on by that length and places the next run at the remainder. innerStarted_ tells whether the
 * inner action needs a start before it is sought, and a stop when this one stops.
 */
#include "engine/actions/RepeatForever.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Create.h"
#include "engine/base/Log.h"

namespace engine {

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    if (!action) {
        logWarning("Actions", "RepeatForever: the action to repeat is null");
        return nullptr;
    }
    return createAutoreleased<RepeatForever>(action);
}

bool RepeatForever::init(FiniteTimeAction* action) {
    inner_ = action;
    duration_ = std::numeric_limits<double>::infinity();
    return true;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    runStart_ = 0.0;
    innerStarted_ = false;
}

void RepeatForever::stop() {
    if (innerStarted_) {
        innerStarted_ = false;
        inner_->stop();
    }
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    // A dt that is negative, NaN or infinite adds nothing; an infinite total would keep the loop
    // in seekTo() going without end.
    if (dt > 0.f && std::isfinite(dt)) elapsed_ += dt;
    seekTo(elapsed_);
}

void RepeatForever::startInner() {
    innerStarted_ = true;
    inner_->startWithTarget(target_);
}

void RepeatForever::seekTo(double elapsed) {
    const auto epoch = runEpoch();
    const double length = inner_->getExactDuration();
    if (length <= kTimeEpsilon) {
        // One run per call; running until the time is used up would never end.
        if (!innerStarted_) startInner();
        inner_->seekTo(length);
        if (runEpoch() != epoch) return;
        innerStarted_ = false;
        inner_->stop();
        return;
    }
    while (target_) {
        if (!innerStarted_) startInner();
        const double local = elapsed - runStart_;
        if (local < length - kTimeEpsilon) {
            inner_->seekTo(std::max(0.0, local));
            return;
        }
        inner_->seekTo(length);
        if (runEpoch() != epoch) return;  // a call-back stopped or restarted us
        innerStarted_ = false;
        inner_->stop();
        // With length 2 and elapsed 5, runStart_ goes 0, 2, 4 and the third run is sought to 1.
        // Adding the length, not jumping to elapsed, is what keeps the leftover time.
        runStart_ += length;
    }
}

RepeatForever* RepeatForever::clone() const {
    return RepeatForever::create(inner_->clone());
}

RepeatForever* RepeatForever::reverse() const {
    FiniteTimeAction* back = inner_->reverse();
    return back ? RepeatForever::create(back) : nullptr;
}

}  // namespace engine
