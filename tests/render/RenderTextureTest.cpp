// Off-screen targets: what is drawn into them reads back, colour masks
// restrict channels (the two-colour overlap test of the board and the alpha
// darkness of the dark levels), and the target shows upright on screen.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"

using namespace engine;
using namespace rendertest;

namespace {

Texture2D* solid(Color4B c) {
    return makeTexture(4, 4, [c](int, int) { return c; });
}

// Stretches a 4x4 texture over r: a box 20 wide needs scale 5. The zero anchor makes r.origin the
// bottom-left corner. A texture of another size needs its scale set afterwards.
Sprite* placed(Texture2D* tex, Rect r) {
    Sprite* s = Sprite::createWithTexture(tex);
    s->setAnchorPoint(Vec2());
    s->setPosition(r.origin);
    s->setScaleX(r.size.width / 4.f);
    s->setScaleY(r.size.height / 4.f);
    return s;
}

// x and y count from the corner of the rectangle that was read, with the bottom row first, and
// width must be that rectangle's width. Coordinates are not range-checked.
Color4B at(const std::vector<std::uint8_t>& px, int width, int x, int y) {
    const std::uint8_t* p = &px[(std::size_t(y) * width + x) * 4];
    return Color4B(p[0], p[1], p[2], p[3]);
}

}  // namespace

