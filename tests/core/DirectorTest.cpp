/*
 * Drives the director frame by frame on the virtual clock and checks how scenes are swapped,
 * stacked, paused and ended. The scene requests made between frames stay pending until frames()
 * runs, so the tests look at the state both before and after that call. Probe scenes append their
 * enter, exit and cleanup to the fixture's journal, which lets a test compare the exact order of a
 * transition.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreFixture.h"
#include "engine/actions/MoveBy.h"
#include "engine/base/Create.h"
#include "engine/runtime/Scheduler.h"
#include "engine/runtime/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

using namespace engine;
using coretest::CoreFixture;

namespace {

// A scene that writes its lifecycle into a shared journal and counts updates.
class JournalScene : public Scene {
  public:
    static JournalScene* create(std::string name, std::vector<std::string>* journal) {
        JournalScene* s = createAutoreleased<JournalScene>();
        s->name = std::move(name);
        // Borrowed, not owned. The lifecycle overrides dereference it without a check, so it must
        // be set before the scene is handed to the director.
        s->journal = journal;
        s->scheduleUpdate();
        return s;
    }
    // The base class runs first in all three overrides, so an entry means that step has already
    // finished for the scene.
    void onEnter() override {
        Scene::onEnter();
        journal->push_back("enter " + name);
    }
    void onExit() override {
        Scene::onExit();
        journal->push_back("exit " + name);
    }
    void cleanup() override {
        Scene::cleanup();
        journal->push_back("cleanup " + name);
    }
    void update(float) override { ++updates; }
    std::string name;
    std::vector<std::string>* journal = nullptr;
    int updates = 0;
};

}  // namespace

TEST_F(CoreFixture, SceneChangesApplyAtTheStartOfTheNextFrame) {
    auto* a = JournalScene::create("a", &journal);
    director()->runWithScene(a);
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), a);
    // The pending scene is entered before the timers run, so its first frame already counts as one
    // update.
    EXPECT_EQ(a->updates, 1) << "the scene updates in the frame it enters";
    EXPECT_EQ(a->getContentSize(), director()->getWinSize());

    auto* b = JournalScene::create("b", &journal);
    director()->replaceScene(b);
    EXPECT_EQ(director()->getRunningScene(), a);
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), b);
    // The old scene is fully torn down before the new one enters.
    EXPECT_EQ(journal, (std::vector<std::string>{"enter a", "exit a", "cleanup a", "enter b"}));
    EXPECT_EQ(director()->getSceneCount(), 1u);
    EXPECT_FALSE(director()->getScheduler()->isUpdateScheduled(a));
}

TEST_F(CoreFixture, PushKeepsTheSceneUnderneathAndPopBringsItBack) {
    auto* base = JournalScene::create("base", &journal);
    director()->runWithScene(base);
    frames(1);
    auto* top = JournalScene::create("top", &journal);
    director()->pushScene(top);
    frames(10);
    // The push applies at the start of the first of the ten frames, so base keeps the single
    // update from its own first frame and top gets all ten.
    EXPECT_EQ(base->updates, 1) << "a covered scene is paused";
    EXPECT_EQ(top->updates, 10);
    EXPECT_EQ(director()->getSceneCount(), 2u);

    director()->popScene();
    frames(5);
    EXPECT_EQ(director()->getRunningScene(), base);
    // 1 update before the push plus 5 after the pop.
    EXPECT_EQ(base->updates, 6) << "its timers survived the push";
    // A covered scene exits without a cleanup, which is what keeps its timers; only the popped
    // scene is cleaned up.
    EXPECT_EQ(journal, (std::vector<std::string>{"enter base", "exit base", "enter top", "exit top",
                                                 "cleanup top", "enter base"}));

    // Popping the last scene ends the director at the next frame.
    director()->popScene();
    EXPECT_FALSE(director()->isEnded());
    frames(1);
    EXPECT_TRUE(director()->isEnded());
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(journal.back(), "cleanup base");
}

TEST_F(CoreFixture, EndRunsThePurgeHooksAndRunWithSceneRestarts) {
    int purges = 0;
    int hook = director()->addPurgeHook([&] { ++purges; });
    runScene();
    director()->end();
    frames(1);
    EXPECT_TRUE(director()->isEnded());
    EXPECT_EQ(purges, 1);
    director()->removePurgeHook(hook);
    // With the hook removed, a direct purge must leave the count at 1.
    director()->purgeCachedData();
    EXPECT_EQ(purges, 1);
    runScene();
    EXPECT_FALSE(director()->isEnded());
    EXPECT_NE(director()->getRunningScene(), nullptr);
}

TEST_F(CoreFixture, PauseStopsTimeButDrawingAndTouchesGoOn) {
    struct TapLayer : Layer {
        int taps = 0;
        // Counts the tap and returns true through the comma operator, which claims the touch.
        bool onTouchBegan(Touch*) override { return ++taps, true; }
    };
    Scene* scene = runScene();
    auto* layer = createAutoreleased<TapLayer>();
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    Node* mover = Node::create();
    scene->addChild(mover);
    // 60 units in one second is one unit per frame, so progress is easy to read off in frames.
    mover->runAction(MoveBy::create(1.f, Vec2(60, 0)));
    int ticks = 0, draws = 0;
    Scene* drawn = nullptr;
    mover->schedule([&](float) { ++ticks; }, "tick");
    director()->setDrawHook([&](Scene* s) { ++draws, drawn = s; });

    director()->pause();
    frames(30);
    director()->getTouchDispatcher()->touchesBegan({{1, Vec2(5, 5)}});
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(mover->getPositionX(), 0.f);
    // Drawing still happens once per paused frame, while the timer and the action stand still.
    EXPECT_EQ(draws, 30);
    EXPECT_EQ(drawn, scene);
    EXPECT_EQ(layer->taps, 1);

    director()->resume();
    frames(30);
    EXPECT_EQ(ticks, 30);
    // Half a second of the move gives 30 units; the tolerance of 1 is one frame of travel.
    EXPECT_NEAR(mover->getPositionX(), 30.f, 1.f);
}

TEST_F(CoreFixture, SettingsRefuseNonsenseAndResetRestoresDefaults) {
    director()->setWinSize(Size(1920, 1280));
    // A zero width is refused as a whole, so the height of 100 is not taken either.
    director()->setWinSize(Size(0, 100));
    director()->setContentScaleFactor(2);
    director()->setContentScaleFactor(-1);
    director()->setAnimationInterval(0);
    director()->setDepthTest(true);
    EXPECT_EQ(director()->getWinSize(), Size(1920, 1280));
    // The pixel size is the window size times the scale factor: 1920 x 2 by 1280 x 2.
    EXPECT_EQ(director()->getWinSizeInPixels(), Size(3840, 2560));
    EXPECT_EQ(director()->getContentScaleFactor(), 2.f);
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_EQ(Scene::create()->getContentSize(), Size(1920, 1280));

    Director::resetForTests();
    EXPECT_EQ(director()->getWinSize(), Size(960, 640));
    EXPECT_EQ(director()->getContentScaleFactor(), 1.f);
    EXPECT_FALSE(director()->getDepthTest());
}
