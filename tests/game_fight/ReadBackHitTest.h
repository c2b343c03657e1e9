// ReadBackHitTest: the shot hit test done the way the board's text describes
// it, with the GPU: the reference the CPU test (ShotHitTest) must agree with,
// shared by the hit-test suite and the hit-test benchmark.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Node.h"
#include "fight/ShotHitTest.h"

namespace fighttest {

// The two-colour read-back test, drawn by the engine's renderer into an
// off-screen target the size of the canvas: the picture alone (with its
// visible descendants) writes only alpha, then the shot area only green; a
// pixel of the overlap rectangle with both set is a hit. The callers sample
// the sheets nearest (setAliasTexParameters), so a pixel shows the texel
// under its centre, as the CPU test reads it.
class ReadBackHitTest {
  public:
    // board: the common parent of the sprites; canvas: its size in points.
    ReadBackHitTest(engine::Node* board, engine::Size canvasPoints);
    bool isCollisionBetweenSprites(engine::Sprite* a, engine::Sprite* b);
    // The board's choice of targets, written as the shot is described: the
    // front-most overlapping body (drawing order), unless an item drawn in
    // front of it overlaps the shot; every overlapping body for a spread.
    ShotResult resolve(engine::Sprite* shot, const std::vector<engine::Sprite*>& bodies,
                       const std::vector<engine::Sprite*>& items, ShotMode mode);

  private:
    engine::Node* board_;
    engine::RefPtr<engine::RenderTexture> canvas_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace fighttest
