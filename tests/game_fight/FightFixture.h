// Shared fixture of the hit-test suite: one hidden GL ES 2 window for the
// whole binary, a clean engine per test, the real creature, scenery and HUD
// sheets of a picture set, and the read-back reference the CPU test answers to.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Node.h"
#include "fight/ShotHitTest.h"

namespace fighttest {

constexpr int kCanvasWidth = 960;  // points, the design canvas
constexpr int kCanvasHeight = 640;

// The two-colour read-back test, drawn by the engine's renderer into an
// off-screen target the size of the canvas: the picture alone (with its
// visible descendants) writes only alpha, then the shot area only green; a
// pixel of the overlap rectangle with both set is a hit. Sheets are sampled
// nearest (the fixture sets it), so a pixel shows the texel under its centre.
class ReadBackHitTest {
  public:
    explicit ReadBackHitTest(engine::Node* board);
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

class FightTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Frame names of a loaded sheet, sorted.
    static std::vector<std::string> framesOf(const std::string& plist);
    // A sprite of a frame, anchored and placed, added to parent at z = trunc(-y).
    static engine::Sprite* place(engine::Node* parent, const std::string& frame, engine::Vec2 position,
                                 engine::Vec2 anchor = engine::Vec2(0, 0));
};

}  // namespace fighttest
