/*
 * Passes back and menu key presses to every registered delegate in the order they were added. As
 * long as a key is being dispatched, new delegates wait in pendingAdds_ and withdrawn ones are
 * only flagged, so the loop's indexes stay valid. compact() settles both once the outermost
 * dispatch is over.
 */
#include "engine/runtime/KeypadDispatcher.h"

#include <algorithm>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/runtime/KeypadDelegate.h"

namespace engine {

// Flagged entries do not count, so a delegate that withdrew during a dispatch can register again
// before it ends.
bool KeypadDispatcher::isRegistered(const KeypadDelegate* delegate) const {
    auto live = [delegate](const Entry& e) { return e.delegate == delegate && !e.removed; };
    return std::any_of(entries_.begin(), entries_.end(), live) ||
           std::any_of(pendingAdds_.begin(), pendingAdds_.end(), live);
}

std::size_t KeypadDispatcher::delegateCount() const {
    auto live = [](const Entry& e) { return !e.removed; };
    return std::count_if(entries_.begin(), entries_.end(), live) +
           std::count_if(pendingAdds_.begin(), pendingAdds_.end(), live);
}

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
    if (!delegate || isRegistered(delegate)) return;
    // ref is null when the delegate is not a Ref; such a delegate is not kept alive during its
    // call-back.
    Entry entry{delegate, dynamic_cast<Ref*>(delegate)};
    if (dispatching_)
        pendingAdds_.push_back(entry);
    else
        entries_.push_back(entry);
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
    for (Entry& e : entries_)
        if (e.delegate == delegate) e.removed = true;
    for (Entry& e : pendingAdds_)
        if (e.delegate == delegate) e.removed = true;
    if (!dispatching_) compact();
}

void KeypadDispatcher::removeAllDelegates() {
    for (Entry& e : entries_) e.removed = true;
    for (Entry& e : pendingAdds_) e.removed = true;
    if (!dispatching_) compact();
}

// Called only at depth 0. A delegate added and withdrawn within the same dispatch is dropped here
// without ever joining the main list.
void KeypadDispatcher::compact() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.removed; }),
                   entries_.end());
    for (const Entry& e : pendingAdds_)
        if (!e.removed) entries_.push_back(e);
    pendingAdds_.clear();
}

bool KeypadDispatcher::dispatchKey(Key key) {
    bool delivered = false;
    ++dispatching_;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].removed) continue;
        // Keeps a Ref delegate alive if its key handler releases it.
        RefPtr<Ref> keepAlive(entries_[i].ref);
        // Reports that some live delegate was called, not that it acted on the key.
        delivered = true;
        // Any key other than Back is delivered as the menu key.
        if (key == Key::Back)
            entries_[i].delegate->keyBackClicked();
        else
            entries_[i].delegate->keyMenuClicked();
    }
    --dispatching_;
    if (!dispatching_) compact();
    return delivered;
}

}  // namespace engine
