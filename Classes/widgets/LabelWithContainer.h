// LabelWithContainer: a caption drawn on a background picture and kept inside
// the picture's width between two margins (the head-up display's information
// label, the Armory lists). The picture is the node's only child and the
// caption a child of the picture, so the pair moves, shows and hides as one.
//
// Created with new (not auto-released), like a plain object: the creator owns
// the first reference.
#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class LabelWithContainer : public engine::Node {
  public:
    LabelWithContainer(engine::Label* label, engine::Sprite* container, float leftMargin, float rightMargin);
    LabelWithContainer(engine::Label* label, engine::Sprite* container, float leftMargin, float rightMargin,
                       float yOffset);
    ~LabelWithContainer() override;

    // New words, squeezed again when they do not fit; the caption stays put.
    void setText(const std::string& text);
    // The picture's anchor: where the node's position lands on the picture.
    void setAnchorPoint(engine::Vec2 point) override;
    // The picture's rectangle in the parent's space (the node itself has no size).
    engine::Rect boundingBox() const;
    // Adds a node on the picture, at depth z.
    void addChildToContainer(engine::Node* node, int z);

    engine::Label* getLabel() const { return label_; }
    engine::Sprite* getContainer() const { return container_; }

  private:
    engine::Label* label_ = nullptr;       // child of the container
    engine::Sprite* container_ = nullptr;  // the only child
    float leftMargin_ = 0;
    float rightMargin_ = 0;
};
