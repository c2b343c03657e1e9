// RepeatForever: runs an action again and again until it is stopped. Time
// left over at the end of a run goes to the next run. Its duration is
// infinite: in a sequence nothing after it runs, in a spawn the group never
// ends. An instant (or zero-length) action runs once per frame.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine {

class RepeatForever : public ActionInterval {
  public:
    static RepeatForever* create(FiniteTimeAction* action);
    bool init(FiniteTimeAction* action);

    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float) override {}  // driven by time only: a fraction of forever means nothing
    void seekTo(double elapsed) override;
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;

    FiniteTimeAction* getInnerAction() const { return inner_.get(); }

  private:
    void startInner();

    RefPtr<FiniteTimeAction> inner_;
    double runStart_ = 0.0;  // when the run in progress began
    bool innerStarted_ = false;
};

}  // namespace engine
