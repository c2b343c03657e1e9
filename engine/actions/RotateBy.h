// RotateBy: turns a node by an angle in degrees (clockwise; negative turns
// anticlockwise) over a duration.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

class RotateBy : public ActionInterval {
  public:
    static RotateBy* create(float duration, float degrees);
    bool init(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;
    RotateBy* reverse() const override;

  private:
    float angle_ = 0.f;
    float startAngle_ = 0.f;
};

}  // namespace engine
