// CoreFixture: every core test starts and ends with a clean director (no
// scenes, timers, actions, delegates or observers) and helpers to run one
// scene on the virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"

namespace coretest {

constexpr float kFrame = 1.f / 60.f;

class CoreFixture : public ::testing::Test {
  protected:
    void SetUp() override { engine::Director::resetForTests(); }
    void TearDown() override { engine::Director::resetForTests(); }

    engine::Director* director() { return engine::Director::getInstance(); }

    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) director()->stepFrame(dt);
    }

    // Lifecycle journal for probe nodes; a member, so that it outlives the
    // nodes torn down in TearDown.
    std::vector<std::string> journal;

    // A running scene after one frame.
    engine::Scene* runScene() {
        engine::Scene* scene = engine::Scene::create();
        director()->runWithScene(scene);
        frames(1);
        return scene;
    }
};

}  // namespace coretest
