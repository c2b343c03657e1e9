// ToggleVisibility: flips a node between visible and invisible; it is its own reverse.
#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

class ToggleVisibility : public ActionInstant {
  public:
    static ToggleVisibility* create();
    bool init() { return true; }

    void update(float t) override;
    ToggleVisibility* clone() const override;
    ActionInstant* reverse() const override;
};

}  // namespace engine
