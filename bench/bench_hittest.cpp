// Shot hit test: the CPU test (ShotHitTest) against the read-back method it
// replaces (draw into an off-screen target with colour masks, glReadPixels),
// on the same seeded random scenes of the real sheets, in the same run.
//
// Cpu_Shot and ReadBack_Shot time one shot each (cycling through the scenes);
// Pair_Shot runs the whole set with one method, then the other, block after
// block, checks that every verdict agrees, and reports the time per shot of
// each and their ratio. The summary at the end repeats the paired figures.
//
// Run headless: SDL_VIDEODRIVER=offscreen ./bench_hittest
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "RandomScenes.h"
#include "ReadBackHitTest.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/GLContext.h"
#include "engine/platform/GLView.h"
#include "engine/runtime/Director.h"
#include "fight/ShotHitTest.h"

using namespace engine;
using namespace fighttest;

namespace {

constexpr int kScenes = 512;
const Size kCanvas(960, 640);

// The window, the sheets and the scenes, made once.
class Bench {
  public:
    static Bench& get() {
        static Bench bench;
        return bench;
    }
    bool ready() const { return ready_; }
    std::vector<RandomScene> scenes;
    std::vector<std::unique_ptr<ReadBackHitTest>> readBack;  // one per scene (its board)
    ShotHitTest cpu{kCanvas, 1.f};

  private:
    Bench() {
        GLContext::Options o;
        o.title = "hit test bench";
        o.width = int(kCanvas.width);
        o.height = int(kCanvas.height);
        o.hidden = true;
        context_ = GLContext::create(o);
        if (!context_) return;
        context_->makeCurrent();
        Size drawable = context_->getDrawableSize();
        GLView::getInstance()->setFrameSize(drawable.width, drawable.height);
        GLView::getInstance()->setDesignResolutionSize(kCanvas.width, kCanvas.height,
                                                       ResolutionPolicy::ExactFit);
        Director::getInstance()->setContentScaleFactor(1.f);
        FileUtils::getInstance()->setResourceRoot(HS_RESOURCE_DIR);
        FileUtils::getInstance()->setSearchPaths({"HD"});
        if (!loadSheets()) return;
        RandomScenes maker(20240612u, kCanvas);
        for (int i = 0; i < kScenes; ++i) {
            scenes.push_back(maker.next());
            readBack.push_back(std::make_unique<ReadBackHitTest>(scenes.back().board.get(), kCanvas));
        }
        AutoreleasePool::shared().drain();
        ready_ = true;
    }
    std::unique_ptr<GLContext> context_;
    bool ready_ = false;
};

ShotResult cpuShot(Bench& b, std::size_t i) {
    const RandomScene& s = b.scenes[i];
    return b.cpu.resolve(*s.shot, s.constBodies(), s.constItems(), s.mode);
}

ShotResult readBackShot(Bench& b, std::size_t i) {
    RandomScene& s = b.scenes[i];
    return b.readBack[i]->resolve(s.shot, s.bodies, s.items, s.mode);
}

template <ShotResult (*Shot)(Bench&, std::size_t)>
void runOne(benchmark::State& state) {
    Bench& b = Bench::get();
    if (!b.ready()) {
        state.SkipWithError("no GL ES 2 context or no sheets");
        return;
    }
    std::size_t i = 0;
    for (auto _ : state) {
        ShotResult r = Shot(b, i);
        benchmark::DoNotOptimize(r.hits.data());
        i = (i + 1) % b.scenes.size();
    }
    state.counters["shots"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

double usSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

// Both methods over the whole set in turn, so that the machine's load weighs
// on both alike; the ratio is taken from these runs.
void Pair_Shot(benchmark::State& state) {
    Bench& b = Bench::get();
    if (!b.ready()) {
        state.SkipWithError("no GL ES 2 context or no sheets");
        return;
    }
    double cpuUs = 0, readBackUs = 0;
    long shots = 0, disagree = 0;
    std::vector<ShotResult> verdicts(b.scenes.size());
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < b.scenes.size(); ++i) verdicts[i] = readBackShot(b, i);
        readBackUs += usSince(t0);
        t0 = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < b.scenes.size(); ++i) {
            ShotResult r = cpuShot(b, i);
            disagree += r.hits != verdicts[i].hits || r.blockedBy != verdicts[i].blockedBy;
        }
        cpuUs += usSince(t0);
        shots += long(b.scenes.size());
    }
    if (disagree) state.SkipWithError("the two methods disagree");
    state.counters["cpu_us"] = cpuUs / double(shots);
    state.counters["readback_us"] = readBackUs / double(shots);
    state.counters["ratio"] = cpuUs > 0 ? readBackUs / cpuUs : 0;
}

BENCHMARK(runOne<cpuShot>)->Name("Cpu_Shot")->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(runOne<readBackShot>)->Name("ReadBack_Shot")->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(Pair_Shot)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(4.0);

// Console output plus a closing summary of the paired runs.
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred || r.run_type != Run::RT_Iteration) continue;
            auto c = r.counters.find("cpu_us"), g = r.counters.find("readback_us");
            if (c == r.counters.end() || g == r.counters.end()) continue;
            pairs_[r.benchmark_name()] = {c->second.value, g->second.value};
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nSummary (%d scenes, both methods in turn, identical verdicts; mean time per shot):\n",
                    kScenes);
        for (const auto& e : pairs_)
            std::printf("  %-12s CPU %8.2f us  read-back %8.1f us  ratio %.0fx\n", e.first.c_str(),
                        e.second.first, e.second.second,
                        e.second.first > 0 ? e.second.second / e.second.first : 0.0);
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
