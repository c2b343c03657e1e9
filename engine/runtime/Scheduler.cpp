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
    TargetState* state = nullptr;  // valid while the entry lives
    int priority = 0;
    std::uint64_t sequence = 0;
    Callback fn;
    bool dead = false;
    bool pending = false;  // added during an update, not in updates_ yet
};

struct Scheduler::Timer {
    void* target = nullptr;
    TargetState* state = nullptr;  // valid while the timer lives
    std::string key;
    Callback fn;
    double interval = 0;
    double delay = 0;
    int repeat = kRepeatForever;
    int timesExecuted = 0;
    double elapsed = 0;
    bool firstCallPending = true;
    bool dead = false;
    bool pending = false;  // added during an update, not in timers_ yet
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

// --- target state ---

Scheduler::TargetState& Scheduler::touchTarget(void* target, bool paused) {
    auto [it, inserted] = targets_.try_emplace(target);
    if (inserted) it->second.paused = paused;
    return it->second;
}

Scheduler::TargetState* Scheduler::stateOf(const void* target) const {
    auto it = targets_.find(target);
    return it == targets_.end() ? nullptr : const_cast<TargetState*>(&it->second);
}

bool Scheduler::isTargetPaused(const void* target) const {
    const TargetState* state = stateOf(target);
    return state && state->paused;
}

// A target without entries is forgotten unless it is paused, so that a pause
// set before the first timer still holds when the timer arrives.
void Scheduler::dropTargetStateIfUnused(const void* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    const TargetState& state = it->second;
    if (!state.paused && !state.update && state.timers.empty()) targets_.erase(it);
}

void Scheduler::pauseTarget(void* target) {
    targets_[target].paused = true;
}

void Scheduler::resumeTarget(void* target) {
    TargetState* state = stateOf(target);
    if (!state) return;
    state->paused = false;
    dropTargetStateIfUnused(target);
}

// --- entry bookkeeping ---

// Marks an entry dead and takes it out of its target's state. Outside an
// update its call-back goes to `released` (destroyed by the caller once the
// bookkeeping is consistent); during an update it may be the running one, so
// it stays until the outermost update is over.
void Scheduler::kill(UpdateEntry& e, Released& released) {
    if (e.dead) return;
    e.dead = true;
    --liveUpdates_;
    if (!e.pending) ++tombstones_;
    if (e.state->update == &e) e.state->update = nullptr;
    if (updating_) {
        diedInUpdate_.push_back(&e);
    } else {
        released.push_back(std::move(e.fn));
        e.fn = nullptr;
    }
}

void Scheduler::kill(TargetState& state, Timer& t, Released& released) {
    if (t.dead) return;
    t.dead = true;
    --liveTimers_;
    if (!t.pending) ++tombstones_;
    auto it = std::find(state.timers.begin(), state.timers.end(), &t);
    if (it != state.timers.end()) state.timers.erase(it);
    if (updating_) {
        timersDiedInUpdate_.push_back(&t);
    } else {
        released.push_back(std::move(t.fn));
        t.fn = nullptr;
    }
}

void Scheduler::insertUpdate(std::unique_ptr<UpdateEntry> entry) {
    auto pos =
        std::upper_bound(updates_.begin(), updates_.end(), entry,
                         [](const std::unique_ptr<UpdateEntry>& a, const std::unique_ptr<UpdateEntry>& b) {
                             return a->priority < b->priority;
                         });
    updates_.insert(pos, std::move(entry));
}

// --- per-frame updates ---

void Scheduler::scheduleUpdate(void* target, int priority, bool pausedState, Callback fn) {
    if (!target || !fn) return;
    unscheduleUpdate(target);
    TargetState& state = touchTarget(target, pausedState);
    auto entry = std::make_unique<UpdateEntry>();
    entry->target = target;
    entry->state = &state;
    entry->priority = priority;
    entry->sequence = nextSequence_++;
    entry->fn = std::move(fn);
    state.update = entry.get();
    ++liveUpdates_;
    if (updating_) {
        entry->pending = true;
        pendingUpdates_.push_back(std::move(entry));
        return;
    }
    insertUpdate(std::move(entry));
}

void Scheduler::unscheduleUpdate(void* target) {
    TargetState* state = stateOf(target);
    if (!state) return;
    if (!state->update) {
        dropTargetStateIfUnused(target);
        return;
    }
    Released released;
    kill(*state->update, released);
    dropTargetStateIfUnused(target);
    if (!updating_) compactIfWorthIt();
}

bool Scheduler::isUpdateScheduled(const void* target) const {
    const TargetState* state = stateOf(target);
    return state && state->update;
}

// --- timers ---

void Scheduler::schedule(Callback fn, void* target, const std::string& key, float interval, int repeat,
                         float delay, bool pausedState) {
    if (!target || !fn) return;
    Released released;
    // The old entry may be the call-back running right now: kill() keeps its
    // call-back until the update is over.
    if (TargetState* old = stateOf(target)) {
        for (Timer* t : old->timers) {
            if (t->key == key) {
                kill(*old, *t, released);
                break;  // a key is live at most once per target
            }
        }
    }
    TargetState& state = touchTarget(target, pausedState);
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->state = &state;
    timer->key = key;
    timer->fn = std::move(fn);
    timer->interval = std::max(0.f, interval);
    timer->delay = std::max(0.f, delay);
    timer->repeat = repeat < 0 ? kRepeatForever : repeat;
    state.timers.push_back(timer.get());
    ++liveTimers_;
    if (updating_) {
        timer->pending = true;
        pendingTimers_.push_back(std::move(timer));
    } else {
        timers_.push_back(std::move(timer));
        compactIfWorthIt();
    }
}

void Scheduler::unschedule(const std::string& key, void* target) {
    TargetState* state = stateOf(target);
    if (!state) return;
    Released released;
    for (Timer* t : state->timers) {
        if (t->key == key) {
            kill(*state, *t, released);
            break;
        }
    }
    dropTargetStateIfUnused(target);
    if (!updating_) compactIfWorthIt();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    const TargetState* state = stateOf(target);
    if (!state) return false;
    return std::any_of(state->timers.begin(), state->timers.end(),
                       [&key](const Timer* t) { return t->key == key; });
}

void Scheduler::unscheduleAllForTarget(void* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;  // most nodes never schedule anything
    Released released;
    TargetState& state = it->second;
    if (state.update) kill(*state.update, released);
    while (!state.timers.empty()) kill(state, *state.timers.back(), released);
    targets_.erase(it);
    if (!updating_) compactIfWorthIt();
}

void Scheduler::unscheduleAll() {
    Released released;
    auto killAll = [&](auto& list, auto& diedInUpdate) {
        for (auto& e : list) {
            if (e->dead) continue;
            e->dead = true;
            if (!e->pending) ++tombstones_;
            if (updating_) {
                diedInUpdate.push_back(e.get());
            } else {
                released.push_back(std::move(e->fn));
                e->fn = nullptr;
            }
        }
    };
    killAll(updates_, diedInUpdate_);
    killAll(pendingUpdates_, diedInUpdate_);
    killAll(timers_, timersDiedInUpdate_);
    killAll(pendingTimers_, timersDiedInUpdate_);
    liveUpdates_ = 0;
    liveTimers_ = 0;
    targets_.clear();
    if (!updating_) compact();
}

std::size_t Scheduler::updateCount() const {
    return liveUpdates_;
}

std::size_t Scheduler::timerCount() const {
    return liveTimers_;
}

// --- the frame ---

void Scheduler::runTimer(Timer& t, double dt) {
    t.elapsed += dt;
    auto finishedCall = [this, &t]() {
        ++t.timesExecuted;
        if (t.repeat != kRepeatForever && t.timesExecuted > t.repeat && !t.dead) {
            Released none;  // during an update nothing is released at once
            kill(*t.state, t, none);
            expired_.push_back(t.target);
        }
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
    while (!t.dead && !t.state->paused && t.elapsed + kDueSlack >= due) {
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
    // until the outermost update is over.
    for (std::size_t i = 0; i < updates_.size(); ++i) {
        UpdateEntry& e = *updates_[i];
        if (e.dead || e.state->paused) continue;
        e.fn(static_cast<float>(step));
    }
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        Timer& t = *timers_[i];
        if (t.dead || t.state->paused) continue;
        runTimer(t, step);
    }
    --updating_;
    if (!updating_) finishUpdate();
}

// After the outermost update: release the call-backs that died in it, move
// the entries added in it into the frame lists, forget targets whose timers
// ran out on their own.
void Scheduler::finishUpdate() {
    Released released;
    for (UpdateEntry* e : diedInUpdate_) {
        released.push_back(std::move(e->fn));
        e->fn = nullptr;
    }
    for (Timer* t : timersDiedInUpdate_) {
        released.push_back(std::move(t->fn));
        t->fn = nullptr;
    }
    diedInUpdate_.clear();
    timersDiedInUpdate_.clear();

    std::vector<std::unique_ptr<UpdateEntry>> adds;
    adds.swap(pendingUpdates_);
    for (auto& e : adds) {
        if (e->dead) continue;
        e->pending = false;
        insertUpdate(std::move(e));
    }
    std::vector<std::unique_ptr<Timer>> timerAdds;
    timerAdds.swap(pendingTimers_);
    for (auto& t : timerAdds) {
        if (t->dead) continue;
        t->pending = false;
        timers_.push_back(std::move(t));
    }

    std::vector<const void*> expired;
    expired.swap(expired_);
    for (const void* target : expired) dropTargetStateIfUnused(target);
    compactIfWorthIt();
    // `released`, `adds` and `timerAdds` free what died here, now that the
    // lists are consistent again (a call-back's captures may call back in).
}

// Tombstones are dropped once they make up half of the lists, so removing an
// entry costs O(1) amortised while the frame lists keep their order.
void Scheduler::compactIfWorthIt() {
    constexpr std::size_t kMinTombstones = 32;
    if (tombstones_ >= kMinTombstones && tombstones_ * 2 >= updates_.size() + timers_.size()) compact();
}

void Scheduler::compact() {
    std::vector<std::unique_ptr<UpdateEntry>> deadUpdates;
    std::vector<std::unique_ptr<Timer>> deadTimers;
    auto sweep = [](auto& list, auto& dead) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i]->dead) {
                dead.push_back(std::move(list[i]));
            } else {
                if (kept != i) list[kept] = std::move(list[i]);
                ++kept;
            }
        }
        list.resize(kept);
    };
    sweep(updates_, deadUpdates);
    sweep(timers_, deadTimers);
    tombstones_ = 0;
}

}  // namespace engine
