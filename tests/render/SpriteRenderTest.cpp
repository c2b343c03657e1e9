// Sprites read back from the GL framebuffer: where the texels land under
// position, anchor, scale, rotation, flip and a parent's transform; overlap
// order; tint and opacity; colour masks; batching; ragged pictures drawn in bands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "RenderFixture.h"
#include "engine/actions/Animate.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/render/RenderTypes.h"
#include "support/LogCapture.h"

using namespace engine;
using namespace rendertest;

namespace {

const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kWhite(255, 255, 255, 255);
const Color4B kBlack(0, 0, 0, 255);

// 8x6 texels: top-left red, top-right green, bottom-left blue, bottom-right white.
Texture2D* quadrantTexture() {
    return makeTexture(8, 6, [](int x, int y) {
        if (y < 3) return x < 4 ? kRed : kGreen;
        return x < 4 ? kBlue : kWhite;
    });
}

Texture2D* solidTexture(Color4B c, int w = 4, int h = 4) {
    return makeTexture(w, h, [c](int, int) { return c; });
}

struct PlacementCase {
    const char* name;
    Vec2 position;
    Vec2 anchor;
    float scaleX, scaleY;
    float rotation;
    bool flipX, flipY;
    bool inParent;                 // placed inside a moved, scaled parent
    Vec2 red, green, blue, white;  // window pixels (y up) where each quadrant must show
};

}  // namespace

