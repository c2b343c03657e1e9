// RotateTo: turns a node to an angle in degrees (clockwise), the short way
// round: from 350 to 10 it turns 20 degrees forwards, not 340 back. It ends
// exactly on the given angle.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

class RotateTo : public ActionInterval {
  public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;

  private:
    float endAngle_ = 0.f;
    float turn_ = 0.f;  // signed, within [-180, 180]
};

}  // namespace engine
