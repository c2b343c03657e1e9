// Scheduler: the engine's timers. Runs per-frame updates of targets (ordered
// by priority, lower first, then by order of scheduling) and timed call-backs
// keyed by (target, key) with an interval, a repeat count and a start delay.
//
// Contracts:
// - Time is accumulated in double precision and leftover time is kept, so a
//   timer never drifts: a 0.5 s timer fired from 1/60 s frames fires on the
//   frame where the accumulated time reaches each multiple of 0.5 s. When a
//   frame is longer than the interval, the timer fires as many times as are
//   due in that frame (each call receives the interval as its dt).
// - A timed call-back with interval 0 runs once per frame and receives the
//   frame's dt (the first call, after a delay, receives the time waited).
// - repeat < 0 repeats forever; otherwise the call-back runs repeat + 1 times.
//   The first call comes after delay + interval, the next ones every interval.
// - Targets are not retained: an owner unschedules everything of its own
//   (unscheduleAllForTarget) before it dies. Nodes do this in cleanup() and in
//   their destructor.
// - Everything may be called from inside a call-back: unscheduling (also of
//   the running call-back itself) takes effect at once; entries added during
//   an update start with the next update.
// - Paused targets keep their entries but neither their updates nor their
//   timers advance.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Scheduler {
  public:
    using Callback = std::function<void(float)>;
    // Priority of engine-internal updates that must run before any game update.
    static constexpr int kPrioritySystem = INT_MIN;
    static constexpr int kRepeatForever = -1;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // --- per-frame updates (one per target) ---
    // Replaces an existing update of the same target (its priority included).
    void scheduleUpdate(void* target, int priority, bool paused, Callback fn);
    void unscheduleUpdate(void* target);
    bool isUpdateScheduled(const void* target) const;

    // --- timed call-backs ---
    // Scheduling an existing (target, key) again replaces it and restarts its clock.
    void schedule(Callback fn, void* target, const std::string& key, float interval, int repeat, float delay,
                  bool paused);
    void schedule(Callback fn, void* target, const std::string& key, float interval, bool paused) {
        schedule(std::move(fn), target, key, interval, kRepeatForever, 0.f, paused);
    }
    // Runs fn once, delay seconds from now.
    void scheduleOnce(Callback fn, void* target, const std::string& key, float delay, bool paused) {
        schedule(std::move(fn), target, key, 0.f, 0, delay, paused);
    }
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // --- per target ---
    void unscheduleAllForTarget(void* target);  // its update, its timers and its paused state
    void unscheduleAll();
    // The state given to schedule*/scheduleUpdate applies only to a target the
    // scheduler does not know yet; a known target keeps the state set here.
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(const void* target) const;

    // Scales every dt passed to update (1 = real time).
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    // Advances every update and timer by dt (seconds).
    void update(float dt);

    std::size_t updateCount() const;  // live per-frame updates
    std::size_t timerCount() const;   // live timed call-backs

  private:
    struct UpdateEntry;
    struct Timer;
    // What the scheduler knows of one target: its pause state and its live
    // entries (pending ones included), so that per-target calls never scan
    // the frame lists.
    struct TargetState {
        bool paused = false;
        UpdateEntry* update = nullptr;
        std::vector<Timer*> timers;  // in order of scheduling
    };
    using Released = std::vector<Callback>;

    TargetState& touchTarget(void* target, bool paused);
    TargetState* stateOf(const void* target) const;
    void dropTargetStateIfUnused(const void* target);
    void kill(UpdateEntry& entry, Released& released);
    void kill(TargetState& state, Timer& timer, Released& released);
    void insertUpdate(std::unique_ptr<UpdateEntry> entry);
    void runTimer(Timer& timer, double dt);
    void finishUpdate();
    void compactIfWorthIt();
    void compact();

    // Dead entries stay in the frame lists as tombstones (their call-backs
    // already released) until enough of them pile up; compaction keeps order.
    std::vector<std::unique_ptr<UpdateEntry>> updates_;  // sorted by (priority, sequence)
    std::vector<std::unique_ptr<Timer>> timers_;         // in order of scheduling
    std::vector<std::unique_ptr<UpdateEntry>> pendingUpdates_;
    std::vector<std::unique_ptr<Timer>> pendingTimers_;
    std::unordered_map<const void*, TargetState> targets_;  // known targets
    // Entries that died during an update: their call-backs (possibly the
    // running one) are released when the outermost update is over.
    std::vector<UpdateEntry*> diedInUpdate_;
    std::vector<Timer*> timersDiedInUpdate_;
    std::vector<const void*> expired_;  // targets whose timers ran out during an update
    std::size_t liveUpdates_ = 0;
    std::size_t liveTimers_ = 0;
    std::size_t tombstones_ = 0;  // dead entries in updates_ and timers_
    std::uint64_t nextSequence_ = 0;
    int updating_ = 0;
    float timeScale_ = 1.f;
};

}  // namespace engine
