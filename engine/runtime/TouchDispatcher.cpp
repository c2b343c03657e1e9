/*
 * Routes finger events from the host to registered handlers in ascending priority. A landing touch
 * is stored in touches_ under its finger id and offered along the handler list; handlers that
 * claim it are recorded in holders_, through which its moves, end or cancel find them without a
 * scan of the list. While a dispatch runs, nested ones included, handlers are only marked removed
 * or queued in pendingAdds_, and finishDispatch() applies this when the outermost dispatch ends.
 * With dispatchEvents_ false, incoming events are dropped.
 */
#include "engine/runtime/TouchDispatcher.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/runtime/TouchDelegate.h"

namespace engine {

TouchDispatcher::TouchDispatcher() = default;
TouchDispatcher::~TouchDispatcher() = default;

// A delegate can have a removed entry and a live one at the same time, for instance after
// setPriority() during a dispatch, so removed entries are skipped and the pending ones are
// searched too.
TouchDispatcher::Handler* TouchDispatcher::findLive(const TouchDelegate* delegate) const {
    for (const auto& h : handlers_)
        if (h->delegate == delegate && !h->removed) return h.get();
    for (const auto& h : pendingAdds_)
        if (h->delegate == delegate && !h->removed) return h.get();
    return nullptr;
}

bool TouchDispatcher::isRegistered(const TouchDelegate* delegate) const {
    return findLive(delegate) != nullptr;
}

std::size_t TouchDispatcher::delegateCount() const {
    auto live = [](const std::unique_ptr<Handler>& h) { return !h->removed; };
    return std::count_if(handlers_.begin(), handlers_.end(), live) +
           std::count_if(pendingAdds_.begin(), pendingAdds_.end(), live);
}

// Records the claim on both sides: the handler's RefPtr keeps the touch alive, while holders_
// stores plain pointers for the lookup by touch. A claim missing from either side is not delivered
// by dispatchToHolders().
void TouchDispatcher::addClaim(Handler& handler, Touch* touch) {
    handler.claimed.emplace_back(touch);
    holders_[touch].push_back(&handler);
}

// Undoes only the holders_ side; handler.claimed is left to the caller. An emptied list is erased
// so that no key outlives its touch, whose address a later touch could reuse.
void TouchDispatcher::dropHolder(Handler& handler, const Touch* touch) {
    auto it = holders_.find(touch);
    if (it == holders_.end()) return;
    auto& list = it->second;
    list.erase(std::remove(list.begin(), list.end(), &handler), list.end());
    if (list.empty()) holders_.erase(it);
}

// Before the first handler of a higher or equal priority: equal priorities run
// newest first. The caller renumbers.
void TouchDispatcher::insertSorted(std::unique_ptr<Handler> handler) {
    // With priorities -1, 0, 5 in the list, a new 0 stops at the existing 0 and the result is -1,
    // new 0, old 0, 5.
    auto pos = std::find_if(handlers_.begin(), handlers_.end(), [&](const std::unique_ptr<Handler>& h) {
        return h->priority >= handler->priority;
    });
    handler->listed = true;
    handlers_.insert(pos, std::move(handler));
}

// Stores each list position in its handler, so that dispatchToHolders() can sort holders into
// dispatch order without searching handlers_. It has to follow each change of the list.
void TouchDispatcher::renumber() {
    for (std::size_t i = 0; i < handlers_.size(); ++i) handlers_[i]->order = i;
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches) {
    if (!delegate) return;
    if (findLive(delegate)) {
        logWarning("Touch", "delegate %p is already registered; registration ignored", (void*)delegate);
        return;
    }
    auto handler = std::make_unique<Handler>();
    handler->delegate = delegate;
    // Null when the delegate is not a Ref. Resolved once here, so that each call can retain the
    // object without another cast.
    handler->ref = dynamic_cast<Ref*>(delegate);
    handler->priority = priority;
    handler->swallows = swallowsTouches;
    if (dispatching_) {
        pendingAdds_.push_back(std::move(handler));
        changed_ = true;
    } else {
        insertSorted(std::move(handler));
        renumber();
    }
}

// Marks each matching entry instead of stopping at the first, since a priority change during a
// dispatch leaves the old entry in handlers_ and its successor in pendingAdds_. Claims held by the
// delegate are dropped without a call to onTouchCancelled().
void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    if (!delegate) return;
    for (auto& h : handlers_) {
        if (h->delegate == delegate) {
            h->removed = true;
            changed_ = true;
        }
    }
    for (auto& h : pendingAdds_) {
        if (h->delegate == delegate) {
            h->removed = true;
            changed_ = true;
        }
    }
    if (!dispatching_) finishDispatch();
}

