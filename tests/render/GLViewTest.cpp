// The GL view: canvas sizes and scales of the fill-keeping-aspect policy on
// phone and tablet frames, touches mapped from window pixels to canvas
// points, and a canvas drawn through the viewport.
#include <gtest/gtest.h>

#include <cmath>

#include "RenderFixture.h"
#include "engine/nodes/LayerColor.h"
#include "engine/platform/GLView.h"

using namespace engine;
using namespace rendertest;

namespace {

// The game's launch fitting: keep 960 or 640 so the canvas has the frame's aspect.
Size fittedDesign(Size frame) {
    if (960.f / 640.f > frame.width / frame.height) return Size(960.f, 960.f * frame.height / frame.width);
    return Size(640.f * frame.width / frame.height, 640.f);
}

}  // namespace

TEST(GLViewPolicy, NoBorderScalesByTheLargerRatio) {
    struct Case {
        Size frame, design;
        float scale;
        Size visible;
        Vec2 origin;
    } cases[] = {
        // Canvases with the frame's aspect: everything visible.
        {{480, 320}, fittedDesign({480, 320}), 0.5f, {960, 640}, {0, 0}},
        {{800, 480}, fittedDesign({800, 480}), 0.75f, {1066.6667f, 640}, {0, 0}},
        {{1024, 768}, fittedDesign({1024, 768}), 1024.f / 960.f, {960, 720}, {0, 0}},
        {{1920, 1080}, fittedDesign({1920, 1080}), 1080.f / 640.f, {1137.7778f, 640}, {0, 0}},
        // A 3:2 canvas on a 4:3 frame: fills the height, crops the sides.
        {{1024, 768}, {960, 640}, 1.2f, {853.3333f, 640}, {53.3333f, 0}},
        // On a 16:9 frame: fills the width, crops top and bottom.
        {{1920, 1080}, {960, 640}, 2.f, {960, 540}, {0, 50}},
    };
    for (const Case& c : cases) {
        Director::resetForTests();
        GLView::resetForTests();
        GLView* view = GLView::getInstance();
        view->setFrameSize(c.frame.width, c.frame.height);
        view->setDesignResolutionSize(c.design.width, c.design.height, ResolutionPolicy::NoBorder);
        std::string what = toString(c.frame) + " " + toString(c.design);
        EXPECT_NEAR(view->getScaleX(), c.scale, 1e-4) << what;
        EXPECT_EQ(view->getScaleX(), view->getScaleY()) << what;
        EXPECT_NEAR(view->getVisibleSize().width, c.visible.width, 1e-2) << what;
        EXPECT_NEAR(view->getVisibleSize().height, c.visible.height, 1e-2) << what;
        EXPECT_NEAR(view->getVisibleOrigin().x, c.origin.x, 1e-2) << what;
        EXPECT_NEAR(view->getVisibleOrigin().y, c.origin.y, 1e-2) << what;
        EXPECT_EQ(Director::getInstance()->getWinSize(), c.design) << what;
        EXPECT_NEAR(Director::getInstance()->getVisibleSize().width, c.visible.width, 1e-2) << what;
        // Window corners map to the visible rect's corners (y flips).
        Vec2 topLeft = view->convertFramePixelToCanvas(Vec2(0, 0));
        Vec2 bottomRight = view->convertFramePixelToCanvas(Vec2(c.frame.width, c.frame.height));
        EXPECT_NEAR(topLeft.x, c.origin.x, 1e-2) << what;
        EXPECT_NEAR(topLeft.y, c.origin.y + c.visible.height, 1e-2) << what;
        EXPECT_NEAR(bottomRight.x, c.origin.x + c.visible.width, 1e-2) << what;
        EXPECT_NEAR(bottomRight.y, c.origin.y, 1e-2) << what;
        Vec2 back = view->convertCanvasToFramePixel(view->convertFramePixelToCanvas(Vec2(123, 45)));
        EXPECT_TRUE(back.fuzzyEquals(Vec2(123, 45), 1e-3f)) << what;
    }
    Director::resetForTests();
    GLView::resetForTests();
}

TEST(GLViewPolicy, RefusesEmptySizes) {
    GLView::resetForTests();
    GLView* view = GLView::getInstance();
    view->setDesignResolutionSize(0, 640, ResolutionPolicy::NoBorder);
    view->setFrameSize(-1, 10);
    EXPECT_EQ(view->getFrameSize(), Size(960, 640));
    EXPECT_EQ(view->getDesignResolutionSize(), Size(960, 640));
    GLView::resetForTests();
}

TEST_F(RenderTest, CanvasIsDrawnThroughTheCroppingViewport) {
    // Canvas 80x80 on the 160x120 window: scale 2 fills the width and crops
    // 10 points top and bottom, so the canvas row y=10 is the window's bottom.
    GLView::getInstance()->setDesignResolutionSize(80, 80, ResolutionPolicy::NoBorder);
    LayerColor* band = LayerColor::create(Color4B(255, 0, 0, 255), 80, 10);
    band->setPosition(0, 10);  // canvas y 10..20 -> window y 0..20
    Pixels px = render(band);
    EXPECT_TRUE(colorNear(px.at(5, 5), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(colorNear(px.at(155, 18), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(colorNear(px.at(5, 22), Color4B(0, 0, 0, 255)));
    // A touch at the window's bottom edge lands on canvas y 10.
    Vec2 p = GLView::getInstance()->convertFramePixelToCanvas(Vec2(0, kHeight));
    EXPECT_NEAR(p.y, 10.f, 1e-3);
}
