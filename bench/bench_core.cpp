// Scene-graph cost without drawing: what a frame spends in the engine before
// the renderer sees the tree, and the per-object costs behind it.
//
// Workloads:
//   Frame_MoveChain/N     Director::stepFrame over N sprites, each with a
//                         scheduled update and a RepeatForever of a Sequence of
//                         MoveBy / DelayTime / CallFunc / MoveBy back (a
//                         creature pacing and reporting its turn)
//   Frame_Animate/N       the same with a looping 8-frame Animate on real
//                         sprite frames (the walk cycle of a creature)
//   SceneBuildTeardown/N  building that scene (add, run the chain, schedule
//                         the update) and tearing it down again
//   NodeChurn/M           one short-lived node made and destroyed while M
//                         updates are scheduled (bullets, sparks, labels)
//   Transform_Walk*       world transforms of every node, parent's world times
//                         the node's own, as the renderer composes them, with
//                         every node moved first (a deep chain, a wide layer)
//   NodeToWorld/depth     Node::nodeToWorldTransform of a leaf at that depth in
//                         a still tree (hit tests, convertToNodeSpace)
//   TouchDispatch/M       one touch (began, 8 moves, ended) through M layers
//                         that test their bounding box; the last one claims
//   Autorelease*          handing objects to the pool and draining it
//
// Rates: items/s counts nodes stepped, transforms computed, touch events or
// objects, as each benchmark says.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"
#include "engine/runtime/Touch.h"
#include "engine/runtime/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kAnimationFrames = 8;
constexpr double kMinTime = 0.1;  // seconds per benchmark: the program runs in a few seconds

// A creature stand-in: a sprite whose per-frame update bobs it and counts its
// turns (the CallFunc of its chain bumps turns_).
class Walker : public Sprite {
  public:
    static Walker* create(SpriteFrame* frame) {
        Walker* w = new Walker();
        if (!w->initWithSpriteFrame(frame)) {
            delete w;
            return nullptr;
        }
        w->autorelease();
        return w;
    }
    void update(float dt) override {
        phase_ += dt;
        if (phase_ > 1.f) phase_ -= 1.f;
        setRotation(phase_ * 4.f - 2.f);
    }
    void turn() { ++turns_; }
    std::uint64_t turns() const { return turns_; }

  private:
    float phase_ = 0;
    std::uint64_t turns_ = 0;
};

// Eight 64x96 frames side by side on one CPU-side texture (no GL needed:
// textures upload lazily, and nothing here draws).
struct Sheet {
    RefPtr<Texture2D> texture;
    std::vector<RefPtr<SpriteFrame>> frames;

    static Sheet& get() {
        static Sheet sheet;
        if (!sheet.texture) {
            Image img;
            img.width = 64 * kAnimationFrames;
            img.height = 96;
            img.pixels.assign(std::size_t(img.width) * img.height * 4, 200);
            sheet.texture = Texture2D::createWithImage(std::move(img), "bench sheet");
            for (int f = 0; f < kAnimationFrames; ++f)
                sheet.frames.push_back(
                    SpriteFrame::create(sheet.texture.get(), Rect(float(f * 64), 0, 64, 96)));
            AutoreleasePool::shared().drain();
        }
        return sheet;
    }
};

enum class Chain { Move, Animate };

Action* makeChain(Chain kind, Walker* w, int i) {
    if (kind == Chain::Move) {
        // Durations differ a little per node so that the call-backs spread over frames.
        float d = 0.4f + float(i % 7) * 0.05f;
        return RepeatForever::create(Sequence::create(
            MoveBy::create(d, Vec2(40, 0)), DelayTime::create(0.25f), CallFunc::create([w] { w->turn(); }),
            MoveBy::create(d, Vec2(-40, 0)), DelayTime::create(0.1f)));
    }
    std::vector<Ref*> frames;
    const Sheet& sheet = Sheet::get();
    for (int f = 0; f < kAnimationFrames; ++f)
        frames.push_back(sheet.frames[std::size_t((f + i) % kAnimationFrames)].get());
    return RepeatForever::create(Animate::create(Animation::create(frames, 0.08f + float(i % 5) * 0.01f)));
}

// A running scene of n walkers under one layer, spread over the canvas.
Scene* buildScene(int n, Chain kind) {
    const Sheet& sheet = Sheet::get();
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    for (int i = 0; i < n; ++i) {
        Walker* w = Walker::create(sheet.frames[std::size_t(i % kAnimationFrames)].get());
        w->setPosition(float(i % 100) * 9.6f, float(i / 100 % 64) * 10.f);
        layer->addChild(w, i % 3);
        w->runAction(makeChain(kind, w, i));
        w->scheduleUpdate();
    }
    return scene;
}

// The scene the frame benchmarks share: Google Benchmark calls a benchmark
// function several times while it settles the iteration count, and a
// 10,000-node scene takes longer to build than to measure.
struct SharedScene {
    Chain kind = Chain::Move;
    int nodes = -1;
};
SharedScene g_shared;

