// FadeTo: changes a node's opacity from its value at the start to a given
// value (0 transparent .. 255 opaque) over a duration.
#pragma once

#include <cstdint>

#include "engine/actions/ActionInterval.h"

namespace engine {

class FadeTo : public ActionInterval {
  public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    bool init(float duration, std::uint8_t opacity);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;

  protected:
    std::uint8_t endOpacity_ = 255;
    std::uint8_t startOpacity_ = 255;
};

}  // namespace engine
