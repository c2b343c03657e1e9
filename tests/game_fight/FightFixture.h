// Shared fixture of the hit-test suite: one hidden GL ES 2 window for the
// whole binary, a clean engine per test, the real creature, scenery and HUD
// sheets of the HD picture set, sampled nearest as the read-back reference reads them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReadBackHitTest.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Node.h"

namespace fighttest {

constexpr int kCanvasWidth = 960;  // points, the design canvas
constexpr int kCanvasHeight = 640;

class FightTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace fighttest