// Engine state of the previous benchmark goes, and the log stays quiet.
// Timers and actions are dropped in bulk first: node by node, the teardown of
// a 10,000-node scene alone would take longer than the benchmark
// (SceneBuildTeardown measures that path).
void freshEngine() {
    setLogLevel(LogLevel::Warning);
    Director* director = Director::getInstance();
    director->getScheduler()->unscheduleAll();
    director->getActionManager()->removeAllActions();
    Director::resetForTests();
    g_shared.nodes = -1;
}

// A running scene of n walkers with their chains under way.
Scene* sharedScene(int n, Chain kind) {
    Director* director = Director::getInstance();
    if (g_shared.nodes != n || g_shared.kind != kind || !director->getRunningScene()) {
        freshEngine();
        director->runWithScene(buildScene(n, kind));
        for (int i = 0; i < 10; ++i) director->stepFrame(kFrame);
        g_shared.nodes = n;
        g_shared.kind = kind;
    }
    return director->getRunningScene();
}

std::uint64_t turnsOf(Scene* scene) {
    std::uint64_t turns = 0;
    for (Node* child : scene->getChildren()[0]->getChildren()) turns += static_cast<Walker*>(child)->turns();
    return turns;
}

void runFrames(benchmark::State& state, Chain kind) {
    const int n = int(state.range(0));
    Director* director = Director::getInstance();
    const std::uint64_t turnsBefore = turnsOf(sharedScene(n, kind));
    for (auto _ : state) director->stepFrame(kFrame);
    // Three seconds of frames bring every pacing creature to its call-back at least once.
    if (kind == Chain::Move && state.iterations() >= 180 &&
        turnsOf(director->getRunningScene()) == turnsBefore)
        state.SkipWithError("the call-backs of the chains never ran");
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["nodes"] = n;
}

void Frame_MoveChain(benchmark::State& state) {
    runFrames(state, Chain::Move);
}
void Frame_Animate(benchmark::State& state) {
    runFrames(state, Chain::Animate);
}
BENCHMARK(Frame_MoveChain)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->MinTime(kMinTime);
BENCHMARK(Frame_Animate)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->MinTime(kMinTime);

// Entering a level and leaving it: the scene is built, entered, stepped once,
// replaced by an empty scene and freed. items/s counts nodes.
void SceneBuildTeardown(benchmark::State& state) {
    freshEngine();
    const int n = int(state.range(0));
    Director* director = Director::getInstance();
    director->runWithScene(Scene::create());
    director->stepFrame(kFrame);
    for (auto _ : state) {
        director->replaceScene(buildScene(n, Chain::Move));
        director->stepFrame(kFrame);
        director->replaceScene(Scene::create());
        director->stepFrame(kFrame);
        AutoreleasePool::shared().drain();
    }
    state.SetItemsProcessed(state.iterations() * n);
    freshEngine();
}
BENCHMARK(SceneBuildTeardown)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(kMinTime);

