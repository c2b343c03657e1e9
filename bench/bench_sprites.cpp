// Sprite throughput: our renderer against SDL2's own 2D renderer (SDL_Renderer
// on its opengles2 driver, batching on), drawing the same sprites into a
// 960x640 window in the same run, with glFinish at the end of every frame.
//
// Workloads (the classic bouncing-sprite loop: move, bounce on the edges):
//   Sprites64x96  1,000 alpha-blended 64x96 sprites cycling through the 8
//                 frames of one sheet (fill-bound on a software rasteriser)
//   Sprites8x12   10,000 of the same frames drawn at 8x12 (bound by the
//                 per-sprite cost)
// Our side draws Sprite nodes under a layer through Renderer::drawScene, as
// the game does. Pair_ benchmarks alternate the two renderers frame by frame
// (fair on a busy machine); the summary at the end prints their medians and
// the ratio.
//
// Run headless: SDL_VIDEODRIVER=offscreen ./bench_sprites
#include <GLES2/gl2.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/GLContext.h"
#include "engine/platform/GLView.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace {

constexpr int kW = 960, kH = 640;
constexpr int kFrameW = 64, kFrameH = 96, kFrames = 8;
constexpr int kWarmupFrames = 30;
constexpr int kAnimationPeriod = 4;  // display frames per animation frame
constexpr int kPairBlock = 8;        // frames of one renderer before the other's turn

// --- the shared workload -------------------------------------------------

struct Mover {
    float x, y, vx, vy;
    int frame;
};

struct Lcg {
    unsigned state = 12345u;
    float next() {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / 16777216.0f;
    }
};

// Positions in window coordinates (top-left origin), like the reference program.
struct World {
    std::vector<Mover> movers;
    Lcg rng;
    float dw, dh;
    int tick = 0;

    World(int n, float w, float h) : dw(w), dh(h) {
        movers.resize(std::size_t(n));
        for (int i = 0; i < n; ++i) {
            Mover& m = movers[std::size_t(i)];
            m.x = rng.next() * (kW - dw);
            m.y = rng.next() * (kH - dh);
            m.vx = rng.next() * 10 - 5;
            m.vy = rng.next() * 10 - 5;
            m.frame = i % kFrames;
        }
    }

    void step() {
        const float gravity = 0.5f;
        bool advance = ++tick % kAnimationPeriod == 0;
        for (Mover& m : movers) {
            m.x += m.vx;
            m.y += m.vy;
            m.vy += gravity;
            if (m.x > kW - dw) {
                m.vx = -m.vx;
                m.x = kW - dw;
            } else if (m.x < 0) {
                m.vx = -m.vx;
                m.x = 0;
            }
            if (m.y > kH - dh) {
                m.vy *= -0.85f;
                m.y = kH - dh;
                if (rng.next() > 0.5f) m.vy -= rng.next() * 6;
            } else if (m.y < 0) {
                m.vy = 0;
                m.y = 0;
            }
            if (advance) m.frame = (m.frame + 1) % kFrames;
        }
    }
};

// One sheet of 8 frames side by side: soft-edged ellipses with moving stripes.
engine::Image makeSheet() {
    engine::Image img;
    img.width = kFrameW * kFrames;
    img.height = kFrameH;
    img.pixels.resize(std::size_t(img.width) * img.height * 4);
    for (int f = 0; f < kFrames; ++f) {
        for (int y = 0; y < kFrameH; ++y) {
            for (int x = 0; x < kFrameW; ++x) {
                float dx = (x + 0.5f - kFrameW / 2.f) / (kFrameW / 2.f);
                float dy = (y + 0.5f - kFrameH / 2.f) / (kFrameH / 2.f);
                float d = std::sqrt(dx * dx + dy * dy);
                int a = d >= 1 ? 0 : d > 0.85f ? int((1 - d) / 0.15f * 255) : 255;
                std::uint8_t* p = &img.pixels[(std::size_t(y) * img.width + f * kFrameW + x) * 4];
                p[0] = std::uint8_t(200 + ((y + f * 2) % 16 < 8) * 55);
                p[1] = std::uint8_t(120 + x);
                p[2] = std::uint8_t(80 + f * 10);
                p[3] = std::uint8_t(a);
            }
        }
    }
    return img;
}

using GlFinishFn = void (*)();
GlFinishFn glFinishFn() {
    static auto fn = reinterpret_cast<GlFinishFn>(SDL_GL_GetProcAddress("glFinish"));
    return fn;
}

