// EaseElasticOut: an ease that overshoots the end and settles there with shrinking swings, like a spring. The
// period (default 0.3, in units of the duration) sets the swing length.
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseElasticOut : public ActionEase {
  public:
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);
    bool init(ActionInterval* action, float period);

    float ease(float t) const override;
    float getPeriod() const { return period_; }
    EaseElasticOut* clone() const override;
    ActionEase* reverse() const override;

  private:
    float period_ = 0.3f;
};

}  // namespace engine
