// The CPU hit test against the read-back reference: hand-made cases with
// known answers, then random scenes from the real sheets with identical verdicts.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "FightFixture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "fight/ShotHitTest.h"

using namespace engine;
using namespace fighttest;

namespace {

Texture2D* texture(int w, int h, const std::function<Color4B(int, int)>& fn) {
    Image img;
    img.width = w;
    img.height = h;
    img.pixels.resize(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color4B c = fn(x, y);
            std::uint8_t* p = &img.pixels[(std::size_t(y) * w + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    Texture2D* t = Texture2D::createWithImage(img, "generated");
    t->setAliasTexParameters();
    return t;
}

Sprite* sprite(Node* board, Texture2D* tex, Vec2 position) {
    Sprite* s = Sprite::createWithTexture(tex);
    s->setAnchorPoint(Vec2());
    s->setPosition(position);
    board->addChild(s, int(-position.y));
    return s;
}

std::string describe(const ShotResult& r) {
    std::string s = "hits {";
    for (int i : r.hits) s += " " + std::to_string(i);
    return s + " } blockedBy " + std::to_string(r.blockedBy);
}

}  // namespace

// Scenes on a 40x40-point body with a transparent 10x10 hole in its middle,
// a small green shot area, and scenery of the same size.
TEST_F(FightTest, HandMadeScenesGiveTheExpectedTargets) {
    RefPtr<Texture2D> holed = texture(40, 40, [](int x, int y) {
        bool hole = x >= 15 && x < 25 && y >= 15 && y < 25;
        return hole ? Color4B(0, 0, 0, 0) : Color4B(90, 40, 30, 255);
    });
    RefPtr<Texture2D> black = texture(40, 40, [](int, int) { return Color4B(0, 0, 0, 255); });
    RefPtr<Texture2D> left = texture(
        40, 40, [](int x, int) { return x < 20 ? Color4B(200, 200, 200, 255) : Color4B(0, 0, 0, 0); });
    RefPtr<Texture2D> shotPicture = texture(4, 4, [](int, int) { return Color4B(0, 255, 0, 255); });
    RefPtr<Texture2D> redOnly = texture(4, 4, [](int, int) { return Color4B(255, 0, 0, 255); });
    // A trimmed frame: 20x20 drawn pixels inside a 40x40 picture, 10 from the left and bottom.
    RefPtr<Texture2D> page = texture(20, 20, [](int, int) { return Color4B(120, 120, 120, 255); });
    RefPtr<SpriteFrame> trimmed =
        SpriteFrame::create(page.get(), Rect(0, 0, 20, 20), false, Vec2(0, 0), Size(40, 40));

    struct Body {
        Texture2D* tex;
        Vec2 at;
        bool flipX = false;
        bool useTrimmed = false;
    };
    struct Case {
        const char* name;
        std::vector<Body> bodies;
        std::vector<Vec2> items;  // black squares
        Vec2 shot;                // lower-left corner of the 4x4 shot area
        ShotMode mode;
        std::vector<int> hits;
        int blockedBy;
        Texture2D* shotTex = nullptr;
    };
    const std::vector<Case> cases = {
        {"opaque pixels under the shot",
         {{holed, {100, 100}}},
         {},
         {105, 105},
         ShotMode::SingleTarget,
         {0},
         -1},
        {"through the transparent hole",
         {{holed, {100, 100}}},
         {},
         {118, 118},
         ShotMode::SingleTarget,
         {},
         -1},
        {"through the hole onto the body behind",
         {{holed, {100, 100}}, {holed, {110, 110}}},
         {},
         {118, 118},
         ShotMode::SingleTarget,
         {1},
         -1},
        {"two overlapping bodies: the lower one",
         {{holed, {100, 110}}, {holed, {100, 100}}},
         {},
         {105, 112},
         ShotMode::SingleTarget,
         {1},
         -1},
        {"same depth band: the later arrival is drawn in front",
         {{holed, {100, 100.6f}}, {holed, {100, 100.2f}}},
         {},
         {105, 105},
         ShotMode::SingleTarget,
         {1},
         -1},
        {"just outside the trimmed edge, inside the box",
         {{nullptr, {100, 100}, false, true}},
         {},
         {104, 104},
         ShotMode::SingleTarget,
         {},
         -1},
        {"just inside the trimmed edge",
         {{nullptr, {100, 100}, false, true}},
         {},
         {107, 107},
         ShotMode::SingleTarget,
         {0},
         -1},
        {"flipped: the opaque half moves to the right",
         {{left, {100, 100}, true}},
         {},
         {104, 110},
         ShotMode::SingleTarget,
         {},
         -1},
        {"flipped, shot on the right half",
         {{left, {100, 100}, true}},
         {},
         {130, 110},
         ShotMode::SingleTarget,
         {0},
         -1},
        {"black pixels are drawn pixels",
         {{black, {100, 100}}},
         {},
         {110, 110},
         ShotMode::SingleTarget,
         {0},
         -1},
        {"scenery in front covers",
         {{holed, {100, 100}}},
         {{95, 95}},
         {105, 105},
         ShotMode::SingleTarget,
         {},
         0},
        {"scenery behind does not",
         {{holed, {100, 100}}},
         {{105, 120}},
         {106, 124},
         ShotMode::SingleTarget,
         {0},
         -1},
        {"scenery in front, away from the shot",
         {{holed, {100, 100}}},
         {{60, 90}},
         {130, 130},
         ShotMode::SingleTarget,
         {0},
         -1},
        {"scenery does not stop a spread",
         {{holed, {100, 100}}},
         {{95, 95}},
         {105, 105},
         ShotMode::Spread,
         {0},
         -1},
        {"spread hits every body under it",
         {{holed, {100, 100}}, {holed, {102, 130}}, {holed, {300, 100}}, {holed, {96, 90}}},
         {},
         {120, 128},
         ShotMode::Spread,
         {0, 1, 3},
         -1},
        {"only green marks the shot area",
         {{holed, {100, 100}}},
         {},
         {105, 105},
         ShotMode::SingleTarget,
         {},
         -1,
         redOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> board = Node::create();
        Sprite* shot = sprite(board.get(), c.shotTex ? c.shotTex : shotPicture.get(), c.shot);
        shot->setVisible(false);
        std::vector<Sprite*> items;
        for (Vec2 p : c.items) items.push_back(sprite(board.get(), black, p));
        std::vector<Sprite*> bodies;
        for (const Body& b : c.bodies) {
            Sprite* s =
                b.useTrimmed ? Sprite::createWithSpriteFrame(trimmed) : Sprite::createWithTexture(b.tex);
            s->setAnchorPoint(Vec2());
            s->setPosition(b.at);
            s->setFlipX(b.flipX);
            board->addChild(s, int(-b.at.y));
            bodies.push_back(s);
        }
        ShotHitTest cpu(Size(kCanvasWidth, kCanvasHeight), 1.f);
        ReadBackHitTest gpu(board.get());
        ShotResult got =
            cpu.resolve(*shot, {bodies.begin(), bodies.end()}, {items.begin(), items.end()}, c.mode);
        ShotResult ref = gpu.resolve(shot, bodies, items, c.mode);
        EXPECT_EQ(got.hits, c.hits) << describe(got);
        EXPECT_EQ(got.blockedBy, c.blockedBy) << describe(got);
        EXPECT_EQ(ref.hits, c.hits) << "reference: " << describe(ref);
        EXPECT_EQ(ref.blockedBy, c.blockedBy) << "reference: " << describe(ref);
    }
}

TEST_F(FightTest, NullSpritesAndEmptyCanvasAreSafe) {
    RefPtr<Texture2D> solid = texture(8, 8, [](int, int) { return Color4B(0, 255, 0, 255); });
    RefPtr<Node> board = Node::create();
    Sprite* shot = sprite(board.get(), solid, Vec2(10, 10));
    Sprite* body = sprite(board.get(), solid, Vec2(12, 12));
    ShotHitTest cpu(Size(kCanvasWidth, kCanvasHeight), 1.f);
    ShotResult r = cpu.resolve(*shot, {nullptr, body}, {nullptr}, ShotMode::SingleTarget);
    EXPECT_EQ(r.hits, std::vector<int>{1});
    EXPECT_EQ(r.blockedBy, -1);
    // A picture without CPU pixels (a render target) cannot be hit.
    RefPtr<RenderTexture> target = RenderTexture::create(8, 8);
    Sprite* drawnOnly = sprite(board.get(), target->getTexture(), Vec2(12, 12));
    EXPECT_FALSE(cpu.overlaps(*drawnOnly, *shot));
    EXPECT_FALSE(ShotHitTest(Size(0, 0), 1.f).overlaps(*body, *shot));
    // Bodies off the canvas are never hit: the canvas holds nothing there.
    body->setPosition(Vec2(-20, 10));
    shot->setPosition(Vec2(-16, 12));
    EXPECT_FALSE(cpu.overlaps(*body, *shot));
}

// Random scenes from the real sheets: creatures (frames, flips, scales,
// opacity, tints, a showing health bar), scenery in front and behind, some
// of it rotated, the three shot pictures, and crosshairs up to the canvas
// edges. Every verdict must be the reference's.
TEST_F(FightTest, AgreesWithTheReadBackOnRandomScenes) {
    constexpr int kCases = 10000;
    std::mt19937 rng(20240612u);
    auto uniform = [&](float lo, float hi) { return lo + (hi - lo) * float(rng() >> 8) / 16777216.f; };
    auto chance = [&](float p) { return uniform(0, 1) < p; };
    auto pick = [&](const std::vector<std::string>& v) { return v[rng() % v.size()]; };

    std::vector<std::string> monsters;
    for (const std::string& f : framesOf("monsters.plist"))
        if (f.rfind("monsterEnergyBar", 0) != 0 && f.rfind("blood", 0) != 0) monsters.push_back(f);
    std::vector<std::vector<std::string>> itemSheets;
    for (const char* s :
         {"items_city.plist", "items_graveyard.plist", "items_carnival.plist", "items_hell.plist"})
        itemSheets.push_back(framesOf(s));
    ASSERT_GT(monsters.size(), 50u);

    ShotHitTest cpu(Size(kCanvasWidth, kCanvasHeight), 1.f);
    int disagree = 0, hits = 0, blocked = 0, spreadMulti = 0, misses = 0;
    std::string firstFailures;
    for (int n = 0; n < kCases; ++n) {
        RefPtr<Node> board = Node::create();
        ReadBackHitTest gpu(board.get());
        float r = uniform(0, 1);
        const char* picture = r < 0.45f ? "bulletA.png" : r < 0.65f ? "bullet.png" : "bulletExtendedA.png";
        ShotMode mode = r < 0.65f ? ShotMode::SingleTarget : ShotMode::Spread;
        Vec2 cross(uniform(0, kCanvasWidth), uniform(0, kCanvasHeight));
        if (chance(0.08f)) cross.x = uniform(-10, 30);
        if (chance(0.05f)) cross.y = uniform(kCanvasHeight - 30, kCanvasHeight + 10);
        Sprite* shot = place(board.get(), picture, cross, Vec2(0.5f, 0.5f));
        shot->setVisible(false);

        std::vector<Sprite*> items;
        int itemCount = int(rng() % 4);
        const std::vector<std::string>& sheet = itemSheets[rng() % itemSheets.size()];
        for (int k = 0; k < itemCount; ++k) {
            Sprite* item = place(board.get(), pick(sheet), Vec2());
            Size size = item->getContentSize();
            Vec2 anchor = chance(0.5f) ? Vec2(0.5f, 0.5f) : Vec2(0, 0);
            item->setAnchorPoint(anchor);
            item->setScale(uniform(0.6f, 1.3f));
            item->setFlipX(chance(0.3f));
            if (chance(0.1f)) item->setRotation(uniform(-40, 40));
            Vec2 at(cross.x - uniform(-0.2f, 1.f) * size.width * item->getScaleX() * (1 - anchor.x),
                    cross.y - uniform(-0.2f, 1.f) * size.height * item->getScaleY() * (1 - anchor.y));
            item->setPosition(at);
            board->reorderChild(item, int(-at.y));
            items.push_back(item);
        }
        std::vector<Sprite*> bodies;
        int bodyCount = 1 + int(rng() % 5);
        for (int k = 0; k < bodyCount; ++k) {
            Sprite* body = place(board.get(), pick(monsters), Vec2());
            float scale = chance(0.2f) ? 1.f : uniform(0.6f, 1.5f);
            body->setScale(scale);
            body->setFlipX(chance(0.5f));
            body->setFlipY(chance(0.05f));
            if (chance(0.1f)) body->setOpacity(std::uint8_t(rng() % 256));
            if (chance(0.1f))
                body->setColor(Color3B(std::uint8_t(rng()), std::uint8_t(rng()), std::uint8_t(rng())));
            Size size = body->getContentSize();
            Vec2 at(cross.x - uniform(-0.1f, 1.1f) * size.width * scale,
                    cross.y - uniform(-0.1f, 1.1f) * size.height * scale);
            if (scale == 1.f && chance(0.5f)) at = Vec2(std::round(at.x), std::round(at.y));
            body->setPosition(at);
            board->reorderChild(body, int(-at.y));
            if (chance(0.3f)) {
                for (Color3B tint : {Color3B(0, 0, 0), Color3B(200, 0, 0)}) {
                    Sprite* bar = Sprite::createWithSpriteFrameName("monsterEnergyBar.png");
                    bar->setAnchorPoint(Vec2(0, 1));
                    bar->setPosition(Vec2(0, -10));
                    bar->setColor(tint);
                    bar->setScaleX(size.width / bar->getContentSize().width * uniform(0.2f, 1.f));
                    body->addChild(bar);
                }
            }
            bodies.push_back(body);
        }

        ShotResult got =
            cpu.resolve(*shot, {bodies.begin(), bodies.end()}, {items.begin(), items.end()}, mode);
        ShotResult ref = gpu.resolve(shot, bodies, items, mode);
        if (got.hits != ref.hits || got.blockedBy != ref.blockedBy) {
            ++disagree;
            if (disagree <= 5)
                firstFailures += "case " + std::to_string(n) + ": cpu " + describe(got) + ", read-back " +
                                 describe(ref) + "\n";
        }
        if (ref.blockedBy >= 0)
            ++blocked;
        else if (ref.hits.empty())
            ++misses;
        else
            ++hits;
        if (ref.hits.size() > 1) ++spreadMulti;
        AutoreleasePool::shared().drain();
    }
    std::printf("%d scenes: %d hit, %d blocked, %d missed, %d spreads hit several; %d disagree\n", kCases,
                hits, blocked, misses, spreadMulti, disagree);
    EXPECT_EQ(disagree, 0) << firstFailures;
    // The scenes exercise every outcome.
    EXPECT_GT(hits, kCases / 5);
    EXPECT_GT(blocked, kCases / 50);
    EXPECT_GT(misses, kCases / 20);
    EXPECT_GT(spreadMulti, kCases / 50);
}