// --- our engine ----------------------------------------------------------

struct Ours {
    std::unique_ptr<engine::GLContext> ctx;
    engine::RefPtr<engine::Texture2D> sheet;
    std::vector<engine::RefPtr<engine::SpriteFrame>> frames;

    static Ours& get() {
        static Ours ours;
        return ours;
    }

    bool ready() {
        if (ctx) return ctx->makeCurrent();
        engine::GLContext::Options o;
        o.title = "bench ours";
        o.width = kW;
        o.height = kH;
        ctx = engine::GLContext::create(o);
        if (!ctx) return false;
        engine::Size fb = ctx->getDrawableSize();
        engine::GLView::getInstance()->setFrameSize(fb.width, fb.height);
        engine::GLView::getInstance()->setDesignResolutionSize(kW, kH, engine::ResolutionPolicy::ExactFit);
        sheet = engine::Texture2D::createWithImage(makeSheet(), "bench sheet");
        for (int f = 0; f < kFrames; ++f)
            frames.push_back(engine::SpriteFrame::create(
                sheet.get(), engine::Rect(float(f * kFrameW), 0, kFrameW, kFrameH)));
        engine::AutoreleasePool::shared().drain();
        return true;
    }
};

// One workload drawn by our engine: sprites under a layer, drawn by Renderer::drawScene.
class OurScene {
  public:
    OurScene(int n, float dw, float dh) : world_(n, dw, dh), dh_(dh) {
        Ours& ours = Ours::get();
        scene_ = engine::Scene::create();
        engine::Layer* layer = engine::Layer::create();
        scene_->addChild(layer);
        sprites_.reserve(std::size_t(n));
        for (int i = 0; i < n; ++i) {
            engine::Sprite* s =
                engine::Sprite::createWithSpriteFrame(ours.frames[std::size_t(i % kFrames)].get());
            s->setAnchorPoint(engine::Vec2(0, 0));
            s->setScaleX(dw / kFrameW);
            s->setScaleY(dh / kFrameH);
            layer->addChild(s);
            sprites_.push_back(s);
        }
        engine::AutoreleasePool::shared().drain();
    }

    void frame() {
        Ours& ours = Ours::get();
        ours.ctx->makeCurrent();
        world_.step();
        for (std::size_t i = 0; i < sprites_.size(); ++i) {
            const Mover& m = world_.movers[i];
            sprites_[i]->setPosition(m.x, kH - m.y - dh_);  // canvas y runs up
            sprites_[i]->setDisplayFrame(ours.frames[std::size_t(m.frame)].get());
        }
        engine::Renderer* renderer = engine::Renderer::getInstance();
        renderer->setClearColor(engine::Color4F(30 / 255.f, 40 / 255.f, 60 / 255.f, 1.f));
        renderer->drawScene(scene_.get());
        ours.ctx->swapBuffers();
        glFinishFn()();
    }

  private:
    World world_;
    float dh_;
    engine::RefPtr<engine::Scene> scene_;
    std::vector<engine::Sprite*> sprites_;
};

// --- SDL2's renderer -----------------------------------------------------

struct Sdl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* sheet = nullptr;
    bool failed = false;

    static Sdl& get() {
        static Sdl sdl;
        return sdl;
    }

    bool ready() {
        if (renderer) return true;
        if (failed) return false;
        failed = true;
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        SDL_GL_ResetAttributes();  // SDL's own defaults, as a program of its own would have
        window = SDL_CreateWindow("bench sdl", 0, 0, kW, kH, SDL_WINDOW_OPENGL);
        if (!window) return false;
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer) return false;
        engine::Image img = makeSheet();
        sheet = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, img.width,
                                  img.height);
        if (!sheet) return false;
        SDL_UpdateTexture(sheet, nullptr, img.pixels.data(), img.width * 4);
        SDL_SetTextureBlendMode(sheet, SDL_BLENDMODE_BLEND);
        failed = false;
        return true;
    }
};

// The same workload through SDL_Renderer: one SDL_RenderCopyF per sprite.
class SdlScene {
  public:
    SdlScene(int n, float dw, float dh) : world_(n, dw, dh), dw_(dw), dh_(dh) {}

