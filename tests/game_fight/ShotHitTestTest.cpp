// The CPU hit test against the read-back reference: hand-made cases with
// known answers, then random scenes from the real sheets with identical verdicts.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "FightFixture.h"
#include "RandomScenes.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "fight/ShotHitTest.h"

using namespace engine;
using namespace fighttest;

namespace {

// Checks ShotHitTest, which works on the CPU, against fixed answers and against ReadBackHitTest,
// which draws the same sprites. The helpers make small generated textures and place sprites on a
// board. The hand-made table is run through both testers, the null, zero-canvas and off-canvas
// checks use the CPU one alone, and the random run compares the two verdicts scene by scene.
// Textures are sampled nearest, so that a drawn pixel shows one texel instead of a blend.
Texture2D* texture(int w, int h, const std::function<Color4B(int, int)>& fn) {
    Image img;
    img.width = w;
    img.height = h;
    img.pixels.resize(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color4B c = fn(x, y);
            // Rows are packed without padding, four bytes per pixel: in a 40-wide image, pixel (3,
            // 2) starts at byte (2 * 40 + 3) * 4 = 332.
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

// The anchor is put at the lower-left corner, so position is that corner. Depth is the negated y
// cut to a whole number: y 100 gives -100 and y 110 gives -110, so the lower sprite is drawn
// later, in front. The board holds the sprite, and the returned pointer is good while the board
// lives.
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
    // With its corner at 100, the hole spans 115 to 125 on both axes, so a 4x4 shot at 118 lies
    // wholly inside it.
    RefPtr<Texture2D> holed = texture(40, 40, [](int x, int y) {
        bool hole = x >= 15 && x < 25 && y >= 15 && y < 25;
        return hole ? Color4B(0, 0, 0, 0) : Color4B(90, 40, 30, 255);
    });
    // Black has full alpha but no colour, so a test that judged bodies by colour would miss it.
    RefPtr<Texture2D> black = texture(40, 40, [](int, int) { return Color4B(0, 0, 0, 255); });
    // Flipped at x 100, the opaque columns cover 120 to 140: a shot at 104 misses and one at 130
    // hits.
    RefPtr<Texture2D> left = texture(
        40, 40, [](int x, int) { return x < 20 ? Color4B(200, 200, 200, 255) : Color4B(0, 0, 0, 0); });
    RefPtr<Texture2D> shotPicture = texture(4, 4, [](int, int) { return Color4B(0, 255, 0, 255); });
    RefPtr<Texture2D> redOnly = texture(4, 4, [](int, int) { return Color4B(255, 0, 0, 255); });
    // A trimmed frame: 20x20 drawn pixels inside a 40x40 picture, 10 from the left and bottom.
    RefPtr<Texture2D> page = texture(20, 20, [](int, int) { return Color4B(120, 120, 120, 255); });
    // Placed at 100, the drawn part spans 110 to 130. A 4-point shot at 104 ends at 108 and
    // misses, while one at 107 ends at 111 and overlaps by one point.
    RefPtr<SpriteFrame> trimmed =
        SpriteFrame::create(page.get(), Rect(0, 0, 20, 20), false, Vec2(0, 0), Size(40, 40));

    struct Body {
        Texture2D* tex;
        Vec2 at;
        bool flipX = false;
        bool useTrimmed = false;
    };
    // hits holds indexes into bodies and blockedBy an index into items, with -1 for none. A null
    // shotTex selects the plain green shot picture.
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
    // In the same-band case, y 100.6 and 100.2 both cut to depth -100, so the order of adding
    // decides and body 1 wins. In the case of several spread hits, the shot covers x 120 to 124
    // and y 128 to 132: body 0 lies under all of it, body 1 from y 130 up, body 3 up to y 130, and
    // body 2 at x 300 is far away.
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
        // The shot stays hidden and must still be judged; the read-back shows it just for its own
        // pass.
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
        ReadBackHitTest gpu(board.get(), Size(kCanvasWidth, kCanvasHeight));
        ShotResult got =
            cpu.resolve(*shot, {bodies.begin(), bodies.end()}, {items.begin(), items.end()}, c.mode);
        ShotResult ref = gpu.resolve(shot, bodies, items, c.mode);
        // Both testers are held to the table, not to each other, so a mistake they share still
        // fails.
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
    // Null entries are skipped but keep their place: the body is reported as index 1, and the null
    // item blocks nothing.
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
    // The two still overlap, from x -16 to -12, but that strip lies left of the canvas edge at 0.
    shot->setPosition(Vec2(-16, 12));
    EXPECT_FALSE(cpu.overlaps(*body, *shot));
}

// Random scenes from the real sheets (RandomScenes): every verdict must be
// the reference's, and the scenes must reach every outcome.
TEST_F(FightTest, AgreesWithTheReadBackOnRandomScenes) {
    constexpr int kCases = 10000;
    const Size canvas(kCanvasWidth, kCanvasHeight);
    // The fixed seed repeats the same scenes, so a scene number in the failure text can be found
    // again.
    RandomScenes scenes(20240612u, canvas);
    ShotHitTest cpu(canvas, 1.f);
    int disagree = 0, hits = 0, blocked = 0, spreadMulti = 0, misses = 0;
    std::string firstFailures;
    for (int n = 0; n < kCases; ++n) {
        RandomScene scene = scenes.next();
        ReadBackHitTest gpu(scene.board.get(), canvas);
        ShotResult got = cpu.resolve(*scene.shot, scene.constBodies(), scene.constItems(), scene.mode);
        ShotResult ref = gpu.resolve(scene.shot, scene.bodies, scene.items, scene.mode);
        if (got.hits != ref.hits || got.blockedBy != ref.blockedBy) {
            if (++disagree <= 5)
                firstFailures += "scene " + std::to_string(n) + ": cpu " + describe(got) + ", read-back " +
                                 describe(ref) + "\n";
        }
        // Blocked is tested first because a blocked result has no hits either and would otherwise
        // count as a miss.
        if (ref.blockedBy >= 0)
            ++blocked;
        else if (ref.hits.empty())
            ++misses;
        else
            ++hits;
        // More than one hit can come only from a spread, as a single-target shot returns one body
        // at most.
        if (ref.hits.size() > 1) ++spreadMulti;
        // Lets go of the scene's autoreleased objects now; without it they would pile up over
        // 10000 scenes. The board outlives the drain through the scene's RefPtr.
        AutoreleasePool::shared().drain();
    }
    std::printf("%d scenes: %d hit, %d blocked, %d missed, %d spreads hit several; %d disagree\n", kCases,
                hits, blocked, misses, spreadMulti, disagree);
    EXPECT_EQ(disagree, 0) << firstFailures;
    // Agreement would mean little if nearly every scene missed, so the run needs more than 2000
    // hits, 200 blocked shots, 500 misses and 200 spreads with several hits.
    EXPECT_GT(hits, kCases / 5);
    EXPECT_GT(blocked, kCases / 50);
    EXPECT_GT(misses, kCases / 20);
    EXPECT_GT(spreadMulti, kCases / 50);
}
