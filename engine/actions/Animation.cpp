/*
 * Builds the frame list and keeps a running total of its delay units, from which the length of a
 * loop is derived. Each frame enters through addFrame(), also when copying or reversing, so the
 * total matches the list without a separate recount.
 */
#include "engine/actions/Animation.h"

#include <cmath>

#include "engine/base/Create.h"
#include "engine/base/Log.h"

namespace engine {

Animation* Animation::create() {
    return createAutoreleased<Animation>();
}

Animation* Animation::create(const std::vector<Ref*>& frames, float delayPerUnit, unsigned loops) {
    return createAutoreleased<Animation>(frames, delayPerUnit, loops);
}

bool Animation::init() {
    return true;
}

bool Animation::init(const std::vector<Ref*>& frames, float delayPerUnit, unsigned loops) {
    setDelayPerUnit(delayPerUnit);
    setLoops(loops);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (frames[i]) {
            // Frames given this way last one unit each, so three of them at 0.1 s make a loop of
            // 0.3 s.
            addFrame(frames[i]);
        } else {
            logWarning("Actions", "Animation: frame %zu is null and is skipped", i + 1);
        }
    }
    return true;
}

void Animation::setDelayPerUnit(float seconds) {
    // NaN, infinite and negative delays become 0, which gives loops of no length; Animate then
    // shows just the last frame.
    delayPerUnit_ = std::isfinite(seconds) && seconds > 0.f ? seconds : 0.f;
}

void Animation::addFrame(Ref* frame, float delayUnits) {
    if (!frame) {
        logWarning("Actions", "Animation: a null frame is not added");
        return;
    }
    // A bad delay is zeroed before it reaches the total, where a single NaN would spoil the loop
    // duration for good.
    if (!std::isfinite(delayUnits) || delayUnits < 0.f) delayUnits = 0.f;
    frames_.push_back(Frame{RefPtr<Ref>(frame), delayUnits});
    totalDelayUnits_ += delayUnits;
}

// The copy has its own list but refers to the same frame objects.
Animation* Animation::clone() const {
    Animation* copy = Animation::create();
    if (!copy) return nullptr;
    for (const Frame& f : frames_) copy->addFrame(f.frame.get(), f.delayUnits);
    copy->delayPerUnit_ = delayPerUnit_;
    copy->loops_ = loops_;
    copy->restoreOriginalFrame_ = restoreOriginalFrame_;
    return copy;
}

Animation* Animation::reversed() const {
    Animation* copy = Animation::create();
    if (!copy) return nullptr;
    // A frame keeps its own delay when it moves: A for 1 unit and B for 2 become B for 2, then A
    // for 1.
    for (auto it = frames_.rbegin(); it != frames_.rend(); ++it)
        copy->addFrame(it->frame.get(), it->delayUnits);
    copy->delayPerUnit_ = delayPerUnit_;
    copy->loops_ = loops_;
    copy->restoreOriginalFrame_ = restoreOriginalFrame_;
    return copy;
}

}  // namespace engine
