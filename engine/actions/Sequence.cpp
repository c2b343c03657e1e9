/*
 * Chains steps by giving each a fixed start time in starts_ and walking current_ forwards as time
 * passes. seekTo() starts the step in progress, seeks it to its local time and, once that reaches
 * the step's length, stops it and goes on with the next in the same call. update() turns a
 * fraction into seconds for seekTo(), and startWithTarget() rewinds to the first step.
 */
#include "engine/actions/Sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionList.h"
#include "engine/base/Create.h"

namespace engine {

Sequence* Sequence::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    actions_ = collectParts(actions, "Sequence");
    starts_.clear();
    double total = 0.0;
    for (const auto& action : actions_) {
        // A start is the sum of the lengths before it: lengths 5, 0 and 0.2 give starts 0, 5 and 5
        // and a total of 5.2.
        starts_.push_back(total);
        total += action->getExactDuration();
    }
    duration_ = total;
    return true;
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    if (current_ < actions_.size() && currentStarted_) {
        currentStarted_ = false;
        actions_[current_]->stop();
    }
    ActionInterval::stop();
}

void Sequence::update(float t) {
    // Eased sequences arrive here with a fraction of the whole.
    if (std::isfinite(duration_)) seekTo(double(t) * duration_);
}

void Sequence::seekTo(double elapsed) {
    // Steps only go forwards: a finished step is never replayed. Within the
    // step in progress the time may go back (an overshooting ease).
    const auto epoch = runEpoch();
    while (target_ && current_ < actions_.size()) {
        FiniteTimeAction* step = actions_[current_].get();
        if (!currentStarted_) {
            currentStarted_ = true;
            step->startWithTarget(target_);
        }
        const double local = elapsed - starts_[current_];
        const double length = step->getExactDuration();
        if (local < length - kTimeEpsilon) {
            // An ease that falls back before this step's start holds the step at 0.
            step->seekTo(std::max(0.0, local));
            return;
        }
        step->seekTo(length);
        // Has to come before current_ moves on, or a restart from a call-back would lose the first
        // step of its new run.
        if (runEpoch() != epoch) return;  // a call-back stopped or restarted us
        currentStarted_ = false;
        step->stop();
        ++current_;
    }
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& action : actions_) copies.push_back(action->clone());
    return createWithVector(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        FiniteTimeAction* back = (*it)->reverse();
        if (!back) return nullptr;  // logged by the step
        reversed.push_back(back);
    }
    return createWithVector(reversed);
}

}  // namespace engine
