// ActionsFixture: a clean director with one running scene, nodes that record
// what actions do to them, and the virtual clock (1/60 s frames).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/actions/AnimationTarget.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Create.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace actionstest {

constexpr float kFrame = 1.f / 60.f;

// Stands in for a sprite frame.
class FakeFrame : public engine::Ref {
  public:
    explicit FakeFrame(int id) : id(id) {}
    static FakeFrame* create(int id) {
        auto* f = new FakeFrame(id);
        f->autorelease();
        return f;
    }
    const int id;
};

// Any Ref whose end can be observed.
class Watched : public engine::Ref {
  public:
    explicit Watched(bool* gone) : gone_(gone) {}
    static Watched* create(bool* gone) {
        auto* w = new Watched(gone);
        w->autorelease();
        return w;
    }
    ~Watched() override { *gone_ = true; }

  private:
    bool* gone_;
};

// A node that reports its destruction and records the frames shown on it.
class Probe : public engine::Node, public engine::AnimationTarget {
  public:
    static Probe* create() { return engine::createAutoreleased<Probe>(); }
    ~Probe() override {
        if (destroyed) *destroyed = true;
    }
    void setAnimationFrame(engine::Ref* frame) override {
        shown.push_back(frame ? static_cast<FakeFrame*>(frame)->id : -1);
        shownAtFrame.push_back(engine::Director::getInstance()->getTotalFrames());
    }
    engine::Ref* getAnimationFrame() const override { return nullptr; }
    bool* destroyed = nullptr;
    std::vector<int> shown;
    std::vector<std::uint64_t> shownAtFrame;
};

class ActionsFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Director::resetForTests();
        scene_ = engine::Scene::create();
        director()->runWithScene(scene_);
        frames(1);  // the scene enters; nodes added from now on are running
    }
    void TearDown() override { engine::Director::resetForTests(); }

    engine::Director* director() { return engine::Director::getInstance(); }
    engine::ActionManager* manager() { return director()->getActionManager(); }
    engine::Scene* scene() { return scene_; }

    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) director()->stepFrame(dt);
    }
    // A probe in the running scene (so its actions tick).
    Probe* probe() {
        Probe* p = Probe::create();
        scene_->addChild(p);
        return p;
    }

  private:
    engine::Scene* scene_ = nullptr;
};

}  // namespace actionstest
