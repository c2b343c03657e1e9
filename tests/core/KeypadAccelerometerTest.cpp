/*
 * Checks how back key presses and accelerometer samples reach layers, depending on whether a layer
 * is enabled and in the running scene. Each probe layer logs its name on a key press and keeps the
 * timestamps of its samples, so the tests can compare both who was called and when.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreFixture.h"
#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"
#include "engine/runtime/Accelerometer.h"
#include "engine/runtime/KeypadDispatcher.h"
#include "engine/scene/Layer.h"

using namespace engine;
using coretest::CoreFixture;
using coretest::kFrame;

namespace {

class InputLayer : public Layer {
  public:
    static InputLayer* create(std::string name, std::vector<std::string>* log) {
        InputLayer* l = createAutoreleased<InputLayer>();
        l->name = std::move(name);
        l->log = log;
        return l;
    }
    void keyBackClicked() override {
        // Logged before the callback runs, so a layer that removes itself there has already left
        // its entry.
        log->push_back(name);
        if (onBack) onBack();
    }
    void didAccelerate(const Acceleration& a) override { samples.push_back(a.timestamp); }

    std::string name;
    std::vector<std::string>* log = nullptr;
    std::function<void()> onBack;
    std::vector<double> samples;
};

}  // namespace

TEST_F(CoreFixture, BackKeyReachesEveryEnabledRunningLayerInRegistrationOrder) {
    Scene* scene = runScene();
    KeypadDispatcher* keys = director()->getKeypadDispatcher();
    auto* screen = InputLayer::create("screen", &journal);
    auto* popup = InputLayer::create("popup", &journal);
    auto* deaf = InputLayer::create("deaf", &journal);
    auto* offstage = InputLayer::create("offstage", &journal);
    screen->setKeypadEnabled(true);
    popup->setKeypadEnabled(true);
    offstage->setKeypadEnabled(true);  // never added to the scene
    // Registration follows entry into the scene: popup is added first and so comes before screen,
    // although screen was enabled first.
    scene->addChild(popup, 10);
    scene->addChild(screen);
    scene->addChild(deaf);
    EXPECT_TRUE(keys->dispatchBackClicked());
    EXPECT_EQ(journal, (std::vector<std::string>{"popup", "screen"}));

    // The pop-up closes itself (and enables another layer) on the key: the
    // screen still gets this key, the newcomer only the next one.
    journal.clear();
    popup->onBack = [&] {
        popup->removeFromParent(true);
        deaf->setKeypadEnabled(true);
    };
    keys->dispatchBackClicked();
    keys->dispatchBackClicked();
    // The first press gives popup and screen, the second screen and deaf.
    EXPECT_EQ(journal, (std::vector<std::string>{"popup", "screen", "screen", "deaf"}));

    scene->removeAllChildren(true);
    // With no registered layer left, the dispatcher reports the key as unhandled.
    EXPECT_FALSE(keys->dispatchBackClicked());
}

TEST_F(CoreFixture, AccelerometerSamplesArriveAtEachLayersInterval) {
    Scene* scene = runScene();
    auto* every = InputLayer::create("every", &journal);
    // Held by a RefPtr because the test still reads its samples after removing it from the scene.
    RefPtr<InputLayer> tenth = InputLayer::create("tenth", &journal);
    auto* off = InputLayer::create("off", &journal);
    every->setAccelerometerEnabled(true);
    tenth->setAccelerometerEnabled(true);
    tenth->setAccelerometerInterval(0.1);
    scene->addChild(every);
    scene->addChild(tenth.get());
    scene->addChild(off);
    Accelerometer* acc = director()->getAccelerometer();
    // Sixty samples stamped 1/60 s apart, from 0 to about 0.983 s; no frame is stepped, so only
    // these stamps can space the deliveries.
    for (int i = 0; i < 60; ++i) acc->onAcceleration({0, 0, -1, i * static_cast<double>(kFrame)});
    EXPECT_EQ(every->samples.size(), 60u);
    ASSERT_EQ(tenth->samples.size(), 10u);  // 0, 0.1, ... 0.9 s
    // Every sixth sample gets through, so index 3 is sample 18, at 18/60 s.
    EXPECT_NEAR(tenth->samples[3], 0.3, 1e-6);
    EXPECT_TRUE(off->samples.empty());

    // A sample stamped by the director's clock, and a layer that leaves.
    frames(30);
    tenth->removeFromParent(true);
    // feed takes only the three axes, so the timestamp has to come from the director.
    acc->feed(0.1, 0.2, 0.9);
    EXPECT_NEAR(every->samples.back(), director()->getTotalTime(), 1e-9);
    // Still 10: having left the scene, the layer gets no further samples.
    EXPECT_EQ(tenth->samples.size(), 10u);
}
