#include "engine/platform/FramePacer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace engine {

namespace {

double realClock() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void realSleep(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace

FramePacer::FramePacer() : FramePacer(realClock, realSleep) {}

FramePacer::FramePacer(Clock clock, Sleep sleep) : clock_(std::move(clock)), sleep_(std::move(sleep)) {}

double FramePacer::beginFrame(double interval) {
    double now = clock_();
    if (!started_) {
        started_ = true;
        lastStart_ = now;
        scheduled_ = now;
        return interval;
    }
    double dt = std::clamp(now - lastStart_, 0.0, kMaxFrameTime);
    lastStart_ = now;
    return dt;
}

void FramePacer::waitForNextFrame(double interval) {
    // Frames are scheduled on a fixed grid from the first one, so small
    // oversleeps do not add up to a slower rate.
    double target = scheduled_ + interval;
    double now = clock_();
    if (now < target) {
        sleep_(target - now);
        scheduled_ = target;
    } else if (now - target > interval) {
        scheduled_ = now;  // far behind: no burst of frames to catch up
    } else {
        scheduled_ = target;
    }
}

}  // namespace engine