// One node made, added, removed and freed while m other nodes have updates
// scheduled: the cost a bullet or a spark pays for being born and dying.
void NodeChurn(benchmark::State& state) {
    const int m = int(state.range(0));
    Node* layer = sharedScene(m, Chain::Move)->getChildren()[0];
    for (auto _ : state) {
        Node* spark = Node::create();
        layer->addChild(spark);
        spark->removeFromParent();
        AutoreleasePool::shared().drain();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["scheduled"] = m;
}
BENCHMARK(NodeChurn)->Arg(100)->Arg(1000)->Arg(4000)->MinTime(kMinTime);

// --- transforms ---------------------------------------------------------------

// Composes every world transform of the tree the way the renderer does.
void walk(const Node* node, const AffineTransform& parentWorld, AffineTransform& sink) {
    const AffineTransform world = parentWorld.concat(node->nodeToParentTransform());
    sink.tx += world.tx;
    sink.ty += world.ty;
    for (const Node* child : node->getChildren()) walk(child, world, sink);
}

void moveAll(std::vector<Node*>& nodes, int tick) {
    const float dx = (tick & 1) ? 0.5f : -0.5f;
    for (Node* n : nodes) n->setPosition(n->getPositionX() + dx, n->getPositionY());
}

void runWalk(benchmark::State& state, RefPtr<Node> root, std::vector<Node*> nodes) {
    AffineTransform sink;
    int tick = 0;
    for (auto _ : state) {
        moveAll(nodes, ++tick);
        walk(root.get(), AffineTransform::identity(), sink);
        benchmark::DoNotOptimize(sink);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(nodes.size()));
}

// A chain of nodes, each rotated and scaled a little relative to its parent.
RefPtr<Node> makeChainTree(int depth, std::vector<Node*>& nodes) {
    RefPtr<Node> root = Node::create();
    Node* parent = root.get();
    for (int i = 0; i < depth; ++i) {
        Node* n = Node::create();
        n->setContentSize(Size(20, 20));
        n->setAnchorPoint(Vec2(0.5f, 0.5f));
        n->setPosition(3, 1);
        n->setRotation(1.5f);
        n->setScale(0.999f);
        parent->addChild(n);
        nodes.push_back(n);
        parent = n;
    }
    AutoreleasePool::shared().drain();
    return root;
}

void Transform_WalkDeep(benchmark::State& state) {
    std::vector<Node*> nodes;
    RefPtr<Node> root = makeChainTree(int(state.range(0)), nodes);
    runWalk(state, root, nodes);
}
BENCHMARK(Transform_WalkDeep)->Arg(1000)->MinTime(kMinTime);

// One layer holding n sprites-to-be (rotated, scaled), like a busy board.
void Transform_WalkWide(benchmark::State& state) {
    const int n = int(state.range(0));
    RefPtr<Node> root = Node::create();
    std::vector<Node*> nodes;
    for (int i = 0; i < n; ++i) {
        Node* c = Node::create();
        c->setContentSize(Size(64, 96));
        c->setAnchorPoint(Vec2(0.5f, 0.5f));
        c->setPosition(float(i % 100) * 9.6f, float(i / 100 % 64) * 10.f);
        c->setRotation(float(i % 30));
        c->setScale(0.5f + float(i % 4) * 0.25f);
        root->addChild(c, i % 3);
        nodes.push_back(c);
    }
    AutoreleasePool::shared().drain();
    runWalk(state, root, nodes);
}
BENCHMARK(Transform_WalkWide)->Arg(10000)->MinTime(kMinTime);

// The leaf of a still chain asks for its world transform (what a hit test or
// convertToNodeSpace pays): the local transforms are cached, the walk up to
// the root is not.
void NodeToWorld(benchmark::State& state) {
    std::vector<Node*> nodes;
    RefPtr<Node> root = makeChainTree(int(state.range(0)), nodes);
    Node* leaf = nodes.back();
    for (auto _ : state) benchmark::DoNotOptimize(leaf->nodeToWorldTransform());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(NodeToWorld)->Arg(8)->Arg(64)->Arg(512)->MinTime(kMinTime);

// --- touches --------------------------------------------------------------------

// A button-like handler: claims touches inside its box, if it is the claimer.
class HitLayer : public Layer {
  public:
    static HitLayer* create() { return createAutoreleased<HitLayer>(); }
    bool onTouchBegan(Touch* touch) override {
        ++calls;
        Vec2 p = convertTouchToNodeSpace(touch);
        return claims && Rect(0, 0, 40, 40).containsPoint(p);
    }
    void onTouchMoved(Touch*) override { ++calls; }
    void onTouchEnded(Touch*) override { ++calls; }
    bool claims = false;
    std::uint64_t calls = 0;
};

void TouchDispatch(benchmark::State& state) {
    freshEngine();
    const int m = int(state.range(0));
    TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher();
    std::vector<RefPtr<HitLayer>> layers;
    for (int i = 0; i < m; ++i) {
        RefPtr<HitLayer> l = HitLayer::create();
        l->setContentSize(Size(40, 40));
        l->setPosition(float(i % 20) * 48.f, float(i / 20 % 13) * 48.f);
        l->claims = i == m - 1;
        if (l->claims) l->setPosition(0, 0);
        dispatcher->addTargetedDelegate(l.get(), i, true);  // the claimer comes last
        layers.push_back(l);
    }
    AutoreleasePool::shared().drain();
    const Vec2 at(10, 10);
    for (auto _ : state) {
        dispatcher->touchesBegan({{1, at}});
        for (int k = 0; k < 8; ++k) dispatcher->touchesMoved({{1, at + Vec2(float(k), 0)}});
        dispatcher->touchesEnded({{1, at}});
    }
    if (layers.back()->calls != std::uint64_t(state.iterations()) * 10)
        state.SkipWithError("the claiming layer missed events");
    state.SetItemsProcessed(state.iterations() * 10);  // touch events
    state.counters["handlers"] = m;
    for (auto& l : layers) dispatcher->removeDelegate(l.get());
    freshEngine();
}
BENCHMARK(TouchDispatch)->Arg(10)->Arg(100)->Arg(1000)->MinTime(kMinTime);

// --- autorelease pool -------------------------------------------------------------

// The garbage of a busy frame: actions made and dropped, freed by the drain.
void Autorelease_CreateDrain(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) benchmark::DoNotOptimize(MoveBy::create(0.2f, Vec2(1, 0)));
        AutoreleasePool::shared().drain();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(Autorelease_CreateDrain)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->MinTime(kMinTime);

// The pool's own cost: objects that live on are handed over and released.
void Autorelease_RetainedDrain(benchmark::State& state) {
    const int n = int(state.range(0));
    std::vector<RefPtr<Node>> keep;
    for (int i = 0; i < n; ++i) keep.emplace_back(Node::create());
    AutoreleasePool::shared().drain();
    for (auto _ : state) {
        for (auto& node : keep) {
            node->retain();
            node->autorelease();
        }
        AutoreleasePool::shared().drain();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(Autorelease_RetainedDrain)->Arg(10000)->Unit(benchmark::kMicrosecond)->MinTime(kMinTime);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    freshEngine();  // the shared scene goes before the statics it uses
    return 0;
}
