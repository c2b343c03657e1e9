// ScaleTo: scales a node from its scale at the start to a given scale, on
// both axes together or on each axis separately.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;

  protected:
    float endScaleX_ = 1.f, endScaleY_ = 1.f;
    float startScaleX_ = 1.f, startScaleY_ = 1.f;
};

}  // namespace engine
