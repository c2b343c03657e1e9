// ShopFixture: the game launched on a canvas of a chosen size, with the ways
// a player drives the settings, the Armory and the pop-ups (taps, drags, the
// back key), a restart of the application object on the same store, a
// scripted social plug-in, the message boxes captured, and screenshots into
// <build>/screenshots/.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/GameApplication.h"
#include "app/ScreenGraph.h"
#include "bridges/SocialPlugin.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/PngWriter.h"
#include "engine/runtime/KeypadDispatcher.h"
#include "engine/runtime/TouchDispatcher.h"
#include "game_app/GameAppFixture.h"
#include "menus/FacebookPopUpLayer.h"
#include "settings/UserSettings.h"

namespace shoptest {

// A social plug-in that records what it is asked and answers only when the
// test says so, to whoever is its delegate by then.
class ScriptedSocialPlugin : public SocialPlugin {
  public:
    void setFacebookDelegate(SocialDelegate* d) override { delegate = d; }
    SocialDelegate* facebookDelegate() const override { return delegate; }
    bool isFacebookSessionActive() const override { return sessionActive; }
    void loginWithFacebook(bool allowLoginUI) override { ++logins; }
    void autoPostMessageOnFacebookWall(const SocialWallPost& post) override { posts.push_back(post); }

    void answerSession(int code, const std::string& message = "session answer") {
        if (delegate) delegate->fbSessionCallback(code, message);
    }
    void answerPost(int code, const std::string& message = "post answer") {
        if (delegate) delegate->fbMessageCallback(code, message);
    }

    SocialDelegate* delegate = nullptr;
    bool sessionActive = false;
    int logins = 0;
    std::vector<SocialWallPost> posts;
};

struct Shown {
    std::string title, message;
};

class ShopFixture : public gameapptest::GameAppFixture {
  protected:
    void SetUp() override {
        GameAppFixture::SetUp();
        previousHook_ = engine::MessageBox::setHook(
            [this](const std::string& title, const std::string& message, engine::MessageBox::Kind) {
                boxes.push_back({title, message});
            });
        SocialPlugin::install(&plugin);
        FacebookPopUpLayerBase::setClockForTests([this] { return clock; });
        app = std::make_unique<GameApplication>();
    }
    void TearDown() override {
        FacebookPopUpLayerBase::setClockForTests(nullptr);
        SocialPlugin::install(nullptr);
        engine::MessageBox::setHook(std::move(previousHook_));
        app.reset();
        GameAppFixture::TearDown();
    }

    // Launches the game on a frame of width x height pixels (the intro runs).
    void launch(float width = 960, float height = 640) {
        size_ = {width, height};
        // The window of this size is current before any picture is loaded.
        engine::GLContext* context =
            gameapptest::glContext(static_cast<int>(width), static_cast<int>(height));
        ASSERT_NE(context, nullptr);
        engine::GLView::getInstance()->setFrameSize(width, height);
        ASSERT_TRUE(app->applicationDidFinishLaunching());
        step(1);
    }
    // Ends this run and starts the game again on the same store, as the next
    // launch would: a new application object, settings read afresh.
    void restart() {
        const std::string path = engine::KeyValueStore::getInstance()->path();
        engine::Director::resetForTests();
        clearCaches();
        app = std::make_unique<GameApplication>();
        UserSettings::resetForTests();
        engine::KeyValueStore::getInstance()->close();
        ASSERT_TRUE(engine::KeyValueStore::getInstance()->open(path));
        AudioEngine::resetForTests();
        AudioEngine::sharedInstance()->setOutput(&audio);
        ScreenGraph::resetForTests();
        launch(size_.width, size_.height);
    }

    // --- touches and keys ---
    // A finger from a to b in a few moves, then lifted at b.
    static void drag(engine::Vec2 a, engine::Vec2 b, int moves = 4) {
        engine::TouchDispatcher* touches = director()->getTouchDispatcher();
        touches->touchesBegan({{1, a}});
        for (int i = 1; i <= moves; ++i) touches->touchesMoved({{1, a + (b - a) * (float(i) / moves)}});
        touches->touchesEnded({{1, b}});
    }
    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Size s = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
    }
    static engine::MenuItem* item(const engine::Menu* menu, std::size_t index = 0) {
        return dynamic_cast<engine::MenuItem*>(menu->getChildren().at(index));
    }
    static void tapItem(const engine::Node* node) { tap(centreOf(node)); }
    static void tapButton(const engine::Menu* menu, std::size_t index = 0) { tapItem(item(menu, index)); }
    // The item of a menu with the given tag.
    static engine::MenuItem* tagged(const engine::Menu* menu, int tag) {
        for (engine::Node* child : menu->getChildren())
            if (child->getTag() == tag) return dynamic_cast<engine::MenuItem*>(child);
        return nullptr;
    }
    static bool backKey() { return director()->getKeypadDispatcher()->dispatchBackClicked(); }

    static UserSettings* store() { return UserSettings::sharedInstance(); }

    // --- pictures ---
    // Draws a frame and writes <build>/screenshots/<name>.png; returns the
    // number of pixels that are not black.
    int screenshot(const std::string& name) {
        const int w = static_cast<int>(size_.width), h = static_cast<int>(size_.height);
        engine::GLContext* context = gameapptest::glContext(w, h);
        if (!context) return 0;
        drawFrames();
        step(1);
        director()->setDrawHook(nullptr);
        const gameapptest::Screenshot shot = gameapptest::writeScreenshot(context, name);
        EXPECT_FALSE(shot.rgba.empty());
        EXPECT_TRUE(shot.written) << name;
        return static_cast<int>(shot.litPixels(16));
    }

    std::unique_ptr<GameApplication> app;
    ScriptedSocialPlugin plugin;
    std::vector<Shown> boxes;
    long clock = 1700000000;

  private:
    engine::Size size_{960, 640};
    engine::MessageBox::Hook previousHook_;
};

}  // namespace shoptest
