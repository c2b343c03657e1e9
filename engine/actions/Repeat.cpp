/*
 * Plays one inner action times_ times by turning elapsed time into a count of runs that are due.
 * seekTo() finishes the due runs one by one, then positions the run in progress; update() gets
 * there from a fraction. completed_ and innerStarted_ carry the state between frames, so
 * startWithTarget() has to reset them before a new round.
 */
#include "engine/actions/Repeat.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Create.h"
#include "engine/base/Log.h"

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        logWarning("Actions", "Repeat: the action to repeat is null");
        return nullptr;
    }
    return createAutoreleased<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    inner_ = action;
    times_ = times;
    duration_ = action->getExactDuration() * times;
    if (std::isnan(duration_)) duration_ = 0.0;  // an endless action repeated 0 times
    return true;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    innerStarted_ = false;
}

void Repeat::stop() {
    if (innerStarted_) {
        innerStarted_ = false;
        inner_->stop();
    }
    ActionInterval::stop();
}

void Repeat::update(float t) {
    if (std::isfinite(duration_)) seekTo(double(t) * duration_);
}

void Repeat::seekTo(double elapsed) {
    const auto epoch = runEpoch();
    const double length = inner_->getExactDuration();
    // Runs that end at or before `elapsed`.
    unsigned due = times_;
    if (length > kTimeEpsilon && elapsed < duration_ - kTimeEpsilon) {
        // With length 2, 3 repeats and elapsed 4.5, floor(2.25) gives 2 due runs, and the third is
        // then sought to 0.5. The epsilon counts a run whose end is a rounding error away.
        due = static_cast<unsigned>(std::min<double>(times_, std::floor((elapsed + kTimeEpsilon) / length)));
    }
    while (target_ && completed_ < due) {
        if (!innerStarted_) {
            innerStarted_ = true;
            inner_->startWithTarget(target_);
        }
        inner_->seekTo(length);
        // Has to come before the bookkeeping below, which would otherwise count a run towards a
        // round that has just restarted.
        if (runEpoch() != epoch) return;  // a call-back stopped or restarted us
        innerStarted_ = false;
        inner_->stop();
        ++completed_;
    }
    // Zero repeats also leave here, without the inner action ever being started.
    if (!target_ || completed_ >= times_) return;
    if (!innerStarted_) {
        innerStarted_ = true;
        inner_->startWithTarget(target_);
    }
    inner_->seekTo(std::max(0.0, elapsed - double(completed_) * length));
}

Repeat* Repeat::clone() const {
    return Repeat::create(inner_->clone(), times_);
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* back = inner_->reverse();
    return back ? Repeat::create(back, times_) : nullptr;
}

}  // namespace engine
