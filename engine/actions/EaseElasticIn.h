// EaseElasticIn: an ease that winds up with growing swings before it goes (the reverse of EaseElasticOut).
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseElasticIn : public ActionEase {
  public:
    static EaseElasticIn* create(ActionInterval* action, float period = 0.3f);
    bool init(ActionInterval* action, float period);

    float ease(float t) const override;
    float getPeriod() const { return period_; }
    EaseElasticIn* clone() const override;
    ActionEase* reverse() const override;

  private:
    float period_ = 0.3f;
};

}  // namespace engine
