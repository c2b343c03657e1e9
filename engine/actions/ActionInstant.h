// ActionInstant: an action that does its work at once (show, hide, place,
// call-back, remove). Its duration is 0; it runs once per start, in the first
// step, or in a sequence on the frame its turn comes.
#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

class ActionInstant : public FiniteTimeAction {
  public:
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void seekTo(double elapsed) override;

    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override;

  private:
    void runOnce();

    bool done_ = false;
};

}  // namespace engine
