// EaseOut: an ease that starts fast and slows down at the end: progress t^(1/rate).
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseOut : public ActionEase {
  public:
    static EaseOut* create(ActionInterval* action, float rate);
    bool init(ActionInterval* action, float rate);

    float ease(float t) const override;
    float getRate() const { return rate_; }
    EaseOut* clone() const override;
    ActionEase* reverse() const override;

  private:
    float rate_ = 1.f;
};

}  // namespace engine
