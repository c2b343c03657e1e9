// Acceleration: one accelerometer sample, in g along the device axes, with
// the time it was taken in seconds (any monotonic origin).
#pragma once

namespace engine {

struct Acceleration {
    double x = 0;
    double y = 0;
    double z = 0;
    double timestamp = 0;
};

}  // namespace engine
