// EaseInOut: an ease that slow at both ends: t^rate on the first half, mirrored on the second.
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseInOut : public ActionEase {
  public:
    static EaseInOut* create(ActionInterval* action, float rate);
    bool init(ActionInterval* action, float rate);

    float ease(float t) const override;
    float getRate() const { return rate_; }
    EaseInOut* clone() const override;
    ActionEase* reverse() const override;

  private:
    float rate_ = 1.f;
};

}  // namespace engine
