// ActionManager: runs the actions of every node, once per frame.
//
// Contracts:
// - Each target has its own ordered list of actions; targets and their
//   actions are stepped in the order they were first added.
// - A target is retained while it has at least one action, and each action is
//   retained while it runs; a finished action is stopped and released right
//   after the step in which it finished, and the target is released with its
//   last action.
// - addAction starts the action at once (startWithTarget); it is first
//   stepped by the next update(). `paused` applies when the target has no
//   running actions yet; otherwise the target keeps its current pause state.
// - Every call here is safe from inside an action's step (a call-back may
//   stop its own action, other actions, all actions of any node, or remove
//   its node from the tree with cleanup). Actions added during update() start
//   stepping at the next update().
// - Removing a running action calls its stop().
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
  public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target, bool paused);

    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);  // the first action with the tag

    Action* getActionByTag(int tag, const Node* target) const;  // the first, or null
    std::size_t numberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

  private:
    struct TargetEntry;

    TargetEntry* find(const Node* target) const;
    void removeEntryIfEmpty(TargetEntry* entry);
    void compact();

    // In order of arrival. A target that loses its last action outside
    // update() leaves a null slot; compact() closes the gaps in order.
    std::vector<std::unique_ptr<TargetEntry>> entries_;
    std::unordered_map<const Node*, TargetEntry*> index_;
    std::size_t vacant_ = 0;  // null slots in entries_
    bool updating_ = false;
};

}  // namespace engine
