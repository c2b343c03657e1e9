// FramePacer: keeps the host's loop at the frame interval on the real clock
// and measures each frame's dt.
//
// - beginFrame() returns the time since the previous frame began, clamped to
//   kMaxFrameTime so that a stall (a modal box, a debugger, a slow disk) does
//   not throw the game forward; the first frame gets one interval.
// - waitForNextFrame(interval) sleeps until one interval after the current
//   frame was due. A loop that falls behind starts afresh from now instead of
//   rushing frames to catch up.
// The clock and the sleep are injectable for tests.
#pragma once

#include <functional>

namespace engine {

class FramePacer {
  public:
    static constexpr double kMaxFrameTime = 0.25;

    using Clock = std::function<double()>;      // seconds, monotonic
    using Sleep = std::function<void(double)>;  // seconds

    FramePacer();  // the real clock and sleep
    FramePacer(Clock clock, Sleep sleep);

    double beginFrame(double interval);
    void waitForNextFrame(double interval);

  private:
    Clock clock_;
    Sleep sleep_;
    bool started_ = false;
    double lastStart_ = 0;  // when the current frame began
    double scheduled_ = 0;  // when it was due to begin
};

}  // namespace engine
