/*
 * Keeps a list of delegates and passes each incoming sample to those whose interval has elapsed,
 * judging by the sample's own time stamp. While a dispatch runs, the main list never changes size:
 * additions wait in pendingAdds_ and removals only set a flag. When the outermost dispatch ends,
 * compact() drops the flagged entries and appends the waiting ones. dispatching_ is a depth
 * counter rather than a bool, so a delegate that feeds another sample from its call-back does not
 * trigger that clean-up too early.
 */
#include "engine/runtime/Accelerometer.h"

#include <algorithm>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/runtime/AccelerometerDelegate.h"
#include "engine/runtime/Director.h"

namespace engine {

namespace {
// Sample stamps built from float frame times may land a hair before the due time.
constexpr double kIntervalSlack = 1e-6;
}  // namespace

// Skips flagged entries, so a delegate withdrawn and added again within one dispatch gets a fresh
// entry. The pointer is good only until either vector next changes.
Accelerometer::Entry* Accelerometer::findLive(const AccelerometerDelegate* delegate) {
    for (Entry& e : entries_)
        if (e.delegate == delegate && !e.removed) return &e;
    for (Entry& e : pendingAdds_)
        if (e.delegate == delegate && !e.removed) return &e;
    return nullptr;
}

bool Accelerometer::isRegistered(const AccelerometerDelegate* delegate) const {
    return const_cast<Accelerometer*>(this)->findLive(delegate) != nullptr;
}

std::size_t Accelerometer::delegateCount() const {
    auto live = [](const Entry& e) { return !e.removed; };
    return std::count_if(entries_.begin(), entries_.end(), live) +
           std::count_if(pendingAdds_.begin(), pendingAdds_.end(), live);
}

void Accelerometer::addDelegate(AccelerometerDelegate* delegate, double intervalSeconds) {
    if (!delegate) return;
    if (Entry* existing = findLive(delegate)) {
        existing->interval = std::max(0.0, intervalSeconds);
        return;
    }
    // The cast yields null for a delegate that is not a Ref, and a negative interval becomes 0,
    // meaning every sample.
    Entry entry{delegate, dynamic_cast<Ref*>(delegate), std::max(0.0, intervalSeconds)};
    if (dispatching_)
        pendingAdds_.push_back(entry);
    else
        entries_.push_back(entry);
}

void Accelerometer::setInterval(AccelerometerDelegate* delegate, double intervalSeconds) {
    if (Entry* e = findLive(delegate)) e->interval = std::max(0.0, intervalSeconds);
}

void Accelerometer::removeDelegate(AccelerometerDelegate* delegate) {
    for (Entry& e : entries_)
        if (e.delegate == delegate) e.removed = true;
    for (Entry& e : pendingAdds_)
        if (e.delegate == delegate) e.removed = true;
    if (!dispatching_) compact();
}

void Accelerometer::removeAllDelegates() {
    for (Entry& e : entries_) e.removed = true;
    for (Entry& e : pendingAdds_) e.removed = true;
    if (!dispatching_) compact();
}

// Must run only at depth 0, since it moves entries that a running loop refers to. Appending the
// waiting entries last keeps registration order.
void Accelerometer::compact() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.removed; }),
                   entries_.end());
    for (const Entry& e : pendingAdds_)
        if (!e.removed) entries_.push_back(e);
    pendingAdds_.clear();
}

void Accelerometer::onAcceleration(const Acceleration& sample) {
    ++dispatching_;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.removed) continue;
        // A clock that went backwards restarts the pace instead of starving the delegate.
        bool tooSoon = sample.timestamp >= e.lastTimestamp &&
                       sample.timestamp - e.lastTimestamp + kIntervalSlack < e.interval;
        // The delivered flag lets the first sample through whatever its stamp. With interval 0.1
        // and a last stamp of 1.0, a sample at 1.05 is skipped, while one at 1.0999995 passes
        // thanks to the slack.
        if (e.delivered && tooSoon) continue;
        // Recorded before the call-back, so a sample fed from inside it is paced against this one.
        e.delivered = true;
        e.lastTimestamp = sample.timestamp;
        // Holds a Ref delegate through its own call-back, where it may withdraw and lose its last
        // other owner.
        RefPtr<Ref> keepAlive(e.ref);
        e.delegate->didAccelerate(sample);
    }
    --dispatching_;
    if (!dispatching_) compact();
}

// The director's clock moves only in stepFrame, so two feeds between steps carry the same stamp,
// and a delegate with interval 0.1 gets at most the first.
void Accelerometer::feed(double x, double y, double z) {
    onAcceleration({x, y, z, Director::getInstance()->getTotalTime()});
}

}  // namespace engine
