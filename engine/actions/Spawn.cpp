/*
 * Drives several parts from one shared clock. startWithTarget() starts them all and sets their
 * flags in running_; seekTo() gives each running part the same elapsed time, held to the part's
 * own length, and stops it and clears its flag once that length is reached. stop() then has to
 * reach just the parts still running.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionList.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Create.h"

namespace engine {

Spawn* Spawn::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Spawn>(actions);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    actions_ = collectParts(actions, "Spawn");
    running_.assign(actions_.size(), 0);
    double longest = 0.0;
    for (const auto& action : actions_) longest = std::max(longest, action->getExactDuration());
    duration_ = longest;
    return true;
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        actions_[i]->startWithTarget(target);
        running_[i] = 1;
    }
}

void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (running_[i]) {
            running_[i] = 0;
            actions_[i]->stop();
        }
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    if (std::isfinite(duration_)) seekTo(double(t) * duration_);
}

void Spawn::seekTo(double elapsed) {
    const auto epoch = runEpoch();
    for (std::size_t i = 0; i < actions_.size() && target_; ++i) {
        // A finished part stays finished until the next start, even if an overshooting ease brings
        // the time back below its length.
        if (!running_[i]) continue;
        FiniteTimeAction* part = actions_[i].get();
        const double length = part->getExactDuration();
        const bool finished = elapsed >= length - kTimeEpsilon;
        part->seekTo(finished ? length : std::max(0.0, elapsed));
        // After a restart the flags belong to the new run, and clearing one below would drop that
        // part from it.
        if (runEpoch() != epoch) return;  // a call-back stopped or restarted us
        if (finished) {
            running_[i] = 0;
            part->stop();
        }
    }
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& action : actions_) copies.push_back(action->clone());
    return createWithVector(copies);
}

Spawn* Spawn::reverse() const {
    // Played backwards, a shorter part must end with the group, so it waits
    // for the difference first.
    std::vector<FiniteTimeAction*> reversed;
    for (const auto& action : actions_) {
        FiniteTimeAction* back = action->reverse();
        if (!back) return nullptr;  // logged by the part
        // In a group of 3 seconds a part of 1 second waits for 2, so reversed it runs from 2 to 3.
        const double wait = duration_ - action->getExactDuration();
        if (wait > kTimeEpsilon) back = Sequence::create(DelayTime::create(float(wait)), back);
        reversed.push_back(back);
    }
    return createWithVector(reversed);
}

}  // namespace engine
