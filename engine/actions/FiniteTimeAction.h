// FiniteTimeAction: an action with a duration in seconds. Instant actions
// have duration 0; RepeatForever reports an infinite duration.
//
// Time is kept in double precision and compared with kTimeEpsilon, so an
// action of duration d reaches its end value on the frame where the summed
// frame times reach d, even when the frame time (1/60 s) is not exact in
// binary.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

class FiniteTimeAction : public Action {
  public:
    static constexpr double kTimeEpsilon = 1e-5;

    float getDuration() const { return static_cast<float>(duration_); }
    double getExactDuration() const { return duration_; }
    void setDuration(float seconds);

    // Brings the action to `elapsed` seconds into its current run. Leaf actions
    // map this to update(elapsed / duration); composites override it to hand
    // exact times to their parts, which keeps long chains from drifting.
    virtual void seekTo(double elapsed);

    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override;

  protected:
    double duration_ = 0.0;
};

}  // namespace engine
