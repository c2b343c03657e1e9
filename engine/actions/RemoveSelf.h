// RemoveSelf: takes its node out of its parent, by default with cleanup
// (which stops the node's actions, this one included, and its timers). The
// action manager keeps the node alive until the step is over.
#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

class RemoveSelf : public ActionInstant {
  public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);

    void update(float t) override;
    RemoveSelf* clone() const override;

  private:
    bool cleanup_ = true;
};

}  // namespace engine