void TouchDispatcher::removeAllDelegates() {
    for (auto& h : handlers_) h->removed = true;
    for (auto& h : pendingAdds_) h->removed = true;
    changed_ = true;
    if (!dispatching_) finishDispatch();
}

void TouchDispatcher::setPriority(int priority, TouchDelegate* delegate) {
    Handler* h = findLive(delegate);
    // An unchanged priority returns early, which also keeps the handler's place among its equals.
    if (!h || h->priority == priority) return;
    // The handler moves with the touches it holds.
    auto moved = std::make_unique<Handler>();
    moved->delegate = h->delegate;
    moved->ref = h->ref;
    moved->priority = priority;
    moved->swallows = h->swallows;
    for (const RefPtr<Touch>& touch : h->claimed) addClaim(*moved, touch.get());
    h->removed = true;
    changed_ = true;
    if (dispatching_) {
        pendingAdds_.push_back(std::move(moved));
    } else {
        // Retires the old handler. dropHolder() takes out only that handler's pointer, so the
        // claims just copied to the new one stay in holders_.
        finishDispatch();
        insertSorted(std::move(moved));
        renumber();
    }
}

// Applies what happened during a dispatch: withdrawn handlers go, new ones
// take their place in priority order.
void TouchDispatcher::finishDispatch() {
    if (!changed_) return;
    changed_ = false;
    // Holds the withdrawn handlers until the function returns, so their touch references are
    // released only after the lists are consistent again.
    std::vector<std::unique_ptr<Handler>> gone;
    auto retire = [&](std::unique_ptr<Handler>& h) {
        // holders_ has plain pointers to handlers, so these must go before the handler is freed.
        for (const RefPtr<Touch>& touch : h->claimed) dropHolder(*h, touch.get());
        gone.push_back(std::move(h));
    };
    std::size_t kept = 0;
    // Closes gaps in place and keeps the order: for A, B, C with B removed, C moves to index 1,
    // kept ends at 2 and resize() cuts the empty tail.
    for (std::size_t i = 0; i < handlers_.size(); ++i) {
        if (handlers_[i]->removed) {
            retire(handlers_[i]);
        } else {
            if (kept != i) handlers_[kept] = std::move(handlers_[i]);
            ++kept;
        }
    }
    handlers_.resize(kept);
    std::vector<std::unique_ptr<Handler>> adds;
    adds.swap(pendingAdds_);
    // Going through the additions in order puts the later of two equal priorities in front, just
    // as outside a dispatch.
    for (auto& h : adds) {
        if (h->removed)
            retire(h);
        else
            insertSorted(std::move(h));
    }
    renumber();
}

void TouchDispatcher::dispatch(Touch* touch, Phase phase) {
    ++dispatching_;
    if (phase == Phase::Began) {
        // Index loop: handlers_ neither grows nor shrinks while dispatching_ > 0.
        for (std::size_t i = 0; i < handlers_.size(); ++i) {
            Handler& h = *handlers_[i];
            if (h.removed) continue;
            // A Ref delegate may lose its last other reference inside the call-back; this one
            // keeps it alive until the call has returned.
            RefPtr<Ref> keepAlive(h.ref);
            bool claimed = h.delegate->onTouchBegan(touch);
            // A handler withdrawn inside its own onTouchBegan() records no claim, but returning
            // true with swallows set still stops the touch here.
            if (claimed && !h.removed) addClaim(h, touch);
            if (claimed && h.swallows) break;
        }
    } else {
        dispatchToHolders(touch, phase);
    }
    --dispatching_;
    if (!dispatching_) finishDispatch();
}

