#include "engine/runtime/Scheduler.h"

#include <algorithm>

namespace engine {

namespace {
// Slack for sums of float frame times that should land exactly on a due time
// (sixty frames of 1/60 s in float add up a hair below or above one second).
constexpr double kDueSlack = 1e-6;
}  // namespace

struct Scheduler::UpdateEntry {
    void* target = nullptr;
    int priority = 0;
    std::uint64_t sequence = 0;
    Callback fn;
    bool dead = false;
};

struct Scheduler::Timer {
    void* target = nullptr;
    std::string key;
    Callback fn;
    double interval = 0;
    double delay = 0;
    int repeat = kRepeatForever;
    int timesExecuted = 0;
    double elapsed = 0;
    bool firstCallPending = true;
    bool dead = false;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

// --- target state ---

void Scheduler::touchTarget(void* target, bool paused) {
    targetPaused_.emplace(target, paused);
}

bool Scheduler::paused(const void* target) const {
    auto it = targetPaused_.find(target);
    return it != targetPaused_.end() && it->second;
}

bool Scheduler::isTargetPaused(const void* target) const {
    return paused(target);
}

bool Scheduler::targetHasEntries(const void* target) const {
    auto liveUpdate = [target](const std::unique_ptr<UpdateEntry>& e) {
        return !e->dead && e->target == target;
    };
    auto liveTimer = [target](const std::unique_ptr<Timer>& t) { return !t->dead && t->target == target; };
    return std::any_of(updates_.begin(), updates_.end(), liveUpdate) ||
           std::any_of(pendingUpdates_.begin(), pendingUpdates_.end(), liveUpdate) ||
           std::any_of(timers_.begin(), timers_.end(), liveTimer) ||
           std::any_of(pendingTimers_.begin(), pendingTimers_.end(), liveTimer);
}

// A target without entries is forgotten unless it is paused, so that a pause
// set before the first timer still holds when the timer arrives.
void Scheduler::dropTargetStateIfUnused(void* target) {
    auto it = targetPaused_.find(target);
    if (it != targetPaused_.end() && !it->second && !targetHasEntries(target)) targetPaused_.erase(it);
}

void Scheduler::pauseTarget(void* target) {
    targetPaused_[target] = true;
}

void Scheduler::resumeTarget(void* target) {
    targetPaused_[target] = false;
    dropTargetStateIfUnused(target);
}

// --- per-frame updates ---

void Scheduler::scheduleUpdate(void* target, int priority, bool pausedState, Callback fn) {
    if (!target || !fn) return;
    unscheduleUpdate(target);
    touchTarget(target, pausedState);
    auto entry = std::make_unique<UpdateEntry>();
    entry->target = target;
    entry->priority = priority;
    entry->sequence = nextSequence_++;
    entry->fn = std::move(fn);
    if (updating_) {
        pendingUpdates_.push_back(std::move(entry));
        return;
    }
    auto pos =
        std::upper_bound(updates_.begin(), updates_.end(), entry,
                         [](const std::unique_ptr<UpdateEntry>& a, const std::unique_ptr<UpdateEntry>& b) {
                             return a->priority < b->priority;
                         });
    updates_.insert(pos, std::move(entry));
}

void Scheduler::unscheduleUpdate(void* target) {
    for (auto& e : updates_)
        if (e->target == target) e->dead = true;
    for (auto& e : pendingUpdates_)
        if (e->target == target) e->dead = true;
    if (!updating_) compact();
    dropTargetStateIfUnused(target);
}

bool Scheduler::isUpdateScheduled(const void* target) const {
    auto live = [target](const std::unique_ptr<UpdateEntry>& e) { return !e->dead && e->target == target; };
    return std::any_of(updates_.begin(), updates_.end(), live) ||
           std::any_of(pendingUpdates_.begin(), pendingUpdates_.end(), live);
}

// --- timers ---

void Scheduler::schedule(Callback fn, void* target, const std::string& key, float interval, int repeat,
                         float delay, bool pausedState) {
    if (!target || !fn) return;
    // The old entry may be the call-back running right now: mark it and let
    // compact() free it once the update is over.
    for (auto& t : timers_)
        if (t->target == target && t->key == key) t->dead = true;
    for (auto& t : pendingTimers_)
        if (t->target == target && t->key == key) t->dead = true;
    touchTarget(target, pausedState);
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->key = key;
    timer->fn = std::move(fn);
    timer->interval = std::max(0.f, interval);
    timer->delay = std::max(0.f, delay);
    timer->repeat = repeat < 0 ? kRepeatForever : repeat;
    if (updating_) {
        pendingTimers_.push_back(std::move(timer));
    } else {
        compact();
        timers_.push_back(std::move(timer));
    }
}

void Scheduler::unschedule(const std::string& key, void* target) {
    for (auto& t : timers_)
        if (t->target == target && t->key == key) t->dead = true;
    for (auto& t : pendingTimers_)
        if (t->target == target && t->key == key) t->dead = true;
    if (!updating_) compact();
    dropTargetStateIfUnused(target);
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    auto live = [&](const std::unique_ptr<Timer>& t) {
        return !t->dead && t->target == target && t->key == key;
    };
    return std::any_of(timers_.begin(), timers_.end(), live) ||
           std::any_of(pendingTimers_.begin(), pendingTimers_.end(), live);
}

void Scheduler::unscheduleAllForTarget(void* target) {
    for (auto& e : updates_)
        if (e->target == target) e->dead = true;
    for (auto& e : pendingUpdates_)
        if (e->target == target) e->dead = true;
    for (auto& t : timers_)
        if (t->target == target) t->dead = true;
    for (auto& t : pendingTimers_)
        if (t->target == target) t->dead = true;
    targetPaused_.erase(target);
    if (!updating_) compact();
}

void Scheduler::unscheduleAll() {
    for (auto& e : updates_) e->dead = true;
    for (auto& e : pendingUpdates_) e->dead = true;
    for (auto& t : timers_) t->dead = true;
    for (auto& t : pendingTimers_) t->dead = true;
    targetPaused_.clear();
    if (!updating_) compact();
}

std::size_t Scheduler::updateCount() const {
    auto live = [](const std::unique_ptr<UpdateEntry>& e) { return !e->dead; };
    return std::count_if(updates_.begin(), updates_.end(), live) +
           std::count_if(pendingUpdates_.begin(), pendingUpdates_.end(), live);
}

std::size_t Scheduler::timerCount() const {
    auto live = [](const std::unique_ptr<Timer>& t) { return !t->dead; };
    return std::count_if(timers_.begin(), timers_.end(), live) +
           std::count_if(pendingTimers_.begin(), pendingTimers_.end(), live);
}

// --- the frame ---

void Scheduler::runTimer(Timer& t, double dt) {
    t.elapsed += dt;
    auto finishedCall = [&t]() {
        ++t.timesExecuted;
        if (t.repeat != kRepeatForever && t.timesExecuted > t.repeat) t.dead = true;
    };
    if (t.interval <= 0) {
        // Once per frame, after the delay.
        if (t.firstCallPending) {
            if (t.elapsed + kDueSlack < t.delay) return;
            t.firstCallPending = false;
        }
        double given = t.elapsed;
        t.elapsed = 0;
        t.fn(static_cast<float>(given));
        finishedCall();
        return;
    }
    double due = t.firstCallPending ? t.delay + t.interval : t.interval;
    while (!t.dead && !paused(t.target) && t.elapsed + kDueSlack >= due) {
        t.elapsed = std::max(0.0, t.elapsed - due);
        t.firstCallPending = false;
        due = t.interval;
        t.fn(static_cast<float>(t.interval));
        finishedCall();
    }
}

void Scheduler::update(float dt) {
    double step = static_cast<double>(dt) * timeScale_;
    ++updating_;
    // Index loops: call-backs may mark entries dead, nothing is freed or moved
    // until compact() runs after the outermost update.
    for (std::size_t i = 0; i < updates_.size(); ++i) {
        UpdateEntry& e = *updates_[i];
        if (e.dead || paused(e.target)) continue;
        e.fn(static_cast<float>(step));
    }
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        Timer& t = *timers_[i];
        if (t.dead || paused(t.target)) continue;
        runTimer(t, step);
    }
    --updating_;
    if (!updating_) compact();
}

void Scheduler::compact() {
    std::vector<void*> emptied;
    auto collect = [&emptied](void* target) {
        if (std::find(emptied.begin(), emptied.end(), target) == emptied.end()) emptied.push_back(target);
    };
    for (auto& e : updates_)
        if (e->dead) collect(e->target);
    for (auto& t : timers_)
        if (t->dead) collect(t->target);
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), [](auto& e) { return e->dead; }),
                   updates_.end());
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](auto& t) { return t->dead; }),
                  timers_.end());
    for (auto& e : pendingUpdates_) {
        if (e->dead) continue;
        auto pos =
            std::upper_bound(updates_.begin(), updates_.end(), e,
                             [](const std::unique_ptr<UpdateEntry>& a,
                                const std::unique_ptr<UpdateEntry>& b) { return a->priority < b->priority; });
        updates_.insert(pos, std::move(e));
    }
    pendingUpdates_.clear();
    for (auto& t : pendingTimers_)
        if (!t->dead) timers_.push_back(std::move(t));
    pendingTimers_.clear();
    // Timers that ran out on their own leave no trace of their target.
    for (void* target : emptied) dropTargetStateIfUnused(target);
}

}  // namespace engine
