// EaseIn: an ease that starts slowly and speeds up: progress t^rate.
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseIn : public ActionEase {
  public:
    static EaseIn* create(ActionInterval* action, float rate);
    bool init(ActionInterval* action, float rate);

    float ease(float t) const override;
    float getRate() const { return rate_; }
    EaseIn* clone() const override;
    ActionEase* reverse() const override;

  private:
    float rate_ = 1.f;
};

}  // namespace engine