class SpritePlacementTest : public RenderTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(SpritePlacementTest, QuadrantsLandWhereTheTransformPutsThem) {
    const PlacementCase& c = GetParam();
    RefPtr<Texture2D> tex = quadrantTexture();
    Sprite* sprite = Sprite::createWithTexture(tex);
    sprite->setAnchorPoint(c.anchor);
    sprite->setPosition(c.position);
    sprite->setScaleX(c.scaleX);
    sprite->setScaleY(c.scaleY);
    sprite->setRotation(c.rotation);
    sprite->setFlipX(c.flipX);
    sprite->setFlipY(c.flipY);
    RefPtr<Node> root = sprite;
    if (c.inParent) {
        root = Node::create();
        root->setPosition(20, 10);
        root->setScale(2);
        root->addChild(sprite);
    }
    Pixels px = render(root.get());
    EXPECT_TRUE(colorNear(px.at(int(c.red.x), int(c.red.y)), kRed)) << c.name << " red";
    EXPECT_TRUE(colorNear(px.at(int(c.green.x), int(c.green.y)), kGreen)) << c.name << " green";
    EXPECT_TRUE(colorNear(px.at(int(c.blue.x), int(c.blue.y)), kBlue)) << c.name << " blue";
    EXPECT_TRUE(colorNear(px.at(int(c.white.x), int(c.white.y)), kWhite)) << c.name << " white";
    // Nothing outside the sprite: the window corners keep the clear colour.
    EXPECT_TRUE(colorNear(px.at(1, 1), kBlack)) << c.name;
    EXPECT_TRUE(colorNear(px.at(kWidth - 2, kHeight - 2), kBlack)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpritePlacementTest,
    ::testing::Values(
        // 8x6 at scale 4 from (40,30): x 40..72, y 30..54
        PlacementCase{"anchor00",
                      {40, 30},
                      {0, 0},
                      4,
                      4,
                      0,
                      false,
                      false,
                      false,
                      {48, 48},
                      {64, 48},
                      {48, 36},
                      {64, 36}},
        // centred on (80,60): x 64..96, y 48..72
        PlacementCase{"centred",
                      {80, 60},
                      {0.5f, 0.5f},
                      4,
                      4,
                      0,
                      false,
                      false,
                      false,
                      {72, 66},
                      {88, 66},
                      {72, 54},
                      {88, 54}},
        PlacementCase{"flipX",
                      {80, 60},
                      {0.5f, 0.5f},
                      4,
                      4,
                      0,
                      true,
                      false,
                      false,
                      {88, 66},
                      {72, 66},
                      {88, 54},
                      {72, 54}},
        PlacementCase{"flipY",
                      {80, 60},
                      {0.5f, 0.5f},
                      4,
                      4,
                      0,
                      false,
                      true,
                      false,
                      {72, 54},
                      {88, 54},
                      {72, 66},
                      {88, 66}},
        PlacementCase{"flipXY",
                      {80, 60},
                      {0.5f, 0.5f},
                      4,
                      4,
                      0,
                      true,
                      true,
                      false,
                      {88, 54},
                      {72, 54},
                      {88, 66},
                      {72, 66}},
        // 90 degrees clockwise about the centre: top-left goes to top-right
        PlacementCase{"rotate90",
                      {80, 60},
                      {0.5f, 0.5f},
                      4,
                      4,
                      90,
                      false,
                      false,
                      false,
                      {86, 68},
                      {86, 52},
                      {74, 68},
                      {74, 52}},
        // anchor at the top-right corner, uneven scale: x 84..100, y 82..100
        PlacementCase{"anchor11",
                      {100, 100},
                      {1, 1},
                      2,
                      3,
                      0,
                      false,
                      false,
                      false,
                      {88, 96},
                      {96, 96},
                      {88, 86},
                      {96, 86}},
        // parent at (20,10) scale 2, child at (10,10) scale 2: same as anchor00
        PlacementCase{
            "parent", {10, 10}, {0, 0}, 2, 2, 0, false, false, true, {48, 48}, {64, 48}, {48, 36}, {64, 36}}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

namespace {
Sprite* solidSprite(Texture2D* tex, Vec2 pos, float size) {
    Sprite* s = Sprite::createWithTexture(tex);
    s->setPosition(pos);
    s->setScale(size / 4.f);
    return s;
}
}  // namespace

TEST_F(RenderTest, NegativeZBeforeParentThenZThenInsertionOrder) {
    RefPtr<Texture2D> red = solidTexture(kRed), green = solidTexture(kGreen), blue = solidTexture(kBlue),
                      white = solidTexture(kWhite);
    // Parent: green 40x40 around (80,60). Children are in the parent's space
    // (scale 10, so child sizes are divided by 10).
    Sprite* parent = solidSprite(green, {80, 60}, 40);
    Sprite* behind = Sprite::createWithTexture(red);  // 6x6 texels -> 60x60 on screen, behind the parent
    behind->setPosition(2, 2);
    behind->setScale(1.5f);
    parent->addChild(behind, -1);
    Sprite* first = Sprite::createWithTexture(blue);  // z 1, left part
    first->setPosition(1, 2);
    first->setScale(0.5f);
    Sprite* second = Sprite::createWithTexture(white);  // z 1, added later, overlaps first on the right
    second->setPosition(2, 2);
    second->setScale(0.5f);
    parent->addChild(second, 1);
    parent->addChild(first, 1);                    // arrives after second: drawn over it where they overlap
    Sprite* low = Sprite::createWithTexture(red);  // z 0 but arrives last: still under the z 1 pair
    low->setPosition(1.5f, 2);
    low->setScale(0.5f);
    parent->addChild(low, 0);

    Pixels px = render(parent);
    EXPECT_TRUE(colorNear(px.at(52, 60), kRed)) << "z -1 child shows around the parent";
    EXPECT_TRUE(colorNear(px.at(65, 75), kGreen)) << "parent over its z -1 child";
    EXPECT_TRUE(colorNear(px.at(75, 60), kBlue)) << "last arrival of equal z on top";
    EXPECT_TRUE(colorNear(px.at(85, 60), kWhite)) << "the earlier one shows where not covered";

    // Moving the white sprite above its sibling puts it on top.
    parent->reorderChild(second, 2);
    px = render(parent);
    EXPECT_TRUE(colorNear(px.at(75, 60), kWhite));
    // An invisible child hides its whole subtree.
    second->setVisible(false);
    first->setVisible(false);
    px = render(parent);
    EXPECT_TRUE(colorNear(px.at(75, 60), kRed)) << "the z 0 child under them shows now";
}

TEST_F(RenderTest, TintAndOpacityScaleTheTexels) {
    RefPtr<Texture2D> white = solidTexture(kWhite);
    RefPtr<Texture2D> halfRed = solidTexture(Color4B(255, 0, 0, 128));  // straight alpha in the file
    struct Case {
        Color3B color;
        std::uint8_t opacity;
        Texture2D* tex;
        Color4B background;
        Color4B want;
    } cases[] = {
        {{255, 128, 0}, 255, white, {0, 0, 0, 255}, {255, 128, 0, 255}},
        {{255, 255, 255}, 128, white, {0, 0, 0, 255}, {128, 128, 128, 255}},
        {{0, 255, 255}, 128, white, {255, 0, 0, 255}, {127, 128, 128, 255}},
        {{255, 255, 255}, 255, halfRed, {0, 0, 255, 255}, {128, 0, 127, 255}},
        {{255, 255, 255}, 128, halfRed, {0, 0, 255, 255}, {64, 0, 191, 255}},
    };
    for (const Case& c : cases) {
        Renderer::getInstance()->setClearColor(Color4F(c.background));
        Sprite* s = solidSprite(c.tex, {80, 60}, 40);
        s->setColor(c.color);
        s->setOpacity(c.opacity);
        Pixels px = render(s);
        EXPECT_TRUE(colorNear(px.at(80, 60), c.want, 3))
            << "colour " << int(c.color.r) << "," << int(c.color.g) << "," << int(c.color.b) << " opacity "
            << int(c.opacity);
    }
}

TEST_F(RenderTest, ParentOpacityCascadesWhenAsked) {
    RefPtr<Texture2D> white = solidTexture(kWhite);
    Node* parent = Node::create();
    Sprite* child = solidSprite(white, {80, 60}, 20);
    parent->addChild(child);
    parent->setOpacity(128);
    EXPECT_TRUE(colorNear(render(parent).at(80, 60), kWhite)) << "no cascade by default";
    parent->setCascadeOpacityEnabled(true);
    EXPECT_TRUE(colorNear(render(parent).at(80, 60), Color4B(128, 128, 128, 255), 3));
}

TEST_F(RenderTest, ColorMaskRestrictsTheChannelsWritten) {
    RefPtr<Texture2D> white = solidTexture(kWhite);
    Renderer::getInstance()->setClearColor(Color4F(0, 0, 1, 1));
    RefPtr<Scene> scene = Scene::create();
    RefPtr<Sprite> s = solidSprite(white, {80, 60}, 20);
    Renderer* r = Renderer::getInstance();
    // Clear, then draw with only red and alpha enabled.
    r->drawScene(nullptr);
    r->setColorMask(true, false, false, true);
    r->visit(s.get());
    r->setColorMask(true, true, true, true);
    Pixels px = readWindow();
    EXPECT_TRUE(colorNear(px.at(80, 60), Color4B(255, 0, 255, 255)));
    EXPECT_TRUE(colorNear(px.at(10, 10), Color4B(0, 0, 255, 255)));
}

TEST_F(RenderTest, CustomBlendFunction) {
    // The light of the dark levels: ZERO, ONE_MINUS_SRC_ALPHA lowers what is under it.
    RefPtr<Texture2D> halfAlpha = solidTexture(Color4B(255, 255, 255, 128));
    Renderer::getInstance()->setClearColor(Color4F(1, 1, 1, 1));
    Sprite* s = solidSprite(halfAlpha, {80, 60}, 20);
    s->setBlendFunc(0 /* GL_ZERO */, 0x0303 /* GL_ONE_MINUS_SRC_ALPHA */);
    // (the window has no alpha channel: it reads back opaque)
    EXPECT_TRUE(colorNear(render(s).at(80, 60), Color4B(127, 127, 127, 255), 3));
}

TEST_F(RenderTest, BatchingMergesQuadsThatShareTextureProgramAndBlend) {
    RefPtr<Texture2D> a = solidTexture(kRed), b = solidTexture(kBlue);
    Renderer* r = Renderer::getInstance();
    struct Case {
        const char* name;
        std::function<Texture2D*(int)> textureOf;
        std::function<bool(int)> additive;
        std::size_t drawCalls;
    } cases[] = {
        {"one texture", [&](int) { return a.get(); }, [](int) { return false; }, 1},
        {"two runs", [&](int i) { return i < 50 ? a.get() : b.get(); }, [](int) { return false; }, 2},
        {"alternating", [&](int i) { return i % 2 ? a.get() : b.get(); }, [](int) { return false; }, 100},
        {"blend change", [&](int) { return a.get(); }, [](int i) { return i >= 30; }, 2},
    };
    for (const Case& c : cases) {
        Node* root = Node::create();
        for (int i = 0; i < 100; ++i) {
            Sprite* s = solidSprite(c.textureOf(i), {float(i % 10) * 16 + 8, float(i / 10) * 12 + 6}, 8);
            if (c.additive(i)) s->setBlendFunc(BlendFunc::kAdditive);
            root->addChild(s);
        }
        render(root);
        EXPECT_EQ(r->getStats().drawCalls, c.drawCalls) << c.name;
        EXPECT_EQ(r->getStats().quads, 100u) << c.name;
    }
}

TEST_F(RenderTest, LongRunsDrawEveryQuadInPlace) {
    // 4,800 tinted sprites tile the window in one batch: a software
    // rasteriser takes it as many draw calls and flushes, and each part must
    // start at its own quads (a wrong offset shows as a shifted colour).
    RefPtr<Texture2D> white = solidTexture(kWhite);
    const Color3B tints[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    const int cols = kWidth / 2, rows = kHeight / 2;
    auto tintOf = [&](int i) { return tints[(i * 7 + i / cols) % 3]; };
    Node* root = Node::create();
    for (int i = 0; i < cols * rows; ++i) {
        Sprite* s = solidSprite(white.get(), {float(i % cols) * 2 + 1, float(i / cols) * 2 + 1}, 2);
        s->setColor(tintOf(i));
        root->addChild(s);
    }
    Pixels px = render(root);
    EXPECT_EQ(Renderer::getInstance()->getStats().quads, std::size_t(cols * rows));
    int wrong = 0;
    for (int i = 0; i < cols * rows; ++i) {
        Color3B t = tintOf(i);
        if (!colorNear(px.at((i % cols) * 2, (i / cols) * 2), Color4B(t.r, t.g, t.b, 255))) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(RenderTest, PicturesAtOneTexelPerPixelSitOnWholePixels) {
    // Columns white, black, white, black, drawn unscaled at x = 10.4: with
    // snapping they land on pixels 10..13 unmixed; without, every pixel
    // blends two neighbouring columns.
    RefPtr<Texture2D> stripes = makeTexture(4, 4, [](int x, int) { return x % 2 ? kBlack : kWhite; });
    Renderer* r = Renderer::getInstance();
    Sprite* s = Sprite::createWithTexture(stripes);
    s->setAnchorPoint(Vec2());
    s->setPosition(10.4f, 20.f);
    Pixels px = render(s);
    EXPECT_TRUE(colorNear(px.at(10, 21), kWhite, 0));
    EXPECT_TRUE(colorNear(px.at(11, 21), kBlack, 0));
    EXPECT_TRUE(colorNear(px.at(12, 21), kWhite, 0));
    EXPECT_TRUE(colorNear(px.at(13, 21), kBlack, 0));
    EXPECT_TRUE(colorNear(px.at(14, 21), kBlack, 0)) << "nothing past the picture";

    r->setPixelSnapping(false);
    px = render(s);
    r->setPixelSnapping(true);
    EXPECT_NEAR(px.at(11, 21).r, 102, 3) << "0.4 white + 0.6 black";

    // A scaled picture keeps its exact position (and its filtering).
    s->setScale(2);
    px = render(s);
    EXPECT_GT(px.at(12, 21).r, 0);
    EXPECT_LT(px.at(12, 21).r, 255) << "x = 12.5 samples between two columns";
}

TEST_F(RenderTest, SpriteBatchDrawsItsSpritesInOneCallAndRefusesOthers) {
    RefPtr<Texture2D> sheet = quadrantTexture(), other = solidTexture(kRed);
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(sheet, 64);
    for (int i = 0; i < 40; ++i) {
        Sprite* s =
            Sprite::createWithTexture(sheet, Rect(float(i % 2) * 4, 0, 4, 3));  // red or green quadrant
        s->setPosition(float(i % 10) * 16 + 8, float(i / 10) * 20 + 10);
        s->setScale(2);
        batch->addChild(s, i % 3 - 1);  // mixed z inside the batch
    }
    {
        testsupport::LogCapture log;
        batch->addChild(Sprite::createWithTexture(other));
        batch->addChild(Node::create());
        EXPECT_EQ(log.warningCount(), 2u);
    }
    EXPECT_EQ(batch->getChildrenCount(), 40u);
    batch->setBlendFunc(BlendFunc::kAdditive);  // children follow the batch
    EXPECT_EQ(static_cast<Sprite*>(batch->getChildren()[0])->getBlendFunc(), BlendFunc::kAdditive);
    Pixels px = render(batch);
    EXPECT_EQ(Renderer::getInstance()->getStats().drawCalls, 1u);
    EXPECT_TRUE(colorNear(px.at(8, 10), kRed));
    EXPECT_TRUE(colorNear(px.at(24, 10), kGreen));
}

TEST_F(RenderTest, RepeatWrappingTilesAPicture) {
    // 3x2 (not a power of two), left column red, the rest blue; a 9x2 rect repeats it three times.
    RefPtr<Texture2D> tile = makeTexture(3, 2, [](int x, int) { return x == 0 ? kRed : kBlue; });
    tile->setAliasTexParameters();
    tile->setRepeat(true);
    EXPECT_TRUE(tile->isRepeat());
    Sprite* s = Sprite::createWithTexture(tile, Rect(0, 0, 9, 2));
    s->setAnchorPoint(Vec2());
    s->setPosition(20, 20);
    s->setScale(4);  // 36x8 on screen: red columns at x 20..24, 32..36, 44..48
    Pixels px = render(s);
    for (int x : {22, 34, 46}) EXPECT_TRUE(colorNear(px.at(x, 24), kRed)) << x;
    for (int x : {28, 40, 52}) EXPECT_TRUE(colorNear(px.at(x, 24), kBlue)) << x;
}

namespace {

// A frame animation reaches a sprite through its animation-target side: it
// shows each frame, and puts the first picture back when asked to; a plain
// node cannot show frames and is left alone with a log line.
TEST_F(RenderTest, AnimateShowsFramesOnASpriteAndRestoresItsPicture) {
    RefPtr<Texture2D> sheet = makeTexture(8, 4, [](int x, int) { return x < 4 ? kRed : kBlue; });
    RefPtr<SpriteFrame> left = SpriteFrame::create(sheet.get(), Rect(0, 0, 4, 4));
    RefPtr<SpriteFrame> right = SpriteFrame::create(sheet.get(), Rect(4, 0, 4, 4));
    RefPtr<Scene> scene = Scene::create();
    Director* director = Director::getInstance();
    director->runWithScene(scene);
    director->stepFrame(0);
    Sprite* sprite = Sprite::createWithSpriteFrame(left.get());
    scene->addChild(sprite);

    Animation* animation = Animation::create({right.get()}, 0.1f);
    animation->setRestoreOriginalFrame(true);
    sprite->runAction(Animate::create(animation));
    director->stepFrame(1 / 60.f);
    EXPECT_EQ(sprite->displayFrame(), right.get());
    for (int i = 0; i < 10; ++i) director->stepFrame(1 / 60.f);
    EXPECT_EQ(sprite->displayFrame(), left.get()) << "the picture from before the animation";

    testsupport::LogCapture log;
    Node* plain = Node::create();
    scene->addChild(plain);
    plain->runAction(Animate::create(Animation::create({right.get()}, 0.1f)));
    director->stepFrame(1 / 60.f);
    EXPECT_TRUE(log.hasWarning({"Animate", "cannot show frames"}));
}

}  // namespace

// Large ragged pictures are drawn as the bands of texels that show; the
// picture must be the one the whole quad gives, under every transform.
namespace {

struct BandCase {
    const char* name;
    float scaleX, scaleY;
    float rotation;
    bool flipX, flipY;
    Vec2 position;
    std::uint8_t opacity;
    BlendFunc blend;
    bool inBands;  // turned pictures are drawn whole
};

// 64x48: a soft-edged ring (a hole in the middle) and a lone dot in a
// corner, transparent everywhere else.
Texture2D* raggedTexture() {
    return makeTexture(64, 48, [](int x, int y) {
        if (x == 60 && y == 3) return Color4B(255, 255, 0, 255);
        const float dx = float(x) - 30.f, dy = float(y) - 26.f;
        const float r = std::sqrt(dx * dx + dy * dy);
        if (r > 18.f || r < 6.f) return Color4B(0, 0, 0, 0);
        const auto a = std::uint8_t(r > 15.f ? (18.f - r) / 3.f * 255.f : 255.f);
        return Color4B(std::uint8_t(x * 4), 80, std::uint8_t(255 - y * 5), a);
    });
}

}  // namespace

class SpriteBandsTest : public RenderTest, public ::testing::WithParamInterface<BandCase> {};

TEST_P(SpriteBandsTest, BandsShowWhatTheWholeQuadShows) {
    const BandCase& c = GetParam();
    RefPtr<Texture2D> ragged = raggedTexture();
    RefPtr<Texture2D> grey = solidTexture(Color4B(90, 120, 150, 255));
    RefPtr<Node> root = Node::create();
    Sprite* ground = Sprite::createWithTexture(grey);
    ground->setAnchorPoint(Vec2());
    ground->setScale(float(kWidth) / 4.f);
    root->addChild(ground);
    Sprite* s = Sprite::createWithTexture(ragged);
    s->setPosition(c.position);
    s->setScaleX(c.scaleX);
    s->setScaleY(c.scaleY);
    s->setRotation(c.rotation);
    s->setFlipX(c.flipX);
    s->setFlipY(c.flipY);
    s->setOpacity(c.opacity);
    s->setBlendFunc(c.blend);
    root->addChild(s);

    const Pixels banded = render(root);
    if (c.inBands)
        EXPECT_GT(Renderer::getInstance()->getStats().quads, 3u) << "the picture went in bands";
    else
        EXPECT_EQ(Renderer::getInstance()->getStats().quads, 2u) << "a turned picture is drawn whole";
    Sprite::setDrawingVisibleBands(false);
    const Pixels whole = render(root);
    Sprite::setDrawingVisibleBands(true);
    EXPECT_EQ(Renderer::getInstance()->getStats().quads, 2u);
    ASSERT_EQ(banded.rgba.size(), whole.rgba.size());
    int worst = 0;
    for (std::size_t i = 0; i < banded.rgba.size(); ++i)
        worst = std::max(worst, std::abs(int(banded.rgba[i]) - int(whole.rgba[i])));
    EXPECT_LE(worst, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteBandsTest,
    ::testing::Values(
        BandCase{"unscaled", 1, 1, 0, false, false, {50.3f, 60.f}, 255, BlendFunc::kAlphaPremultiplied, true},
        BandCase{
            "magnified", 1.7f, 1.3f, 0, false, false, {80, 60}, 255, BlendFunc::kAlphaPremultiplied, true},
        BandCase{"minified",
                 0.6f,
                 0.55f,
                 0,
                 false,
                 false,
                 {40.4f, 30.2f},
                 255,
                 BlendFunc::kAlphaPremultiplied,
                 true},
        BandCase{
            "flipped", 1.4f, 1.1f, 0, true, true, {76.5f, 58.5f}, 255, BlendFunc::kAlphaPremultiplied, true},
        BandCase{"mirrored by scale",
                 -1.3f,
                 1,
                 0,
                 false,
                 true,
                 {80, 60},
                 160,
                 BlendFunc::kAlphaPremultiplied,
                 true},
        BandCase{"additive", 1.5f, 1.5f, 0, true, false, {80, 60}, 255, BlendFunc::kAdditive, true},
        BandCase{
            "turned", 1.2f, 1.2f, 37, false, false, {80, 60}, 255, BlendFunc::kAlphaPremultiplied, false},
        BandCase{"turned a little", 1.5f, 1.5f, 10, true, false, {80, 60}, 200, BlendFunc::kAdditive, false}),
    [](const ::testing::TestParamInfo<BandCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });
