// MoveTo: moves a node in a straight line from where it is at the start to a
// position, and ends exactly there.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"

namespace engine {

class MoveTo : public ActionInterval {
  public:
    static MoveTo* create(float duration, Vec2 position);
    bool init(float duration, Vec2 position);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveTo* clone() const override;

  private:
    Vec2 endPosition_;
    Vec2 startPosition_;
};

}  // namespace engine