    void frame() {
        Sdl& sdl = Sdl::get();
        world_.step();
        SDL_SetRenderDrawColor(sdl.renderer, 30, 40, 60, 255);
        SDL_RenderClear(sdl.renderer);
        for (const Mover& m : world_.movers) {
            SDL_Rect src{m.frame * kFrameW, 0, kFrameW, kFrameH};
            SDL_FRect dst{m.x, m.y, dw_, dh_};
            SDL_RenderCopyF(sdl.renderer, sdl.sheet, &src, &dst);
        }
        SDL_RenderPresent(sdl.renderer);
        glFinishFn()();
    }

  private:
    World world_;
    float dw_, dh_;
};

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void runOurs(benchmark::State& state, int n, float dw, float dh) {
    if (!Ours::get().ready()) {
        state.SkipWithError("no GL ES 2 context");
        return;
    }
    OurScene scene(n, dw, dh);
    for (int i = 0; i < kWarmupFrames; ++i) scene.frame();
    for (auto _ : state) scene.frame();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["batches"] = double(engine::Renderer::getInstance()->getStats().batches);
}

void runSdl(benchmark::State& state, int n, float dw, float dh) {
    if (!Sdl::get().ready()) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SdlScene scene(n, dw, dh);
    for (int i = 0; i < kWarmupFrames; ++i) scene.frame();
    for (auto _ : state) scene.frame();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// Both renderers frame by frame in turn, so that whatever else the machine
// is doing weighs on both alike; the ratio is taken from these runs.
void runPair(benchmark::State& state, int n, float dw, float dh) {
    if (!Ours::get().ready() || !Sdl::get().ready()) {
        state.SkipWithError("no GL ES 2 context or no SDL renderer");
        return;
    }
    OurScene ours(n, dw, dh);
    SdlScene sdl(n, dw, dh);
    for (int i = 0; i < kWarmupFrames; ++i) {
        ours.frame();
        sdl.frame();
    }
    // Blocks of frames: each renderer keeps its context and caches for a
    // block, and blocks alternate often enough to share the machine's load.
    std::vector<double> oursMs, sdlMs;
    for (auto _ : state) {
        for (int i = 0; i < kPairBlock; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            ours.frame();
            oursMs.push_back(msSince(t0));
        }
        for (int i = 0; i < kPairBlock; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            sdl.frame();
            sdlMs.push_back(msSince(t0));
        }
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    double o = median(oursMs), s = median(sdlMs);
    state.counters["ours_ms"] = o;
    state.counters["sdl_ms"] = s;
    state.counters["ratio"] = o > 0 ? s / o : 0;
}

void Ours_Sprites64x96(benchmark::State& s) {
    runOurs(s, 1000, 64, 96);
}
void Sdl_Sprites64x96(benchmark::State& s) {
    runSdl(s, 1000, 64, 96);
}
void Pair_Sprites64x96(benchmark::State& s) {
    runPair(s, 1000, 64, 96);
}
void Ours_Sprites8x12(benchmark::State& s) {
    runOurs(s, 10000, 8, 12);
}
void Sdl_Sprites8x12(benchmark::State& s) {
    runSdl(s, 10000, 8, 12);
}
void Pair_Sprites8x12(benchmark::State& s) {
    runPair(s, 10000, 8, 12);
}

BENCHMARK(Ours_Sprites64x96)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(Sdl_Sprites64x96)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(Pair_Sprites64x96)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(4.0);
BENCHMARK(Ours_Sprites8x12)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(Sdl_Sprites8x12)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(Pair_Sprites8x12)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(4.0);

// Console output plus a closing summary: the medians of the paired runs
// (frame time of each renderer, frames per second, our ratio).
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred || r.run_type != Run::RT_Iteration) continue;
            auto o = r.counters.find("ours_ms"), s = r.counters.find("sdl_ms");
            if (o == r.counters.end() || s == r.counters.end()) continue;
            pairs_[r.benchmark_name()] = {o->second.value, s->second.value};
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nSummary (paired frames, medians; ratio = our frame rate / SDL_Renderer's):\n");
        for (const auto& e : pairs_) {
            double ours = e.second.first, sdl = e.second.second;
            if (ours <= 0 || sdl <= 0) continue;
            std::printf("  %-28s ours %7.1f fps (%.3f ms)  SDL %7.1f fps (%.3f ms)  ratio %.2fx\n",
                        e.first.c_str(), 1000.0 / ours, ours, 1000.0 / sdl, sdl, sdl / ours);
        }
    }

  private:
    std::map<std::string, std::pair<double, double>> pairs_;
};

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
