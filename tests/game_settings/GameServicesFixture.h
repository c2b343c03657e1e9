// GameServicesFixture: each test gets a fresh settings store in its own
// temporary folder, fresh UserSettings and AudioEngine instances with sounds
// going to a recorder, and a clean director with one running scene for the
// timed actions (driven with step()).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "audio/AudioEngine.h"
#include "engine/io/KeyValueStore.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "game_settings/RecordingAudioOutput.h"
#include "settings/UserSettings.h"

namespace gametest {

constexpr float kFrame = 1.f / 60.f;

class GameServicesFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "hs-game-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        ASSERT_TRUE(store()->open(storePath()));
        UserSettings::resetForTests();
        AudioEngine::resetForTests();
        AudioEngine::sharedInstance()->setOutput(&audio);

        engine::Director::resetForTests();
        scene_ = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene_);
        step(1);  // the scene enters; nodes added from now on run their actions
    }

    void TearDown() override {
        engine::Director::resetForTests();
        AudioEngine::resetForTests();
        UserSettings::resetForTests();
        store()->close();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    static engine::KeyValueStore* store() { return engine::KeyValueStore::getInstance(); }
    std::string storePath() const { return dir_ + "/settings.db"; }
    UserSettings* settings() { return UserSettings::sharedInstance(); }

    // Drops the in-memory settings and reopens the store from disk, as a new run would.
    UserSettings* restart() {
        UserSettings::resetForTests();
        store()->close();
        EXPECT_TRUE(store()->open(storePath()));
        return UserSettings::sharedInstance();
    }

    engine::Scene* scene() { return scene_; }
    void step(int frames) {
        for (int i = 0; i < frames; ++i) engine::Director::getInstance()->stepFrame(kFrame);
    }
    // Frames covering the given time (rounded to the nearest frame).
    static int framesFor(float seconds) { return static_cast<int>(seconds * 60.f + 0.5f); }

    RecordingAudioOutput audio;

  private:
    std::string dir_;
    engine::Scene* scene_ = nullptr;
};

}  // namespace gametest
