// Repeat: runs an action a number of times in a row. Time left over when one
// run ends goes to the next run in the same frame, so n runs take exactly n
// times the duration. An instant action (or a zero-length one) repeated n
// times runs n times in the first frame.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Repeat : public ActionInterval {
  public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void seekTo(double elapsed) override;
    Repeat* clone() const override;
    Repeat* reverse() const override;

    FiniteTimeAction* getInnerAction() const { return inner_.get(); }
    unsigned getTimes() const { return times_; }

  private:
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 0;
    unsigned completed_ = 0;  // runs finished so far
    bool innerStarted_ = false;
};

}  // namespace engine
