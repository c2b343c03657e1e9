// AccelerometerDelegate: what receives accelerometer samples.
#pragma once

#include "engine/runtime/Acceleration.h"

namespace engine {

class AccelerometerDelegate {
  public:
    virtual ~AccelerometerDelegate() = default;

    virtual void didAccelerate(const Acceleration& acceleration) {}
};

}  // namespace engine
