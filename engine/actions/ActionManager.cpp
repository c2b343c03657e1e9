#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

struct ActionManager::TargetEntry {
    RefPtr<Node> target;
    // Null slots are actions removed during update(); compact() drops them.
    std::vector<RefPtr<Action>> actions;
    std::size_t live = 0;
    std::size_t slot = 0;  // position in entries_
    bool paused = false;
};

namespace {

// Hands the last reference of a target to the autorelease pool instead of
// dropping it here: the caller may be a method of that very node
// (stopAllActions from inside the node), which must not see it deleted.
void releaseLater(RefPtr<Node>& target) {
    if (!target) return;
    target->retain();
    target->autorelease();
    target = nullptr;
}

}  // namespace

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    // Drop everything without stopping: the process (or the test) is tearing
    // down. The index is cleared first so that destructors run by the
    // releases below find nothing here.
    std::vector<std::unique_ptr<TargetEntry>> entries;
    entries.swap(entries_);
    index_.clear();
}

ActionManager::TargetEntry* ActionManager::find(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        logWarning("Actions", "addAction ignored: %s is null", action ? "target" : "action");
        return;
    }
    if (action->getTarget()) {
        logWarning("Actions", "addAction ignored: the action is already running on a node");
        return;
    }
    TargetEntry* entry = find(target);
    if (!entry) {
        entries_.push_back(std::make_unique<TargetEntry>());
        entry = entries_.back().get();
        entry->slot = entries_.size() - 1;
        entry->target = target;
        entry->paused = paused;
        index_[target] = entry;
    } else if (entry->live == 0) {
        entry->paused = paused;  // emptied during this update: a fresh start
    }
    entry->actions.emplace_back(action);
    ++entry->live;
    action->startWithTarget(target);
}

void ActionManager::removeAllActions() {
    std::vector<Node*> targets;
    for (const auto& entry : entries_)
        if (entry) targets.push_back(entry->target.get());
    for (Node* target : targets) removeAllActionsFromTarget(target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    TargetEntry* entry = find(target);
    if (!entry) return;
    std::vector<RefPtr<Action>> removed;
    for (auto& slot : entry->actions) {
        if (slot) removed.push_back(std::move(slot));
        slot = nullptr;
    }
    entry->live = 0;
    if (!updating_) entry->actions.clear();
    for (auto& action : removed) action->stop();
    removeEntryIfEmpty(entry);
    // `removed` releases the actions here, once the bookkeeping is consistent.
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    TargetEntry* entry = find(action->getTarget());
    if (!entry) return;
    auto it = std::find_if(entry->actions.begin(), entry->actions.end(),
                           [action](const RefPtr<Action>& slot) { return slot.get() == action; });
    if (it == entry->actions.end()) return;
    RefPtr<Action> keep = std::move(*it);
    if (updating_) {
        *it = nullptr;
    } else {
        entry->actions.erase(it);
    }
    --entry->live;
    keep->stop();
    removeEntryIfEmpty(entry);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (tag == Action::kInvalidTag) {
        logWarning("Actions", "removeActionByTag: invalid tag");
        return;
    }
    if (Action* action = getActionByTag(tag, target)) removeAction(action);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (tag == Action::kInvalidTag) {
        logWarning("Actions", "getActionByTag: invalid tag");
        return nullptr;
    }
    const TargetEntry* entry = find(target);
    if (!entry) return nullptr;
    for (const auto& slot : entry->actions) {
        if (slot && slot->getTag() == tag) return slot.get();
    }
    return nullptr;
}

std::size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    const TargetEntry* entry = find(target);
    return entry ? entry->live : 0;
}

void ActionManager::pauseTarget(Node* target) {
    if (TargetEntry* entry = find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (TargetEntry* entry = find(target)) entry->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const TargetEntry* entry = find(target);
    return entry && entry->paused;
}

void ActionManager::update(float dt) {
    if (updating_) {
        logWarning("Actions", "update called from inside an action; ignored");
        return;
    }
    updating_ = true;
    // Targets and actions added while stepping are left for the next update;
    // the lists only grow here (removals leave null slots), so indices hold.
    const std::size_t targetCount = entries_.size();
    for (std::size_t i = 0; i < targetCount; ++i) {
        TargetEntry* entry = entries_[i].get();
        if (!entry) continue;
        const std::size_t actionCount = entry->actions.size();
        for (std::size_t j = 0; j < actionCount && !entry->paused; ++j) {
            RefPtr<Action> action = entry->actions[j];  // alive through its own step
            if (!action) continue;
            action->step(dt);
            if (entry->actions[j].get() == action.get() && action->isDone()) {
                entry->actions[j] = nullptr;
                --entry->live;
                action->stop();
            }
        }
    }
    updating_ = false;
    compact();
}

void ActionManager::removeEntryIfEmpty(TargetEntry* entry) {
    if (updating_ || entry->live > 0) return;
    std::unique_ptr<TargetEntry> gone = std::move(entries_[entry->slot]);
    ++vacant_;
    index_.erase(gone->target.get());
    releaseLater(gone->target);
    // Closing the gaps once they are half of the list keeps removal O(1)
    // amortised; update() closes them anyway.
    constexpr std::size_t kMinVacant = 32;
    if (vacant_ >= kMinVacant && vacant_ * 2 >= entries_.size()) compact();
}

void ActionManager::compact() {
    std::vector<std::unique_ptr<TargetEntry>> gone;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        auto& entry = entries_[i];
        if (!entry) continue;
        auto& actions = entry->actions;
        actions.erase(
            std::remove_if(actions.begin(), actions.end(), [](const RefPtr<Action>& a) { return !a; }),
            actions.end());
        if (entry->live == 0) {
            index_.erase(entry->target.get());
            gone.push_back(std::move(entry));
        } else {
            entry->slot = kept;
            if (kept != i) entries_[kept] = std::move(entry);
            ++kept;
        }
    }
    entries_.resize(kept);
    vacant_ = 0;
    for (auto& entry : gone) releaseLater(entry->target);
}

}  // namespace engine
