// ActionInterval: an action that runs over its duration. step(dt) adds dt to
// the elapsed time and brings the action there; the action is done on the
// frame where the elapsed time reaches the duration (within kTimeEpsilon), and
// that frame applies the exact end value. Zero-duration intervals complete in
// their first step.
#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

class ActionInterval : public FiniteTimeAction {
  public:
    double getElapsed() const { return elapsed_; }

    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;

    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override;

  protected:
    bool initWithDuration(float seconds);

    double elapsed_ = 0.0;
};

}  // namespace engine