// Moves, ends and cancels go only to the handlers holding the touch, in
// dispatch order. Handlers are not freed during a dispatch, so the snapshot
// stays valid; each one is checked again before its call, since an earlier
// call-back may have withdrawn it or ended the touch.
void TouchDispatcher::dispatchToHolders(Touch* touch, Phase phase) {
    auto found = holders_.find(touch);
    if (found == holders_.end()) return;
    constexpr std::size_t kFew = 4;
    Handler* few[kFew];
    std::vector<Handler*> many;
    // The holders are copied because dropHolder() shrinks the original list during the loop and
    // may erase its map entry. Up to four fit in the stack array, so the usual move needs no
    // allocation.
    const std::size_t count = found->second.size();
    Handler** list = few;
    if (count <= kFew) {
        std::copy(found->second.begin(), found->second.end(), few);
    } else {
        many = found->second;
        list = many.data();
    }
    std::sort(list, list + count, [](const Handler* a, const Handler* b) { return a->order < b->order; });
    for (std::size_t i = 0; i < count; ++i) {
        Handler& h = *list[i];
        if (h.removed || !h.listed) continue;  // withdrawn, or added during this dispatch
        auto& held = h.claimed;
        auto it = std::find_if(held.begin(), held.end(),
                               [touch](const RefPtr<Touch>& t) { return t.get() == touch; });
        if (it == held.end()) continue;
        RefPtr<Ref> keepAlive(h.ref);
        // The claim goes before the call, so a setPriority() made inside onTouchEnded() does not
        // carry the finished touch over to the new handler. The touch stays valid because the
        // callers of dispatch() hold a RefPtr to it.
        if (phase != Phase::Moved) {
            dropHolder(h, touch);
            held.erase(it);
        }
        if (phase == Phase::Moved)
            h.delegate->onTouchMoved(touch);
        else if (phase == Phase::Ended)
            h.delegate->onTouchEnded(touch);
        else
            h.delegate->onTouchCancelled(touch);
        if (h.swallows) break;
    }
}

void TouchDispatcher::touchesBegan(const TouchList& touches) {
    if (!dispatchEvents_) return;
    for (const auto& [id, location] : touches) {
        auto old = touches_.find(id);
        if (old != touches_.end()) {
            // The host lost the end of this finger: close it before reusing the id.
            RefPtr<Touch> stale = old->second;
            touches_.erase(old);
            dispatch(stale.get(), Phase::Cancelled);
        }
        RefPtr<Touch> touch(new Touch(id, location));
        touch->release();  // the RefPtr holds the only reference
        // Stored before the dispatch, so getActiveTouch() already finds the touch inside
        // onTouchBegan().
        touches_[id] = touch;
        dispatch(touch.get(), Phase::Began);
    }
}

void TouchDispatcher::touchesMoved(const TouchList& touches) {
    if (!dispatchEvents_) return;
    for (const auto& [id, location] : touches) {
        auto it = touches_.find(id);
        if (it == touches_.end()) continue;  // a finger we never saw land
        // Holds its own reference, since a call-back may cancel all touches and erase the map
        // entry during the dispatch.
        RefPtr<Touch> touch = it->second;
        touch->moveTo(location);
        dispatch(touch.get(), Phase::Moved);
    }
}

void TouchDispatcher::touchesEnded(const TouchList& touches) {
    liftTouches(touches, Phase::Ended);
}

void TouchDispatcher::touchesCancelled(const TouchList& touches) {
    liftTouches(touches, Phase::Cancelled);
}

void TouchDispatcher::liftTouches(const TouchList& touches, Phase phase) {
    if (!dispatchEvents_) return;
    for (const auto& [id, location] : touches) {
        auto it = touches_.find(id);
        if (it == touches_.end()) continue;  // a finger we never saw land
        RefPtr<Touch> touch = it->second;
        // Erased before the call-backs run, so a cancelAllTouches() made from one of them does not
        // lift this touch a second time.
        touches_.erase(it);
        touch->moveTo(location);
        dispatch(touch.get(), phase);
    }
}

void TouchDispatcher::cancelAllTouches() {
    TouchList all;
    // Collected first because liftTouches() erases from touches_ as it goes. Passing the current
    // location makes moveTo() set both locations equal, so handlers see a zero delta on the
    // cancel.
    for (const auto& [id, touch] : touches_) all.emplace_back(id, touch->getLocation());
    bool wasOn = dispatchEvents_;
    // liftTouches() ignores its input while events are off, so they are switched on for this call;
    // touches that landed before the switch-off still get their cancel.
    dispatchEvents_ = true;
    touchesCancelled(all);
    dispatchEvents_ = wasOn;
}

Touch* TouchDispatcher::getActiveTouch(int id) const {
    auto it = touches_.find(id);
    return it == touches_.end() ? nullptr : it->second.get();
}

}  // namespace engine