TEST_F(RenderTest, RenderTextureReturnsWhatWasDrawn) {
    RefPtr<RenderTexture> rt = RenderTexture::create(64, 48);
    ASSERT_TRUE(rt);
    EXPECT_EQ(rt->getPixelsWide(), 64);
    RefPtr<Texture2D> red = solid(Color4B(255, 0, 0, 255)), half = solid(Color4B(0, 0, 255, 128));
    rt->beginWithClear(0, 0, 0, 0);
    rt->visit(placed(red, Rect(10, 10, 20, 10)));
    rt->visit(placed(half, Rect(40, 30, 8, 8)));
    std::vector<std::uint8_t> px;
    // Reads while the target is still being drawn to; the read further down comes after end(), so
    // both ways are covered.
    ASSERT_TRUE(rt->readPixels(Rect(0, 0, 64, 48), px));
    rt->end();
    ASSERT_EQ(px.size(), 64u * 48u * 4u);
    EXPECT_TRUE(colorNear(at(px, 64, 15, 15), Color4B(255, 0, 0, 255)));
    // The sprite fills x 10..30 and y 10..20, so (29,19) is its last pixel, and the next two
    // checks take the first pixels beyond its right and top edges.
    EXPECT_TRUE(colorNear(at(px, 64, 29, 19), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(colorNear(at(px, 64, 30, 15), Color4B(0, 0, 0, 0))) << "right of the sprite";
    EXPECT_TRUE(colorNear(at(px, 64, 15, 20), Color4B(0, 0, 0, 0))) << "above the sprite";
    // Blue 255 at alpha 128 is stored as 255 * 128 / 255 = 128.
    EXPECT_TRUE(colorNear(at(px, 64, 44, 34), Color4B(0, 0, 128, 128))) << "premultiplied in the target";

    // A sub-rectangle, partly outside: the outside reads transparent.
    ASSERT_TRUE(rt->readPixels(Rect(20, 12, 60, 4), px));
    // The result has the size asked for, not the part that lies inside the target.
    ASSERT_EQ(px.size(), 60u * 4u * 4u);
    // Pixel (0,0) of this read is (20,12) in the target, inside the red sprite. Pixel (59,3) is
    // (79,15), past the target's width of 64.
    EXPECT_TRUE(colorNear(at(px, 60, 0, 0), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(colorNear(at(px, 60, 59, 3), Color4B(0, 0, 0, 0)));
    // begin/end leave the window's drawing alone.
    EXPECT_FALSE(Renderer::getInstance()->isDrawingToTarget());
}

TEST_F(RenderTest, TwoColourOverlapWithChannelMasks) {
    // a drawn with red+alpha, b with green+alpha: where both drew, red and green are set.
    RefPtr<RenderTexture> rt = RenderTexture::create(kWidth, kHeight);
    RefPtr<Texture2D> white = solid(Color4B(255, 255, 255, 255));
    RefPtr<Texture2D> hole = makeTexture(4, 4, [](int x, int) {
        return x < 2 ? Color4B(255, 255, 255, 255) : Color4B(0, 0, 0, 0);  // right half transparent
    });
    // Nearest-texel sampling keeps the step from opaque to transparent sharp at x 40; smoothing
    // would spread alpha across it.
    hole->setAliasTexParameters();
    Renderer* r = Renderer::getInstance();
    rt->beginWithClear(0, 0, 0, 0);
    // The mask is Renderer state and holds for later draws until changed, so it is set before each
    // of the two sprites and opened again after them.
    r->setColorMask(true, false, false, true);
    rt->visit(placed(hole, Rect(20, 20, 40, 40)));  // opaque x 20..40
    r->setColorMask(false, true, false, true);
    rt->visit(placed(white, Rect(30, 30, 40, 10)));  // x 30..70, y 30..40
    r->setColorMask(true, true, true, true);
    std::vector<std::uint8_t> px;
    ASSERT_TRUE(rt->readPixels(Rect(30, 30, 30, 10), px));  // the boxes' overlap
    rt->end();
    // Any non-zero red together with any non-zero green means that both sprites drew the pixel.
    auto both = [](Color4B c) { return c.r != 0 && c.g != 0; };
    // The read began at x 30, so buffer x 5 is target x 35 and buffer x 15 is target x 45.
    EXPECT_TRUE(both(at(px, 30, 5, 5))) << "x 35: both drew";
    EXPECT_FALSE(both(at(px, 30, 15, 5))) << "x 45: a is transparent there";
    EXPECT_TRUE(colorNear(at(px, 30, 15, 5), Color4B(0, 255, 0, 255)));
    // The white sprite is opaque, yet a's red survives under it because the second mask blocks
    // writes to red.
    EXPECT_TRUE(colorNear(at(px, 30, 5, 5), Color4B(255, 255, 0, 255)));
}

TEST_F(RenderTest, AlphaOnlyLightsCutTheDarkness) {
    RefPtr<RenderTexture> rt = RenderTexture::create(kWidth, kHeight);
    RefPtr<Texture2D> light = makeTexture(
        4, 4, [](int x, int) { return x < 2 ? Color4B(255, 255, 255, 255) : Color4B(255, 255, 255, 128); });
    Sprite* s = placed(light, Rect(40, 40, 40, 40));
    // The result is the old value times (1 - source alpha), so the light's colour adds nothing. An
    // opaque light leaves 0, and the half light leaves 0.9 * (1 - 128/255), about 0.45, or 115 of
    // 255.
    s->setBlendFunc(0 /* GL_ZERO */, 0x0303 /* GL_ONE_MINUS_SRC_ALPHA */);
    Renderer* r = Renderer::getInstance();
    rt->beginWithClear(0, 0, 0, 0.9f);
    // Limits the lights to the alpha channel, so the target's colour is out of reach of the blend.
    r->setColorMask(false, false, false, true);
    rt->visit(s);
    r->setColorMask(true, true, true, true);
    rt->end();
    std::vector<std::uint8_t> px;
    ASSERT_TRUE(rt->readPixels(Rect(0, 0, kWidth, kHeight), px));
    EXPECT_NEAR(at(px, kWidth, 10, 10).a, 230, 1) << "untouched darkness";
    EXPECT_NEAR(at(px, kWidth, 45, 50).a, 0, 1) << "under the opaque light";
    // The light covers x 40..80 and its texture turns half transparent at the middle, so x 45 is
    // in the opaque part and x 75 in the other.
    EXPECT_NEAR(at(px, kWidth, 75, 50).a, 115, 2) << "under the half light";

    // Shown on screen over white, the darkness leaves 10% of the white.
    Renderer::getInstance()->setClearColor(Color4F(1, 1, 1, 1));
    rt->setPosition(kWidth / 2.f, kHeight / 2.f);
    Pixels screen = render(rt.get());
    // Black at alpha 0.9 over white leaves 255 * 0.1 = 25.5 in each colour channel. Where the
    // light cut alpha to 0, the white shows in full.
    EXPECT_TRUE(colorNear(screen.at(10, 10), Color4B(25, 25, 25, 255), 2));
    EXPECT_TRUE(colorNear(screen.at(45, 50), Color4B(255, 255, 255, 255), 2));
}

TEST_F(RenderTest, RenderTextureShowsUprightCentredOnItsPosition) {
    RefPtr<Texture2D> quadrants = makeTexture(2, 2, [](int x, int y) {
        if (y == 0) return x == 0 ? Color4B(255, 0, 0, 255) : Color4B(0, 255, 0, 255);
        return x == 0 ? Color4B(0, 0, 255, 255) : Color4B(255, 255, 255, 255);
    });
    quadrants->setAliasTexParameters();
    RefPtr<RenderTexture> rt = RenderTexture::create(40, 40);
    Sprite* s = placed(quadrants, Rect(0, 0, 40, 40));
    // placed assumes 4 texels a side and would give scale 10; this texture has 2, so 20 is needed
    // to fill the 40x40 target.
    s->setScale(20);
    rt->beginWithClear(0, 0, 0, 0);
    rt->visit(s);
    rt->end();
    rt->setPosition(80, 60);  // covers x 60..100, y 40..80
    Pixels px = render(rt.get());
    // Screen y counts up from the bottom while texture y counts down from the top, so red, from
    // texture row 0, must show at the higher y. The four points are the centres of the 20x20
    // quadrants.
    EXPECT_TRUE(colorNear(px.at(70, 70), Color4B(255, 0, 0, 255))) << "top-left";
    EXPECT_TRUE(colorNear(px.at(90, 70), Color4B(0, 255, 0, 255))) << "top-right";
    EXPECT_TRUE(colorNear(px.at(70, 50), Color4B(0, 0, 255, 255))) << "bottom-left";
    EXPECT_TRUE(colorNear(px.at(90, 50), Color4B(255, 255, 255, 255))) << "bottom-right";
    EXPECT_TRUE(colorNear(px.at(55, 60), Color4B(0, 0, 0, 255))) << "outside";
}

namespace {

// Blits a framebuffer onto the current target when drawn.
class BlitNode : public Node {
  public:
    BlitNode(std::uint32_t source, Renderer::PixelBox from, Renderer::PixelBox to)
        : source_(source), from_(from), to_(to) {}
    // Runs at the node's turn in the drawing order. The transform is ignored: the boxes are in
    // pixels of the framebuffers, so moving the node does not move the copy.
    void draw(Renderer& renderer, const AffineTransform&) override {
        blitted_ = renderer.blit(source_, from_, to_);
    }
    // What the last blit reported; it stays false if the node was never drawn.
    bool blitted_ = false;

  private:
    // A borrowed framebuffer name, so the RenderTexture it came from must outlive the drawing.
    std::uint32_t source_;
    Renderer::PixelBox from_, to_;
};

}  // namespace

// A target in the window's channel order copied by a blit: mirrored on the
// whole window it replaces the frame's clear; on part of the window the rest
// is cleared as always, and what is drawn after the blit lands over it.
TEST_F(RenderTest, BlitsCopyATargetOntoTheWindowInDrawingOrder) {
    Renderer* r = Renderer::getInstance();
    // OpenGL ES 2 has no glBlitFramebuffer in its core, so a context may lack it; the test is then
    // skipped, not failed.
    if (!r->canBlit()) GTEST_SKIP() << "the context has no glBlitFramebuffer";
    RefPtr<RenderTexture> rt = RenderTexture::createWithPixelSize(Size(kWidth, kHeight), kWidth, kHeight,
                                                                  Texture2D::ChannelOrder::Bgra);
    ASSERT_TRUE(rt);
    RefPtr<Texture2D> red = solid(Color4B(255, 0, 0, 255)), green = solid(Color4B(0, 255, 0, 255));
    rt->beginWithClear(0, 0, 0, 1);
    rt->visit(placed(red, Rect(0, 0, kWidth, 30)));  // the bottom rows
    rt->visit(placed(green, Rect(0, 30, 20, kHeight - 30)));
    rt->end();
    std::vector<std::uint8_t> px;
    ASSERT_TRUE(rt->readPixels(Rect(0, 0, kWidth, kHeight), px));
    // With the channels taken in the wrong order, this red would read back as blue.
    EXPECT_TRUE(colorNear(at(px, kWidth, 100, 10), Color4B(255, 0, 0, 255))) << "channels read back in order";

    const std::uint32_t fbo = rt->getFramebuffer();
    ASSERT_NE(fbo, 0u);
    // Blue does not occur in the target, so a blue pixel on screen can only come from the clear.
    r->setClearColor(Color4F(0, 0, 1, 1));
    // The destination's y values are swapped, 120 down to 0, which mirrors the copy vertically.
    // Red moves from rows 0..30 to 90..120, and green from 30..120 to 0..90.
    RefPtr<BlitNode> mirrored(new BlitNode(fbo, {0, 0, kWidth, kHeight}, {0, kHeight, kWidth, 0}));
    // The RefPtr holds its own reference, and autorelease gives up the one from new.
    mirrored->autorelease();
    Pixels screen = render(mirrored.get());
    EXPECT_TRUE(mirrored->blitted_);
    EXPECT_TRUE(colorNear(screen.at(100, kHeight - 10), Color4B(255, 0, 0, 255))) << "red went to the top";
    EXPECT_TRUE(colorNear(screen.at(10, 40), Color4B(0, 255, 0, 255))) << "green to the bottom left";
    EXPECT_TRUE(colorNear(screen.at(100, 40), Color4B(0, 0, 0, 255))) << "the target, not the clear";

    RefPtr<Node> root = Node::create();
    // Both boxes are the left half with y in the same direction, so red stays in the bottom rows
    // and x 80..160 is left to the clear.
    RefPtr<BlitNode> left(new BlitNode(fbo, {0, 0, kWidth / 2, kHeight}, {0, 0, kWidth / 2, kHeight}));
    left->autorelease();
    root->addChild(left.get());
    RefPtr<Texture2D> white = solid(Color4B(255, 255, 255, 255));
    // The higher order, 1 against the blit node's default, puts the sprite after the copy. It
    // covers x 10..20 and y 5..15, where the copied target is red.
    root->addChild(placed(white, Rect(10, 5, 10, 10)), 1);  // after the blit
    screen = render(root.get());
    EXPECT_TRUE(colorNear(screen.at(40, 10), Color4B(255, 0, 0, 255))) << "the copied half";
    EXPECT_TRUE(colorNear(screen.at(120, kHeight - 10), Color4B(0, 0, 255, 255))) << "the rest is cleared";
    EXPECT_TRUE(colorNear(screen.at(15, 10), Color4B(255, 255, 255, 255))) << "drawn over the copy";
    r->setClearColor(Color4F(0, 0, 0, 1));
}
