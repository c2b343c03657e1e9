// Shared fixture of the rendering tests: one hidden GL ES 2 window for the
// whole test binary (SDL's offscreen driver when run headless), a clean
// engine for every test, and helpers to build textures and read pixels back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/GLContext.h"
#include "engine/platform/GLView.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"

namespace rendertest {

constexpr int kWidth = 160;  // the test window, in pixels (canvas points at scale 1)
constexpr int kHeight = 120;

// The context every test draws into (created once, on first use).
engine::GLContext* context();

struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;           // bottom row first
    engine::Color4B at(int x, int y) const {  // y counted from the bottom
        if (x < 0 || y < 0 || x >= width || y >= height) return engine::Color4B(0, 0, 0, 0);
        const std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
        return engine::Color4B(p[0], p[1], p[2], p[3]);
    }
};

inline ::testing::AssertionResult colorNear(engine::Color4B got, engine::Color4B want, int tolerance = 2) {
    auto d = [](int a, int b) { return a > b ? a - b : b - a; };
    if (d(got.r, want.r) <= tolerance && d(got.g, want.g) <= tolerance && d(got.b, want.b) <= tolerance &&
        d(got.a, want.a) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b)
                                         << "," << int(got.a) << ") want (" << int(want.r) << ","
                                         << int(want.g) << "," << int(want.b) << "," << int(want.a) << ")";
}

// A texture whose texel (x, y) (y from the top) is fn(x, y), straight alpha.
engine::Texture2D* makeTexture(int w, int h, const std::function<engine::Color4B(int, int)>& fn);
// Encodes the same as a PNG file's bytes.
std::string makePNG(int w, int h, const std::function<engine::Color4B(int, int)>& fn);

// A temporary folder made the resource root for one test, removed after it.
class TempRoot {
  public:
    TempRoot();
    ~TempRoot();
    const std::string& path() const { return path_; }
    void write(const std::string& name, const std::string& bytes) const;

  private:
    std::string path_;
};

class RenderTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Draws root (in a fresh scene) into the window and reads it back.
    Pixels render(engine::Node* root);
    // Reads back the whole window as it is.
    Pixels readWindow();

    std::string dataDir() const;
};

}  // namespace rendertest
