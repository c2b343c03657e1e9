// ActionEase: the base of the easing actions. It runs an inner action over
// the same duration and reshapes its progress with ease(t); ease(0) = 0 and
// ease(1) = 1, so the inner action starts and ends where it would unwrapped.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine {

class ActionEase : public ActionInterval {
  public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    ActionInterval* getInnerAction() const { return inner_.get(); }
    virtual float ease(float t) const = 0;

  protected:
    bool initWithAction(ActionInterval* action);

    RefPtr<ActionInterval> inner_;
};

}  // namespace engine
