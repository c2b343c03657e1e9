// Node: the element of the scene graph. Holds the transform (position,
// anchor, content size, scale, rotation), visibility, colour and opacity
// (with optional cascading to children), tag and z-order, its children, and
// gives access to the actions and timers that run on it.
//
// Contracts:
// - A node retains its children; removeChild(child, cleanup=true) also stops
//   the child's actions and timers (recursively).
// - Children are ordered by local z-order, then by order of arrival: equal z
//   keeps insertion order (stable). Moving a child to another z (reorderChild,
//   setLocalZOrder) makes it the newest among its new equals; setting the z
//   it already has changes nothing, so per-frame depth updates never shuffle
//   equal siblings.
// - Removing children (also siblings, also from inside onEnter/onExit or a
//   call-back) while the tree walks them is safe: the walk goes over a
//   retained snapshot and skips children that left meanwhile.
// - Rotation is in degrees, clockwise. Positions are in the parent's space.
// - onEnter/onExit run when the node joins/leaves a running scene; actions and
//   timers of a node only tick while it is running. onEnter marks the node
//   running before its children enter; onExit pauses the node's actions and
//   timers and marks it stopped before its children exit.
// - A node with running actions is kept alive by the action manager; the
//   destructor still drops whatever timers and actions name the node.
// - Nothing here needs a GL context; drawing happens in draw(), called by the
//   renderer with the node's world transform.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Action;
class Renderer;
class Touch;

class Node : public Ref {
  public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    Node();
    ~Node() override;
    virtual bool init();

    // --- transform ---
    virtual void setPosition(Vec2 position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    Vec2 getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    virtual void setAnchorPoint(Vec2 anchor);  // relative: (0,0) bottom-left .. (1,1) top-right
    Vec2 getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const;
    // Scenes and layers place their origin, not their anchor, at their position.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }

    virtual void setContentSize(Size size);
    Size getContentSize() const { return contentSize_; }

    virtual void setScale(float scale);  // both axes
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    float getScale() const { return scaleX_; }  // meaningful when both axes agree
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    virtual void setRotation(float degreesClockwise);
    float getRotation() const { return rotation_; }

    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }

    // --- colour and opacity ---
    // The displayed value is this node's own value combined with its parent's
    // displayed value when the parent cascades.
    virtual void setOpacity(std::uint8_t opacity);
    std::uint8_t getOpacity() const { return opacity_; }
    std::uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    virtual void setColor(Color3B color);
    Color3B getColor() const { return color_; }
    Color3B getDisplayedColor() const { return displayedColor_; }
    void setCascadeOpacityEnabled(bool on);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool on);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    // Recomputes displayed values from the parent's (called by the tree).
    virtual void updateDisplayedOpacity(std::uint8_t parentOpacity);
    virtual void updateDisplayedColor(Color3B parentColor);

    // --- tag, z-order, tree ---
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    int getLocalZOrder() const { return localZOrder_; }
    void setLocalZOrder(int z);  // reorders within the parent
    std::uint64_t getOrderOfArrival() const { return orderOfArrival_; }

    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    virtual void reorderChild(Node* child, int localZOrder);
    Node* getChildByTag(int tag) const;             // first child with the tag, or null
    const std::vector<Node*>& getChildren() const;  // sorted by (z, order of arrival)
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }

    // An object the game hangs on the node (retained).
    void setUserObject(Ref* object) { userObject_ = object; }
    Ref* getUserObject() const { return userObject_.get(); }

    // --- transforms ---
    AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    Vec2 convertToNodeSpaceAR(Vec2 worldPoint) const;  // relative to the anchor point
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Rect getBoundingBox() const;  // content rect in the parent's space

    // --- lifecycle ---
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    virtual void cleanup();  // stops actions and timers, recursively
    bool isRunning() const { return running_; }

    // --- actions (through the Director's action manager) ---
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;
    void pauseSchedulerAndActions();  // pauses this node's actions and timers
    void resumeSchedulerAndActions();

    // --- timers (through the Director's scheduler) ---
    void scheduleUpdate();                          // update(dt) every frame
    void scheduleUpdateWithPriority(int priority);  // lower priorities update first
    void unscheduleUpdate();
    virtual void update(float dt);
    // fn(dt) every interval seconds (0: every frame), repeat+1 times in all
    // (repeat < 0: forever), first call after delay + interval. Leftover time
    // is kept (no drift); a frame longer than the interval fires every call
    // that is due. The same key again replaces the timer.
    void schedule(std::function<void(float)> fn, const std::string& key, float interval = 0.f,
                  int repeat = -1, float delay = 0.f);
    void scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();  // timers and update

    // --- drawing ---
    // Draws this node only (not its children); world is nodeToWorldTransform().
    virtual void draw(Renderer& renderer, const AffineTransform& world) {}

  protected:
    void childrenChanged();
    void setParent(Node* parent) { parent_ = parent; }
    void markTransformDirty() { transformDirty_ = true; }
    void sortChildrenIfNeeded() const;
    // The children as a retained snapshot, for walks that run game code.
    std::vector<RefPtr<Node>> childrenSnapshot() const;
    void detachChild(Node* child, bool cleanup);

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1.f, scaleY_ = 1.f;
    float rotation_ = 0.f;
    bool visible_ = true;
    bool ignoreAnchorPointForPosition_ = false;
    std::uint8_t opacity_ = 255, displayedOpacity_ = 255;
    Color3B color_, displayedColor_;
    bool cascadeOpacity_ = false, cascadeColor_ = false;
    int tag_ = kInvalidTag;
    std::string name_;
    int localZOrder_ = 0;
    std::uint64_t orderOfArrival_ = 0;
    mutable std::vector<Node*> children_;  // retained
    mutable bool childrenSorted_ = true;
    Node* parent_ = nullptr;  // weak
    RefPtr<Ref> userObject_;
    bool running_ = false;
    mutable bool transformDirty_ = true;
    mutable AffineTransform cachedTransform_;
};

}  // namespace engine
