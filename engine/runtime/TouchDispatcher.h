// TouchDispatcher: hands the host's touches to targeted handlers.
//
// Contracts:
// - Handlers run in priority order, lower first. Among equal priorities the
//   most recently registered runs first, so a layer added on top of a screen
//   (a dialog, a pop-up) sees touches before the screen under it.
// - A handler that returns true from onTouchBegan claims that touch: it gets
//   the touch's moves and its end or cancel, and nobody else gets them through
//   it. A claiming handler that swallows stops the touch from reaching the
//   handlers after it; a handler that claims without swallowing lets the
//   began event travel on.
// - Several touches are tracked at once, by the host's id. A "began" for an id
//   that is still down first cancels the old touch.
// - Registering or withdrawing during a dispatch is safe: a withdrawn handler
//   gets nothing more from that moment (not even the end of touches it
//   holds); a handler added during a dispatch starts with the next event.
// - Handlers that are Ref objects are retained while they run, so a layer may
//   remove itself from the tree inside its own touch call-back.
// - Delegates are not retained otherwise: an owner withdraws before it dies
//   (Layer does so on exit and in its destructor).
#pragma once

#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/runtime/Touch.h"

namespace engine {

class Ref;
class TouchDelegate;

class TouchDispatcher {
  public:
    using TouchList = std::vector<std::pair<int, Vec2>>;  // (id, location in canvas points)

    TouchDispatcher();
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // A delegate registered twice keeps its first registration (logged).
    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    void setPriority(int priority, TouchDelegate* delegate);
    bool isRegistered(const TouchDelegate* delegate) const;
    std::size_t delegateCount() const;

    // When off, touches from the host are dropped (the active ones are kept).
    void setDispatchEvents(bool on) { dispatchEvents_ = on; }
    bool isDispatchingEvents() const { return dispatchEvents_; }

    // Fed by the host.
    void touchesBegan(const TouchList& touches);
    void touchesMoved(const TouchList& touches);
    void touchesEnded(const TouchList& touches);
    void touchesCancelled(const TouchList& touches);
    // Cancels every touch that is down (the application went to the background).
    void cancelAllTouches();

    std::size_t activeTouchCount() const { return touches_.size(); }
    Touch* getActiveTouch(int id) const;

  private:
    enum class Phase { Began, Moved, Ended, Cancelled };
    struct Handler {
        TouchDelegate* delegate = nullptr;
        Ref* ref = nullptr;  // the delegate as a Ref, when it is one
        int priority = 0;
        bool swallows = true;
        bool removed = false;
        bool listed = false;    // in handlers_ (not waiting in pendingAdds_)
        std::size_t order = 0;  // position in handlers_ while listed
        std::vector<RefPtr<Touch>> claimed;
    };

    void dispatch(Touch* touch, Phase phase);
    void dispatchToHolders(Touch* touch, Phase phase);
    void insertSorted(std::unique_ptr<Handler> handler);
    void renumber();
    void finishDispatch();
    // Ends or cancels the given touches: they leave the live set, then reach their holders.
    void liftTouches(const TouchList& touches, Phase phase);
    Handler* findLive(const TouchDelegate* delegate) const;
    void addClaim(Handler& handler, Touch* touch);
    void dropHolder(Handler& handler, const Touch* touch);

    // Handlers live on the heap so that holders_ and a dispatch in progress
    // may point at them; they are freed only between dispatches.
    std::vector<std::unique_ptr<Handler>> handlers_;  // in dispatch order
    std::vector<std::unique_ptr<Handler>> pendingAdds_;
    // For each claimed touch, the handlers that hold it (moves and ends go
    // to these only).
    std::unordered_map<const Touch*, std::vector<Handler*>> holders_;
    std::map<int, RefPtr<Touch>> touches_;  // touches that are down, by id
    int dispatching_ = 0;
    bool changed_ = false;  // removals or additions wait for finishDispatch()
    bool dispatchEvents_ = true;
};

}  // namespace engine
