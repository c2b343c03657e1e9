// ScaleBy: multiplies a node's scale at the start by a factor (uniform or per
// axis) over a duration. Its reverse divides by the same factor.
#pragma once

#include "engine/actions/ScaleTo.h"

namespace engine {

class ScaleBy : public ScaleTo {
  public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);

    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;

  private:
    float factorX_ = 1.f, factorY_ = 1.f;
};

}  // namespace engine
