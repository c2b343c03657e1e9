/*
 * Maintains a tree of nodes and works out what follows from each one's place in it: transform,
 * displayed colour and opacity, child order and running state. Transforms and child order are
 * marked stale and recomputed on the next read, while colour and opacity are pushed down the tree
 * at once. The lifecycle walks go over a retained snapshot and check parent_ again before each
 * call, because a hook may add, move or remove nodes. Actions and timers are handed to the
 * director's managers with the node as target; they start paused if the node is not running, and
 * onEnter resumes them.
 */
#include "engine/scene/Node.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"
#include "engine/runtime/Touch.h"

namespace engine {

namespace {

// Order of arrival shared by every node, bumped on each add and reorder, so
// that equal z-orders sort by who came (or moved) last.
std::uint64_t g_nextOrderOfArrival = 1;

Scheduler* scheduler() {
    return Director::getInstance()->getScheduler();
}

// Null only while the director swaps its action manager (resetForTests).
ActionManager* actionManager() {
    return Director::getInstance()->getActionManager();
}

// Scales one channel by another, with 255 as the neutral factor. Adding 127 rounds to the nearest
// value: 100 and 130 give 13127 / 255 = 51, where plain truncation would give 50.
std::uint8_t multiplyChannel(std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>((static_cast<unsigned>(a) * b + 127) / 255);
}

}  // namespace

Node* Node::create() {
    return createAutoreleased<Node>();
}

Node::Node() = default;

Node::~Node() {
    // A child may outlive this node if someone else retains it, so its weak parent pointer is
    // cleared before the reference goes. No exit or cleanup hooks run on this path.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    // Timers and actions must not outlive their target. The action manager
    // retains its targets, so it normally has nothing for us here; the check
    // keeps a teardown in progress from being re-entered.
    if (Director* d = Director::instanceIfCreated()) {
        if (Scheduler* s = d->getScheduler()) s->unscheduleAllForTarget(this);
        if (ActionManager* am = d->getActionManager())
            if (am->numberOfRunningActionsInTarget(this) > 0) am->removeAllActionsFromTarget(this);
    }
}

bool Node::init() {
    return true;
}

// --- transform ---

void Node::setPosition(Vec2 position) {
    position_ = position;
    markTransformDirty();
}

void Node::setAnchorPoint(Vec2 anchor) {
    anchorPoint_ = anchor;
    markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const {
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchorPointForPosition_ = ignore;
    markTransformDirty();
}

void Node::setContentSize(Size size) {
    contentSize_ = size;
    markTransformDirty();
}

void Node::setScale(float scale) {
    scaleX_ = scaleY_ = scale;
    markTransformDirty();
}

void Node::setScaleX(float sx) {
    scaleX_ = sx;
    markTransformDirty();
}

void Node::setScaleY(float sy) {
    scaleY_ = sy;
    markTransformDirty();
}

void Node::setRotation(float degreesClockwise) {
    rotation_ = degreesClockwise;
    markTransformDirty();
}

void Node::setVisible(bool visible) {
    visible_ = visible;
}

// The anchor is the pivot of rotation and scale. Normally the anchor sits at
// the position; nodes that ignore the anchor put their origin there instead.
AffineTransform Node::nodeToParentTransform() const {
    // Each setter that changes an input of this matrix must call markTransformDirty(), or the
    // stale copy is returned here.
    if (!transformDirty_) return cachedTransform_;
    Vec2 ap = getAnchorPointInPoints();
    // With size 100x50, anchor (0.5, 0.5) and position (10, 20), ap is (50, 25). Normally the
    // pivot is (10, 20) and the origin lands at (-40, -5); when the anchor is ignored the pivot is
    // (60, 45) and the origin lands at (10, 20).
    Vec2 pivot = ignoreAnchorPointForPosition_ ? position_ + ap : position_;
    AffineTransform t = AffineTransform::translation(pivot.x, pivot.y);
    if (rotation_ != 0.f) t = t.concat(AffineTransform::rotation(-degreesToRadians(rotation_)));
    if (scaleX_ != 1.f || scaleY_ != 1.f) t = t.concat(AffineTransform::scale(scaleX_, scaleY_));
    // The transform concatenated last acts on a point first: the anchor moves to the origin, then
    // scale, rotation and the move to the pivot follow. Another order would scale and turn the
    // node around a different point.
    t = t.concat(AffineTransform::translation(-ap.x, -ap.y));
    cachedTransform_ = t;
    transformDirty_ = false;
    return t;
}

AffineTransform Node::parentToNodeTransform() const {
    return nodeToParentTransform().inverse();
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Parents are concatenated on the left, so the node's own transform applies first. The world
    // result is not cached, which lets a moved ancestor take effect without telling its
    // descendants.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::worldToNodeTransform() const {
    return nodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(Vec2 worldPoint) const {
    // The anchor itself maps to (0, 0), whereas convertToNodeSpace measures from the bottom-left
    // corner of the content.
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2();
}

Rect Node::getBoundingBox() const {
    // Covers this node's own content size; children that reach beyond it do not widen the box.
    return nodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// --- colour and opacity ---

void Node::setOpacity(std::uint8_t opacity) {
    opacity_ = opacity;
    // A parent that does not cascade counts as 255, which leaves the own value unchanged. Under a
    // cascading parent displayed at 128, an own opacity of 128 is displayed as 64.
    updateDisplayedOpacity(parent_ && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : 255);
}

void Node::setColor(Color3B color) {
    color_ = color;
    updateDisplayedColor(parent_ && parent_->cascadeColor_ ? parent_->displayedColor_ : Color3B::white());
}

void Node::updateDisplayedOpacity(std::uint8_t parentOpacity) {
    displayedOpacity_ = multiplyChannel(opacity_, parentOpacity);
    // The push stops at a node that does not cascade, since its children do not depend on its
    // displayed value.
    if (!cascadeOpacity_) return;
    for (Node* child : children_) child->updateDisplayedOpacity(displayedOpacity_);
}

void Node::updateDisplayedColor(Color3B parentColor) {
    displayedColor_ =
        Color3B(multiplyChannel(color_.r, parentColor.r), multiplyChannel(color_.g, parentColor.g),
                multiplyChannel(color_.b, parentColor.b));
    if (!cascadeColor_) return;
    for (Node* child : children_) child->updateDisplayedColor(displayedColor_);
}

void Node::setCascadeOpacityEnabled(bool on) {
    if (cascadeOpacity_ == on) return;
    cascadeOpacity_ = on;
    // Switching off must also reach the children: passing 255 removes this node's share from their
    // displayed values, which would otherwise stay dimmed.
    for (Node* child : children_) child->updateDisplayedOpacity(on ? displayedOpacity_ : 255);
}

void Node::setCascadeColorEnabled(bool on) {
    if (cascadeColor_ == on) return;
    cascadeColor_ = on;
    for (Node* child : children_) child->updateDisplayedColor(on ? displayedColor_ : Color3B::white());
}

// --- tree ---

void Node::childrenChanged() {
    // Sorting waits for the next ordered read, so a run of adds costs one sort.
    childrenSorted_ = false;
}

void Node::sortChildrenIfNeeded() const {
    if (childrenSorted_) return;
    // Arrival numbers are unique among siblings, so the order is total and the unstable std::sort
    // still gives a repeatable result. Children with (z, arrival) of (0, 5), (0, 8) and (-1, 9)
    // come out as 9, 5, 8.
    std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenSorted_ = true;
}

const std::vector<Node*>& Node::getChildren() const {
    // The caller gets the live vector, not a copy, so adding or removing children while iterating
    // over it invalidates the iteration. Loops that run game code should take childrenSnapshot()
    // instead.
    sortChildrenIfNeeded();
    return children_;
}

std::vector<RefPtr<Node>> Node::childrenSnapshot() const {
    sortChildrenIfNeeded();
    return std::vector<RefPtr<Node>>(children_.begin(), children_.end());
}

void Node::addChild(Node* child) {
    // The shorter overloads reuse the z-order and tag the child already carries. A null child is
    // passed along so that the full overload reports it.
    addChild(child, child ? child->localZOrder_ : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    addChild(child, localZOrder, child ? child->tag_ : kInvalidTag);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) {
        logWarning("Node", "addChild: null child ignored");
        return;
    }
    if (child == this) {
        logWarning("Node", "addChild: a node cannot be its own child");
        return;
    }
    // There is no automatic move between parents: the child has to be removed from the old one
    // first.
    if (child->parent_) {
        logWarning("Node", "addChild: node %u already has a parent; ignored", child->objectId());
        return;
    }
    // A node without a parent can still be the root above this one. Accepting it would close a
    // loop, in which upward walks such as nodeToWorldTransform() never end and the nodes retain
    // each other.
    for (const Node* p = this; p; p = p->parent_) {
        if (p == child) {
            logWarning("Node", "addChild: node %u is an ancestor; ignored", child->objectId());
            return;
        }
    }
    child->retain();
    children_.push_back(child);
    childrenChanged();
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = g_nextOrderOfArrival++;
    child->tag_ = tag;
    // Parent, z-order, tag and displayed values are in place before onEnter runs, so the child's
    // hook sees a complete node and may even remove itself.
    child->setParent(this);
    child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::white());
    if (running_) {
        child->onEnter();
        // onEnter may have sent the child away again.
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
    }
}

// Takes a child out of this node: exit (when running), cleanup on request,
// then the parent's reference goes.
void Node::detachChild(Node* child, bool cleanup) {
    // The list's reference may be the last one, and a hook may drop it; this one keeps the child
    // valid to the end of the function.
    RefPtr<Node> keep(child);
    // The child may still run although this node has just stopped (a sibling
    // removed from inside the exit walk): it exits all the same.
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup, the timers and actions that onExit paused stay with the node and resume
    // when it enters a running scene again.
    if (cleanup) child->cleanup();
    // The exit hooks may already have moved the child elsewhere.
    auto it = std::find(children_.begin(), children_.end(), child);
    // A hook that removed the child has already been through this function, list reference
    // included; releasing again would unbalance the count. The search comes after the hooks
    // because they may have changed the vector.
    if (it == children_.end()) return;
    // Erasing keeps the remaining children in order, so the sorted flag can stay as it is.
    children_.erase(it);
    child->setParent(nullptr);
    // Away from a parent, the neutral factors bring the displayed values back to the node's own.
    child->updateDisplayedOpacity(255);
    child->updateDisplayedColor(Color3B::white());
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    if (std::find(children_.begin(), children_.end(), child) == children_.end()) return;
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    Node* child = getChildByTag(tag);
    if (!child) {
        logDebug("Node", "removeChildByTag: no child with tag %d", tag);
        return;
    }
    removeChild(child, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // The snapshot is taken once, so a child that a hook adds to this node during the walk stays.
    for (const RefPtr<Node>& child : childrenSnapshot())
        if (child->parent_ == this) removeChild(child.get(), cleanup);
}

void Node::removeFromParent(bool cleanup) {
    // This may destroy the node if the parent held the last reference, so a caller without its own
    // reference must not use the node afterwards.
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this || child->localZOrder_ == localZOrder) return;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = g_nextOrderOfArrival++;
    childrenChanged();
}

void Node::setLocalZOrder(int z) {
    // Without a parent there is nothing to reorder; the stored value is used when the node is
    // added without an explicit z-order.
    if (parent_)
        parent_->reorderChild(this, z);
    else
        localZOrder_ = z;
}

Node* Node::getChildByTag(int tag) const {
    // Untagged nodes carry kInvalidTag, so looking it up would match an arbitrary one of them. If
    // several children share a tag, the lowest in z-order and arrival wins.
    if (tag == kInvalidTag) return nullptr;
    sortChildrenIfNeeded();
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

// --- lifecycle ---

void Node::onEnter() {
    // Set before the walk so that a child added to this node by a hook enters at once through
    // addChild.
    running_ = true;
    // The running check prevents a second onEnter: if one child's hook removes and re-adds a later
    // sibling, addChild has already entered that sibling by the time the walk reaches it.
    for (const RefPtr<Node>& child : childrenSnapshot())
        if (child->parent_ == this && !child->running_) child->onEnter();
    // A child's onEnter may have taken this node out of the scene again.
    if (running_) resumeSchedulerAndActions();
}

void Node::onEnterTransitionDidFinish() {
    for (const RefPtr<Node>& child : childrenSnapshot())
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    for (const RefPtr<Node>& child : childrenSnapshot())
        if (child->parent_ == this) child->onExitTransitionDidStart();
}

void Node::onExit() {
    pauseSchedulerAndActions();
    // Cleared before the children exit, so a child that a hook adds here now is not entered, and
    // an action or timer started on this node begins paused.
    running_ = false;
    // A child that a sibling's hook detached and added back has already exited through
    // detachChild, and the running check spares it a second onExit.
    for (const RefPtr<Node>& child : childrenSnapshot())
        if (child->parent_ == this && child->running_) child->onExit();
}

void Node::cleanup() {
    // Does not depend on the running state, so a node outside the scene can be cleaned up as well.
    // Its own actions and timers go first, then those of its children.
    stopAllActions();
    unscheduleAllCallbacks();
    for (const RefPtr<Node>& child : childrenSnapshot())
        if (child->parent_ == this) child->cleanup();
}

// --- actions ---

Action* Node::runAction(Action* action) {
    if (!action) {
        logWarning("Node", "runAction: null action ignored");
        return nullptr;
    }
    // An action given to a node outside the running scene is added paused, so it does not advance
    // until onEnter resumes the target.
    if (ActionManager* am = actionManager()) am->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    if (ActionManager* am = actionManager()) am->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    ActionManager* am = actionManager();
    if (action && am) am->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    if (ActionManager* am = actionManager()) am->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    ActionManager* am = actionManager();
    return am ? am->getActionByTag(tag, this) : nullptr;
}

std::size_t Node::getNumberOfRunningActions() const {
    ActionManager* am = actionManager();
    return am ? am->numberOfRunningActionsInTarget(this) : 0;
}

void Node::pauseSchedulerAndActions() {
    scheduler()->pauseTarget(this);
    if (ActionManager* am = actionManager()) am->pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    scheduler()->resumeTarget(this);
    if (ActionManager* am = actionManager()) am->resumeTarget(this);
}

// --- timers ---

void Node::scheduleUpdate() {
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority) {
    // The callback holds a plain pointer and does not keep the node alive; the destructor's
    // unscheduleAllForTarget call is what stops it from outliving the node.
    scheduler()->scheduleUpdate(this, priority, !running_, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
    scheduler()->unscheduleUpdate(this);
}

void Node::update(float dt) {}

void Node::schedule(std::function<void(float)> fn, const std::string& key, float interval, int repeat,
                    float delay) {
    // The timer is identified by key and target together, so different nodes can use the same key.
    scheduler()->schedule(std::move(fn), this, key, interval, repeat, delay, !running_);
}

void Node::scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key) {
    scheduler()->scheduleOnce(std::move(fn), this, key, delay, !running_);
}

void Node::unschedule(const std::string& key) {
    scheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return scheduler()->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    Scheduler* s = scheduler();
    // Read before the timers go, since dropping them may also drop the target's paused state. In
    // detachChild, for example, onExit pauses the node and cleanup follows; a timer scheduled
    // after that must still wait for the next onEnter.
    bool wasPaused = s->isTargetPaused(this);
    s->unscheduleAllForTarget(this);
    // Keep a pause in force for timers scheduled later.
    if (wasPaused) s->pauseTarget(this);
}

}  // namespace engine
