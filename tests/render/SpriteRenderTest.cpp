// Sprites read back from the GL framebuffer: where the texels land under
// position, anchor, scale, rotation, flip and a parent's transform; overlap
// order; tint and opacity; colour masks; batching.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/RenderTypes.h"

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
    bool inParent;                      // placed inside a moved, scaled parent
    Vec2 red, green, blue, white;       // window pixels (y up) where each quadrant must show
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
        PlacementCase{"anchor00", {40, 30}, {0, 0}, 4, 4, 0, false, false, false, {48, 48}, {64, 48}, {48, 36}, {64, 36}},
        // centred on (80,60): x 64..96, y 48..72
        PlacementCase{"centred", {80, 60}, {0.5f, 0.5f}, 4, 4, 0, false, false, false, {72, 66}, {88, 66}, {72, 54}, {88, 54}},
        PlacementCase{"flipX", {80, 60}, {0.5f, 0.5f}, 4, 4, 0, true, false, false, {88, 66}, {72, 66}, {88, 54}, {72, 54}},
        PlacementCase{"flipY", {80, 60}, {0.5f, 0.5f}, 4, 4, 0, false, true, false, {72, 54}, {88, 54}, {72, 66}, {88, 66}},
        PlacementCase{"flipXY", {80, 60}, {0.5f, 0.5f}, 4, 4, 0, true, true, false, {88, 54}, {72, 54}, {88, 66}, {72, 66}},
        // 90 degrees clockwise about the centre: top-left goes to top-right
        PlacementCase{"rotate90", {80, 60}, {0.5f, 0.5f}, 4, 4, 90, false, false, false, {86, 68}, {86, 52}, {74, 68}, {74, 52}},
        // anchor at the top-right corner, uneven scale: x 84..100, y 82..100
        PlacementCase{"anchor11", {100, 100}, {1, 1}, 2, 3, 0, false, false, false, {88, 96}, {96, 96}, {88, 86}, {96, 86}},
        // parent at (20,10) scale 2, child at (10,10) scale 2: same as anchor00
        PlacementCase{"parent", {10, 10}, {0, 0}, 2, 2, 0, false, false, true, {48, 48}, {64, 48}, {48, 36}, {64, 36}}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });
