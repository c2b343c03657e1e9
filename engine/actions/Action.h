// Action: the base of everything that changes a node over time (moves,
// fades, animations, sequences, call-backs). An action is started on a target
// by the ActionManager, advanced once per frame with step(dt), and stopped
// when it is done or removed.
//
// Contracts:
// - startWithTarget(target) binds the action and records the target's start
//   state; stop() unbinds it (getTarget() becomes null). A stopped action may
//   be started again, on the same or another node.
// - step(dt) advances by dt seconds; update(t) applies progress t in [0, 1]
//   (eases may briefly pass values outside that range).
// - clone() gives a fresh, auto-released copy with the same settings that is
//   not bound to any node; reverse() gives the auto-released opposite action,
//   or null (with a log line) for actions that have none.
// - Running the same action object on two nodes at once is refused.
#pragma once

#include <cstdint>

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
  public:
    static constexpr int kInvalidTag = -1;

    ~Action() override;

    virtual Action* clone() const = 0;
    virtual Action* reverse() const;

    virtual bool isDone() const;
    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual void step(float dt);
    virtual void update(float t);

    Node* getTarget() const { return target_; }
    void setTarget(Node* target) { target_ = target; }
    // The node the action was started on; kept after stop() for bookkeeping.
    Node* getOriginalTarget() const { return originalTarget_; }
    void setOriginalTarget(Node* target) { originalTarget_ = target; }

    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

  protected:
    Action() = default;

    // Bumped on every start and stop. Composite actions compare it after
    // running a part: a call-back inside the part may have stopped (or even
    // restarted) the whole action, and then the composite must not go on.
    std::uint32_t runEpoch() const { return runEpoch_; }

    Node* target_ = nullptr;          // weak: the ActionManager retains running targets
    Node* originalTarget_ = nullptr;  // weak
    int tag_ = kInvalidTag;

  private:
    std::uint32_t runEpoch_ = 0;
};

}  // namespace engine
