/*
 * Turns elapsed time into a frame of the animation and hands it to the target node. Frame start
 * times within one loop are worked out once at init; each update or seek then finds the loop and
 * frame for its time. Starting must come before seeking, since it looks up the node's frame
 * interface and forgets what was shown.
 */
#include "engine/actions/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

Animate* Animate::create(Animation* animation) {
    if (!animation) {
        logWarning("Actions", "Animate: the animation is null");
        return nullptr;
    }
    return createAutoreleased<Animate>(animation);
}

bool Animate::init(Animation* animation) {
    animation_ = animation;
    const double delay = animation->getDelayPerUnit();
    double at = 0.0;
    starts_.clear();
    for (const auto& frame : animation->getFrames()) {
        // Delays of 1, 2 and 1 units at 0.1 s per unit give starts of 0, 0.1 and 0.3.
        starts_.push_back(at * delay);
        at += frame.delayUnits;
    }
    duration_ = animation->getLoopDuration() * animation->getLoops();
    return true;
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    shows_ = dynamic_cast<AnimationTarget*>(target);
    if (!shows_ && target) logWarning("Actions", "Animate: the node cannot show frames; nothing is played");
    // Stays null when nothing is to be restored; stop() then leaves the last shown frame in place.
    originalFrame_ = shows_ && animation_->getRestoreOriginalFrame() ? shows_->getAnimationFrame() : nullptr;
    shown_ = false;
}

void Animate::stop() {
    if (target_ && shows_ && originalFrame_) shows_->setAnimationFrame(originalFrame_.get());
    originalFrame_ = nullptr;
    shows_ = nullptr;
    ActionInterval::stop();
}

void Animate::update(float t) {
    seekTo(double(t) * duration_);
}

void Animate::seekTo(double elapsed) {
    const auto& frames = animation_->getFrames();
    if (!target_ || !shows_ || frames.empty()) return;
    const double loopLength = animation_->getLoopDuration();
    const unsigned loops = animation_->getLoops();
    // This default, the last frame of the last loop, stands when the time is up or a loop has no
    // length to divide by.
    unsigned loop = loops - 1;
    std::size_t index = frames.size() - 1;
    if (loopLength > kTimeEpsilon && elapsed < duration_ - kTimeEpsilon) {
        const double done = std::floor((std::max(0.0, elapsed) + kTimeEpsilon) / loopLength);
        loop = static_cast<unsigned>(std::min<double>(done, loops - 1));
        const double local = elapsed - loop * loopLength + kTimeEpsilon;
        // With starts 0, 0.1 and 0.3, a 0.4 s loop and 0.55 s elapsed, loop is 1, local about 0.15
        // and index 1. Among equal starts the last wins, so a zero-delay frame followed by another
        // is passed over.
        const auto next = std::upper_bound(starts_.begin(), starts_.end(), local);
        index = next == starts_.begin() ? 0 : std::size_t(next - starts_.begin()) - 1;
    }
    // Comparing the loop as well makes a one-frame animation set its frame again on each new loop.
    if (shown_ && loop == shownLoop_ && index == shownIndex_) return;
    shown_ = true;
    shownLoop_ = loop;
    shownIndex_ = index;
    shows_->setAnimationFrame(frames[index].frame.get());
}

Animate* Animate::clone() const {
    return Animate::create(animation_->clone());
}

Animate* Animate::reverse() const {
    Animation* back = animation_->reversed();
    return back ? Animate::create(back) : nullptr;
}

}  // namespace engine
