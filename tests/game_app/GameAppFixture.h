// GameAppFixture: a clean game for each test — a fresh settings store in a
// temporary folder, fresh UserSettings and AudioEngine with sounds going to a
// recorder, a clean director, GL view, caches, shader flag and screen graph,
// the built resource tree as the resource root, and a hidden GL ES 2 window
// (SDL's offscreen driver) current, so shaders really compile and scenes
// really draw.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/ScreenGraph.h"
#include "audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/platform/GLContext.h"
#include "engine/platform/GLView.h"
#include "engine/platform/PngWriter.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/TouchDispatcher.h"
#include "game_settings/RecordingAudioOutput.h"
#include "presentation/ShadersHandler.h"
#include "settings/UserSettings.h"

namespace gameapptest {

constexpr float kFrame = 1.f / 60.f;

// The hidden window of the given size in pixels that tests draw into, made
// current. One window per size, never destroyed: the GL driver stays loaded
// until the process ends, so the leak checker sees what the driver keeps for
// itself as still reachable.
inline engine::GLContext* glContext(int width = 960, int height = 640) {
    static auto* windows = new std::map<std::pair<int, int>, engine::GLContext*>();
    engine::GLContext*& context = (*windows)[{width, height}];
    if (!context) {
        engine::GLContext::Options o;
        o.title = "game tests";
        o.width = width;
        o.height = height;
        o.hidden = true;
        context = engine::GLContext::create(o).release();
    }
    if (context) context->makeCurrent();
    return context;
}

// The window's picture, read back.
struct Screenshot {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    bool written = false;  // the PNG is on disk

    // Pixels whose red, green or blue goes above threshold.
    long litPixels(int threshold) const {
        long lit = 0;
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
            lit += (rgba[i] | rgba[i + 1] | rgba[i + 2]) > threshold;
        return lit;
    }
};

// Reads the window of context and writes it as <build>/screenshots/<name>.png.
inline Screenshot writeScreenshot(engine::GLContext* context, const std::string& name) {
    Screenshot shot;
    if (!context || !context->readFramebuffer(shot.rgba, shot.width, shot.height)) return shot;
    const std::filesystem::path dir = std::filesystem::path(HS_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    shot.written = engine::PngWriter::write((dir / (name + ".png")).string(), shot.rgba.data(), shot.width,
                                            shot.height, false, false);
    return shot;
}

inline std::string resourceRoot() {
    return HS_RESOURCE_DIR;
}

class GameAppFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(glContext(), nullptr) << "no GL ES 2 context (SDL_VIDEODRIVER=offscreen?)";

        std::string pattern = (std::filesystem::temp_directory_path() / "hs-gameapp-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        ASSERT_TRUE(engine::KeyValueStore::getInstance()->open(dir_ + "/settings.db"));
        UserSettings::resetForTests();
        AudioEngine::resetForTests();
        AudioEngine::sharedInstance()->setOutput(&audio);

        engine::Director::resetForTests();
        engine::GLView::resetForTests();
        clearCaches();
        ShadersHandler::resetForTests();
        ScreenGraph::resetForTests();
        engine::FileUtils::getInstance()->setResourceRoot(resourceRoot());
        engine::FileUtils::getInstance()->setSearchPaths({"HD", "Shaders"});
    }

    void TearDown() override {
        engine::Director::resetForTests();
        engine::Director::getInstance()->setDrawHook(nullptr);
        clearCaches();
        ScreenGraph::resetForTests();
        AudioEngine::resetForTests();
        UserSettings::resetForTests();
        engine::KeyValueStore::getInstance()->close();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // SD and HD share frame names: a test that changes picture sets must not
    // find the other set's frames.
    static void clearCaches() {
        engine::AutoreleasePool::shared().drain();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::BitmapFont::removeAllFonts();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::ShaderCache::getInstance()->purge();
    }

    static engine::Director* director() { return engine::Director::getInstance(); }
    static void step(int frames, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) director()->stepFrame(dt);
    }
    // Frames covering the given time (rounded to the nearest frame).
    static int framesFor(float seconds) { return static_cast<int>(seconds * 60.f + 0.5f); }

    // --- the running screen ---
    // Replaces whatever runs with a new scene of the screen.
    static void open(ScreenId id, const ScreenArgs& args = {}) {
        director()->replaceScene(ScreenGraph::build(id, args));
        step(1);
    }
    static ScreenScene* running() { return ScreenGraph::running(); }
    static ScreenId runningId() { return running() ? running()->screenId() : ScreenId::Splash; }
    template <class T>
    static T* screen() {
        return running() ? running()->screenAs<T>() : nullptr;
    }
    static engine::Size win() { return director()->getWinSize(); }
    // One finger down and up at p.
    static void tap(engine::Vec2 p) {
        director()->getTouchDispatcher()->touchesBegan({{1, p}});
        director()->getTouchDispatcher()->touchesEnded({{1, p}});
    }

    // Draws every frame into the window from now on.
    static void drawFrames() {
        director()->setDrawHook([](engine::Scene* s) { engine::Renderer::getInstance()->drawScene(s); });
    }

    gametest::RecordingAudioOutput audio;

  private:
    std::string dir_;
};

}  // namespace gameapptest
