#include "engine/runtime/TouchDispatcher.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/runtime/TouchDelegate.h"

namespace engine {

TouchDispatcher::TouchDispatcher() = default;
TouchDispatcher::~TouchDispatcher() = default;

TouchDispatcher::Handler* TouchDispatcher::findLive(const TouchDelegate* delegate) {
    for (Handler& h : handlers_)
        if (h.delegate == delegate && !h.removed) return &h;
    for (Handler& h : pendingAdds_)
        if (h.delegate == delegate && !h.removed) return &h;
    return nullptr;
}

bool TouchDispatcher::isRegistered(const TouchDelegate* delegate) const {
    return const_cast<TouchDispatcher*>(this)->findLive(delegate) != nullptr;
}

std::size_t TouchDispatcher::delegateCount() const {
    auto live = [](const Handler& h) { return !h.removed; };
    return std::count_if(handlers_.begin(), handlers_.end(), live) +
           std::count_if(pendingAdds_.begin(), pendingAdds_.end(), live);
}

// Before the first handler of a higher or equal priority: equal priorities run
// newest first.
void TouchDispatcher::insertSorted(Handler handler) {
    auto pos = std::find_if(handlers_.begin(), handlers_.end(),
                            [&](const Handler& h) { return h.priority >= handler.priority; });
    handlers_.insert(pos, std::move(handler));
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches) {
    if (!delegate) return;
    if (findLive(delegate)) {
        logWarning("Touch", "delegate %p is already registered; registration ignored", (void*)delegate);
        return;
    }
    Handler handler;
    handler.delegate = delegate;
    handler.ref = dynamic_cast<Ref*>(delegate);
    handler.priority = priority;
    handler.swallows = swallowsTouches;
    if (dispatching_)
        pendingAdds_.push_back(std::move(handler));
    else
        insertSorted(std::move(handler));
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    if (!delegate) return;
    for (Handler& h : handlers_)
        if (h.delegate == delegate) h.removed = true;
    for (Handler& h : pendingAdds_)
        if (h.delegate == delegate) h.removed = true;
    if (!dispatching_) finishDispatch();
}

void TouchDispatcher::removeAllDelegates() {
    for (Handler& h : handlers_) h.removed = true;
    for (Handler& h : pendingAdds_) h.removed = true;
    if (!dispatching_) finishDispatch();
}

void TouchDispatcher::setPriority(int priority, TouchDelegate* delegate) {
    Handler* h = findLive(delegate);
    if (!h || h->priority == priority) return;
    Handler moved = *h;
    moved.priority = priority;
    h->removed = true;
    if (dispatching_) {
        pendingAdds_.push_back(std::move(moved));
    } else {
        finishDispatch();
        insertSorted(std::move(moved));
    }
}

// Applies what happened during a dispatch: withdrawn handlers go, new ones
// take their place in priority order.
void TouchDispatcher::finishDispatch() {
    handlers_.erase(
        std::remove_if(handlers_.begin(), handlers_.end(), [](const Handler& h) { return h.removed; }),
        handlers_.end());
    std::vector<Handler> adds;
    adds.swap(pendingAdds_);
    for (Handler& h : adds)
        if (!h.removed) insertSorted(std::move(h));
}

void TouchDispatcher::dispatch(Touch* touch, Phase phase) {
    ++dispatching_;
    // Index loop: handlers_ neither grows nor shrinks while dispatching_ > 0.
    for (std::size_t i = 0; i < handlers_.size(); ++i) {
        if (handlers_[i].removed) continue;
        RefPtr<Ref> keepAlive(handlers_[i].ref);
        TouchDelegate* delegate = handlers_[i].delegate;
        bool claimed = false;
        if (phase == Phase::Began) {
            claimed = delegate->onTouchBegan(touch);
            if (claimed && !handlers_[i].removed) handlers_[i].claimed.emplace_back(touch);
        } else {
            auto& held = handlers_[i].claimed;
            auto it = std::find_if(held.begin(), held.end(),
                                   [touch](const RefPtr<Touch>& t) { return t.get() == touch; });
            if (it == held.end()) continue;
            claimed = true;
            if (phase != Phase::Moved) held.erase(it);
            if (phase == Phase::Moved)
                delegate->onTouchMoved(touch);
            else if (phase == Phase::Ended)
                delegate->onTouchEnded(touch);
            else
                delegate->onTouchCancelled(touch);
        }
        if (claimed && handlers_[i].swallows) break;
    }
    --dispatching_;
    if (!dispatching_) finishDispatch();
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
        touches_[id] = touch;
        dispatch(touch.get(), Phase::Began);
    }
}

void TouchDispatcher::touchesMoved(const TouchList& touches) {
    if (!dispatchEvents_) return;
    for (const auto& [id, location] : touches) {
        auto it = touches_.find(id);
        if (it == touches_.end()) continue;  // a finger we never saw land
        RefPtr<Touch> touch = it->second;
        touch->moveTo(location);
        dispatch(touch.get(), Phase::Moved);
    }
}

void TouchDispatcher::touchesEnded(const TouchList& touches) {
    if (!dispatchEvents_) return;
    for (const auto& [id, location] : touches) {
        auto it = touches_.find(id);
        if (it == touches_.end()) continue;
        RefPtr<Touch> touch = it->second;
        touches_.erase(it);
        touch->moveTo(location);
        dispatch(touch.get(), Phase::Ended);
    }
}

void TouchDispatcher::touchesCancelled(const TouchList& touches) {
    if (!dispatchEvents_) return;
    for (const auto& [id, location] : touches) {
        auto it = touches_.find(id);
        if (it == touches_.end()) continue;
        RefPtr<Touch> touch = it->second;
        touches_.erase(it);
        touch->moveTo(location);
        dispatch(touch.get(), Phase::Cancelled);
    }
}

void TouchDispatcher::cancelAllTouches() {
    TouchList all;
    for (const auto& [id, touch] : touches_) all.emplace_back(id, touch->getLocation());
    bool wasOn = dispatchEvents_;
    dispatchEvents_ = true;
    touchesCancelled(all);
    dispatchEvents_ = wasOn;
}

Touch* TouchDispatcher::getActiveTouch(int id) const {
    auto it = touches_.find(id);
    return it == touches_.end() ? nullptr : it->second.get();
}

}  // namespace engine
