// Accelerometer: hands the host's accelerometer samples to the delegates
// that enabled them, each at its own pace.
//
// Contracts:
// - A delegate with interval i gets the first sample after it registers, then
//   the first sample at least i seconds (by the samples' time stamps) after the
//   last one it got. Interval 0 gets every sample.
// - Registering or withdrawing during a dispatch is safe (as for touches).
// - Delegates that are Ref objects are retained while they run; otherwise
//   delegates are not retained and withdraw before they die.
#pragma once

#include <vector>

#include "engine/runtime/Acceleration.h"

namespace engine {

class AccelerometerDelegate;
class Ref;

class Accelerometer {
  public:
    // Registering again only changes the interval.
    void addDelegate(AccelerometerDelegate* delegate, double intervalSeconds);
    void setInterval(AccelerometerDelegate* delegate, double intervalSeconds);
    void removeDelegate(AccelerometerDelegate* delegate);
    void removeAllDelegates();
    bool isRegistered(const AccelerometerDelegate* delegate) const;
    std::size_t delegateCount() const;

    // Fed by the host.
    void onAcceleration(const Acceleration& sample);
    // A sample stamped with the director's clock (virtual in tests).
    void feed(double x, double y, double z);

  private:
    struct Entry {
        AccelerometerDelegate* delegate;
        Ref* ref;
        double interval;
        bool delivered = false;  // got a sample already
        double lastTimestamp = 0;
        bool removed = false;
    };
    Entry* findLive(const AccelerometerDelegate* delegate);
    void compact();

    std::vector<Entry> entries_;
    std::vector<Entry> pendingAdds_;
    int dispatching_ = 0;
};

}  // namespace engine
