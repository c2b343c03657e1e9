// Scene: the root of a screen's node tree, the unit the Director runs,
// replaces, pushes and pops. It covers the design canvas: its content size is
// the canvas size and its origin (not its anchor) sits at its position.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
  public:
    static Scene* create();
    bool init() override;
};

}  // namespace engine
