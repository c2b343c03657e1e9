// Animation: the data of a frame animation. A list of frames (sprite frames,
// kept as Ref* so that this layer does not depend on the renderer), each
// shown for delayUnits x delayPerUnit seconds, played `loops` times.
// Animate runs it on a node.
#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Animation : public Ref {
  public:
    struct Frame {
        RefPtr<Ref> frame;
        float delayUnits = 1.f;
    };

    static Animation* create();
    // Null frames are skipped with a log line; loops below 1 count as 1.
    static Animation* create(const std::vector<Ref*>& frames, float delayPerUnit, unsigned loops = 1);
    bool init();
    bool init(const std::vector<Ref*>& frames, float delayPerUnit, unsigned loops);

    void addFrame(Ref* frame, float delayUnits = 1.f);
    const std::vector<Frame>& getFrames() const { return frames_; }

    float getDelayPerUnit() const { return delayPerUnit_; }
    void setDelayPerUnit(float seconds);
    unsigned getLoops() const { return loops_; }
    void setLoops(unsigned loops) { loops_ = loops > 0 ? loops : 1; }
    // When set, a node shows its frame from before the animation again once
    // the animation stops.
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }

    double getTotalDelayUnits() const { return totalDelayUnits_; }
    double getLoopDuration() const { return totalDelayUnits_ * delayPerUnit_; }  // one loop, seconds

    Animation* clone() const;
    Animation* reversed() const;  // the frames in the opposite order

  private:
    std::vector<Frame> frames_;
    float delayPerUnit_ = 0.f;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
    double totalDelayUnits_ = 0.0;
};

}  // namespace engine
