/*
 * Keeps call-backs in a flat list and runs those whose name matches a post. While a post is
 * running, removals only set a flag and additions wait in pendingAdds_; compact() applies both
 * once the outermost post has ended. Outside a post the same calls change the list at once.
 */
#include "engine/runtime/NotificationCenter.h"

#include <algorithm>

namespace engine {

NotificationCenter* NotificationCenter::getInstance() {
    static NotificationCenter* center = new NotificationCenter();  // lives until the process ends
    return center;
}

bool NotificationCenter::hasObserver(const void* observer, const std::string& name) const {
    auto live = [&](const Observer& o) { return !o.removed && o.observer == observer && o.name == name; };
    return std::any_of(observers_.begin(), observers_.end(), live) ||
           std::any_of(pendingAdds_.begin(), pendingAdds_.end(), live);
}

std::size_t NotificationCenter::observerCount(const std::string& name) const {
    auto live = [&](const Observer& o) { return !o.removed && o.name == name; };
    return std::count_if(observers_.begin(), observers_.end(), live) +
           std::count_if(pendingAdds_.begin(), pendingAdds_.end(), live);
}

void NotificationCenter::addObserver(void* observer, const std::string& name, Callback fn) {
    // An entry marked removed does not count as registered, so an observer that removes and
    // re-adds itself inside a post gets a fresh entry at the end of the order.
    if (!fn || hasObserver(observer, name)) return;
    Observer entry{observer, name, std::move(fn)};
    if (posting_)
        pendingAdds_.push_back(std::move(entry));
    else
        observers_.push_back(std::move(entry));
}

void NotificationCenter::removeObserver(void* observer, const std::string& name) {
    for (Observer& o : observers_)
        if (o.observer == observer && o.name == name) o.removed = true;
    // Pending entries are marked as well, so a registration made and withdrawn within one post
    // never reaches observers_.
    for (Observer& o : pendingAdds_)
        if (o.observer == observer && o.name == name) o.removed = true;
    if (!posting_) compact();
}

void NotificationCenter::removeAllObservers(void* observer) {
    for (Observer& o : observers_)
        if (o.observer == observer) o.removed = true;
    for (Observer& o : pendingAdds_)
        if (o.observer == observer) o.removed = true;
    if (!posting_) compact();
}

void NotificationCenter::removeEverything() {
    for (Observer& o : observers_) o.removed = true;
    for (Observer& o : pendingAdds_) o.removed = true;
    if (!posting_) compact();
}

void NotificationCenter::compact() {
    observers_.erase(
        std::remove_if(observers_.begin(), observers_.end(), [](const Observer& o) { return o.removed; }),
        observers_.end());
    // Appending after the older entries keeps the order of registration.
    for (Observer& o : pendingAdds_)
        if (!o.removed) observers_.push_back(std::move(o));
    pendingAdds_.clear();
}

std::size_t NotificationCenter::postNotification(const std::string& name, Ref* object) {
    std::size_t called = 0;
    ++posting_;
    // Index loop: nothing is erased or appended while posting_ > 0, and a
    // call-back that removes its own registration stays valid until compact().
    for (std::size_t i = 0; i < observers_.size(); ++i) {
        if (observers_[i].removed || observers_[i].name != name) continue;
        observers_[i].fn(object);
        ++called;
    }
    --posting_;
    // A post made from a call-back takes posting_ from 1 to 2 and back to 1. The inner post must
    // leave the list alone, because the outer loop still indexes it and its call-back is still
    // running.
    if (!posting_) compact();
    return called;
}

}  // namespace engine
