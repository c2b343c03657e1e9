// LabelWithContainer: a caption on a background picture (see LabelWithContainer.h).
#include "widgets/LabelWithContainer.h"

#include "engine/base/Log.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "widgets/CaptionFitter.h"

using engine::Label;
using engine::Sprite;

// Builds a node that hangs a caption on a picture and limits the caption to the picture's width.
// The constructor settles the picture first, since the caption's parent, scale and position all
// depend on it, and CaptionFitter does the measuring. Later text changes reuse the stored margins.
// The other methods use container_ unchecked, relying on the constructor to fill it, whereas
// label_ may stay null.
LabelWithContainer::LabelWithContainer(Label* label, Sprite* container, float leftMargin, float rightMargin)
    : LabelWithContainer(label, container, leftMargin, rightMargin, 0.f) {}

LabelWithContainer::LabelWithContainer(Label* label, Sprite* container, float leftMargin, float rightMargin,
                                       float yOffset)
    : label_(label), container_(container), leftMargin_(leftMargin), rightMargin_(rightMargin) {
    if (!container_) {
        engine::logWarning("LabelWithContainer", "no background picture: an empty one takes its place");
        container_ = Sprite::create();
    }
    addChild(container_);
    if (!label_) return;
    if (label_->getParent()) label_->removeFromParent(false);
    container_->addChild(label_);
    label_->setAlignment(engine::TextAlignment::Center);
    // For a picture 200 wide with margins 20 and 30 the room is 150: a caption 300 wide gets scale
    // 0.5 and is placed at x = 20 + 75 = 95.
    const engine::Size size = container_->getContentSize();
    CaptionFitter::fit(label_, size.width, leftMargin_, rightMargin_);
    CaptionFitter::place(label_, size.width, size.height, leftMargin_, rightMargin_, yOffset);
}

LabelWithContainer::~LabelWithContainer() = default;

void LabelWithContainer::setText(const std::string& text) {
    if (!label_) return;
    label_->setScaleX(1.f);
    label_->setString(text);
    CaptionFitter::fit(label_, container_->getContentSize().width, leftMargin_, rightMargin_);
}

void LabelWithContainer::setAnchorPoint(engine::Vec2 point) {
    container_->setAnchorPoint(point);
}

engine::Rect LabelWithContainer::boundingBox() const {
    // The picture's box is in this node's space, so one transform brings it to the parent's.
    return nodeToParentTransform().apply(container_->getBoundingBox());
}

void LabelWithContainer::addChildToContainer(engine::Node* node, int z) {
    if (node) container_->addChild(node, z);
}
