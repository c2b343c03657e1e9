// Show: makes a node visible. Its reverse is Hide.
#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

class Show : public ActionInstant {
  public:
    static Show* create();
    bool init() { return true; }

    void update(float t) override;
    Show* clone() const override;
    ActionInstant* reverse() const override;
};

}  // namespace engine
