// The menu widgets: captions kept inside their buttons and panels, captions
// that follow a press sliding across buttons, and the scroll-list button that
// a vertical drag does not press.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/MenuNavigator.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/runtime/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game_app/GameAppFixture.h"
#include "widgets/LabelWithContainer.h"
#include "widgets/MenuItemSpriteLabel.h"
#include "widgets/MenuScroll.h"
#include "widgets/MenuWithSpritesAndLabels.h"

using engine::Color3B;
using engine::Label;
using engine::MenuItem;
using engine::RefPtr;
using engine::Sprite;
using engine::Vec2;

namespace {

constexpr const char* kFont = "buttonsFont.fnt";
// Has to be wider than 200 points in kFont, the larger of the two spaces it is squeezed into here,
// or the squeeze checks have nothing to show.
const std::string kLongText = "A CAPTION FAR TOO LONG FOR ITS BUTTON";

// Puts single widgets on an otherwise empty scene and works them through the touch dispatcher or
// the menu navigator, without launching the game. The pictures are made in memory with known
// sizes, so expected positions and scales follow from the margins by arithmetic. Touch tests add a
// menu with show(), send down, move and up as one finger, and compare the activation counters, the
// caption colours and the visible picture. A menu has to be on the running scene before it is
// touched.
class WidgetsTest : public gameapptest::GameAppFixture {
  protected:
    void SetUp() override {
        GameAppFixture::SetUp();
        engine::GLView::getInstance()->setFrameSize(960, 640);
        // Frame and canvas are the same size, so no scaling or cropping enters the coordinates,
        // and the menus' origin is at (480, 320).
        engine::GLView::getInstance()->setDesignResolutionSize(960, 640, engine::ResolutionPolicy::NoBorder);
        scene = engine::Scene::create();
        director()->runWithScene(scene);
        step(1);
    }

    // A plain picture of w x h points.
    static Sprite* picture(int w, int h) {
        engine::Image image;
        image.width = w;
        image.height = h;
        // Four bytes per pixel. Widening w first makes the whole product a size_t. The content is
        // irrelevant; only the size matters to the tests.
        image.pixels.assign(std::size_t(w) * h * 4, 200);
        return Sprite::createWithTexture(engine::Texture2D::createWithImage(image, "picture"));
    }
    static Label* caption(const std::string& text) { return Label::create(text, kFont); }

    // A 200x60 button with a caption between margins of 15, counting activations.
    MenuItemSpriteLabel* button(const std::string& text, int* activations) {
        // The callback keeps the pointer, so the counter must outlive the button. The caption gets
        // 200 - 15 - 15 = 170 points.
        return MenuItemSpriteLabel::create(
            picture(200, 60), picture(200, 60), [activations](engine::Ref*) { ++*activations; },
            caption(text), 15, 15);
    }

    static engine::TouchDispatcher* touches() { return director()->getTouchDispatcher(); }
    // down(), move() and up() share touch id 1, which is what ties them into one gesture.
    static void down(Vec2 p) { touches()->touchesBegan({{1, p}}); }
    static void move(Vec2 p) { touches()->touchesMoved({{1, p}}); }
    static void up(Vec2 p) { touches()->touchesEnded({{1, p}}); }

    // Shows menu on the scene; its items are placed by the test in menu space
    // (the menu's origin is the canvas centre).
    template <class M>
    M* show(M* menu) {
        // The frame after adding makes sure that the menu is live before a touch or key is sent to
        // it.
        scene->addChild(menu);
        step(1);
        return menu;
    }

    // Both halves are needed: with only the first, a button showing its two pictures on top of
    // each other would count as pressed.
    static bool showsPressedPicture(engine::MenuItemSprite* item) {
        return item->getSelectedImage()->isVisible() && !item->getNormalImage()->isVisible();
    }

    engine::Scene* scene = nullptr;
};

TEST_F(WidgetsTest, ACaptionIsCentredBetweenItsMarginsAndSqueezedOnlyWhenTooWide) {
    int n = 0;
    MenuItemSpriteLabel* item = button("OK", &n);
    Label* label = item->getLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getParent(), item);
    EXPECT_EQ(label->getAlignment(), engine::TextAlignment::Center);
    EXPECT_FLOAT_EQ(label->getScaleX(), 1.f);
    // The middle of the 170 points between the margins: 15 + 85 = 100, here also the middle of the
    // button.
    EXPECT_FLOAT_EQ(label->getPositionX(), 15 + 170 * 0.5f);
    EXPECT_FLOAT_EQ(label->getPositionY(), 30);

    item->setText(kLongText);
    ASSERT_GT(label->getContentSize().width, 170.f);
    // Only the horizontal scale shrinks, to 170 divided by the natural width; a caption 340 wide
    // would get 0.5. The height stays as it was.
    EXPECT_NEAR(label->getContentSize().width * label->getScaleX(), 170.f, 0.01);
    EXPECT_FLOAT_EQ(label->getScaleY(), 1.f);
    EXPECT_FLOAT_EQ(label->getPositionX(), 100) << "setText does not move the caption";

    item->setText("GO");
    // A short text after a long one returns to full width, so the scale is worked out afresh and
    // does not build up on the old one.
    EXPECT_FLOAT_EQ(label->getScaleX(), 1.f);
    EXPECT_EQ(label->getString(), "GO");

    // Unequal margins and a raised caption; an empty caption is never squeezed.
    MenuItemSpriteLabel* raised = MenuItemSpriteLabel::create(
        picture(300, 80), picture(300, 80), [](engine::Ref*) {}, caption(""), 127, 22, 6);
    // 300 - 127 - 22 leaves 151 points, so the middle is 127 + 75.5 = 202.5, well off the button's
    // own centre at 150.
    EXPECT_FLOAT_EQ(raised->getLabel()->getPositionX(), 127 + (300 - 127 - 22) * 0.5f);
    EXPECT_FLOAT_EQ(raised->getLabel()->getPositionY(), 40 + 6);
    // An empty caption has no width to divide by, so its scale must stay 1.
    EXPECT_FLOAT_EQ(raised->getLabel()->getScaleX(), 1.f);

    // Margins wider than the button hide the caption rather than mirror it.
    MenuItemSpriteLabel* cramped =
        MenuItemSpriteLabel::create(picture(40, 40), picture(40, 40), caption("WORDS"), 30, 30);
    // 40 - 30 - 30 is -20 points of room. Dividing that by the width would give a negative scale,
    // which draws the text mirrored.
    EXPECT_GE(cramped->getLabel()->getScaleX(), 0.f);
}

TEST_F(WidgetsTest, CaptionColoursAndTintsAreIndependent) {
    int n = 0;
    MenuItemSpriteLabel* item = MenuItemSpriteLabel::create(
        picture(200, 60), picture(200, 60), picture(200, 60), [&n](engine::Ref*) { ++n; }, caption("PLAY"),
        15, 15);
    item->showPressedState();
    // The caption shows the pressed state by turning red, separately from the swap of pictures.
    EXPECT_EQ(item->getLabel()->getColor(), Color3B(255, 0, 0));
    item->showNormalState();
    EXPECT_EQ(item->getLabel()->getColor(), Color3B(255, 255, 255));

    item->setColor(Color3B(90, 90, 90));
    // The tint is passed on to all three pictures, so a button looks the same shade whichever of
    // them is showing.
    for (engine::Node* image : {item->getNormalImage(), item->getSelectedImage(), item->getDisabledImage()})
        EXPECT_EQ(image->getColor(), Color3B(90, 90, 90));
    // The displayed colour includes what a parent passes down, so this proves that the tint does
    // not reach the caption.
    EXPECT_EQ(item->getLabel()->getDisplayedColor(), Color3B(255, 255, 255));

    // Without a caption the states change nothing and nothing breaks.
    MenuItemSpriteLabel* bare = MenuItemSpriteLabel::create(picture(50, 50), picture(50, 50), nullptr);
    EXPECT_EQ(bare->getLabel(), nullptr);
    // Both calls must cope with a null label, since a button may be made without a caption.
    bare->showPressedState();
    bare->setText("ignored");
}

TEST_F(WidgetsTest, ALabelWithContainerFitsItsCaptionAndAnswersForThePicture) {
    RefPtr<LabelWithContainer> panel(new LabelWithContainer(caption(kLongText), picture(240, 50), 20, 20, 4));
    panel->release();  // created with new: RefPtr now holds the only reference
    Label* label = panel->getLabel();
    // The picture is the panel's only child and the caption hangs under the picture, so moving or
    // anchoring the picture takes the caption along.
    EXPECT_EQ(panel->getChildrenCount(), 1u);
    EXPECT_EQ(label->getParent(), panel->getContainer());
    // 240 - 20 - 20 leaves 200 points, and the middle of them is 20 + 100 = 120.
    EXPECT_NEAR(label->getContentSize().width * label->getScaleX(), 200.f, 0.01);
    EXPECT_FLOAT_EQ(label->getPositionX(), 120);
    EXPECT_FLOAT_EQ(label->getPositionY(), 25 + 4);

    panel->setText("3 LEFT");
    EXPECT_FLOAT_EQ(label->getScaleX(), 1.f);

    panel->setAnchorPoint(Vec2(0, 1));
    // The panel hands its anchor on to the picture, which is what has the visible size.
    EXPECT_EQ(panel->getContainer()->getAnchorPoint(), Vec2(0, 1));
    panel->setPosition(100, 600);
    engine::Rect box = panel->boundingBox();
    EXPECT_FLOAT_EQ(box.origin.x, 100);
    // With the anchor at the top left, the box hangs down from y = 600 by its height of 50.
    EXPECT_FLOAT_EQ(box.origin.y, 550);
    EXPECT_FLOAT_EQ(box.size.width, 240);
    EXPECT_FLOAT_EQ(box.size.height, 50);

    Sprite* icon = picture(10, 10);
    panel->addChildToContainer(icon, 3);
    EXPECT_EQ(icon->getParent(), panel->getContainer());
    EXPECT_EQ(icon->getLocalZOrder(), 3);
}

TEST_F(WidgetsTest, APressSlidingAcrossButtonsActivatesTheOneUnderTheFingerAtTheEnd) {
    int a = 0, b = 0;
    MenuItemSpriteLabel* itemA = button("A", &a);
    MenuItemSpriteLabel* itemB = button("B", &b);
    // The buttons cover x from 230 to 430 and from 530 to 730 on the canvas, both y from 290 to
    // 350. The point nowhere, at y = 600, lies outside both.
    itemA->setPosition(-150, 0);
    itemB->setPosition(150, 0);
    auto* menu = show(MenuWithSpritesAndLabels::create({itemA, itemB}));
    ASSERT_NE(menu, nullptr);
    const Vec2 onA(480 - 150, 320), onB(480 + 150, 320), nowhere(480, 600);

    down(onA);
    EXPECT_EQ(itemA->getLabel()->getColor(), Color3B::red());
    EXPECT_TRUE(showsPressedPicture(itemA));
    move(onB);
    // One move has to do both halves of the change: the button that was left goes back to normal
    // and the one entered looks pressed.
    EXPECT_EQ(itemA->getLabel()->getColor(), Color3B::white());
    EXPECT_FALSE(showsPressedPicture(itemA));
    EXPECT_EQ(itemB->getLabel()->getColor(), Color3B::red());
    EXPECT_TRUE(showsPressedPicture(itemB));
    up(onB);
    // The button first touched must not count, only the one under the finger at the end.
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    for (MenuItemSpriteLabel* item : {itemA, itemB}) {
        EXPECT_EQ(item->getLabel()->getColor(), Color3B::white());
        EXPECT_FALSE(showsPressedPicture(item));
    }

    // Sliding off every button and lifting outside activates nothing.
    down(onB);
    move(onA);
    move(nowhere);
    up(nowhere);
    EXPECT_EQ(a, 0);
    // The counters run on through the test, so 1 is still the activation from the first gesture.
    EXPECT_EQ(b, 1);
    for (MenuItemSpriteLabel* item : {itemA, itemB}) {
        EXPECT_EQ(item->getLabel()->getColor(), Color3B::white());
        EXPECT_FALSE(showsPressedPicture(item));
    }
    // The menu must be back to waiting even when nothing was activated, or it could not take the
    // next touch.
    EXPECT_EQ(menu->getState(), engine::Menu::State::Waiting);

    // Back on the first button before lifting: that one counts.
    down(onA);
    move(nowhere);
    // Leaving all the buttons does not end the gesture: the menu goes on tracking and picks up a
    // button entered later.
    move(onA);
    EXPECT_EQ(itemA->getLabel()->getColor(), Color3B::red());
    up(onA);
    EXPECT_EQ(a, 1);
}

TEST_F(WidgetsTest, KeyboardFocusLooksLikeAPressAndEnterActivatesOnce) {
    int a = 0, b = 0;
    MenuItemSpriteLabel* itemA = button("A", &a);
    MenuItemSpriteLabel* itemB = button("B", &b);
    itemA->setPosition(0, 60);
    itemB->setPosition(0, -60);
    show(MenuWithSpritesAndLabels::create({itemA, itemB}));
    engine::MenuNavigator* keys = engine::MenuNavigator::getInstance();

    ASSERT_TRUE(keys->move(engine::MenuNavigator::Direction::Down));  // first key shows the focus
    ASSERT_EQ(keys->getFocusedItem(), itemA);
    EXPECT_EQ(itemA->getLabel()->getColor(), Color3B::red());
    EXPECT_TRUE(showsPressedPicture(itemA));

    keys->move(engine::MenuNavigator::Direction::Down);
    // Focus moves like a sliding finger: the old item is put back to normal before only the new
    // one looks pressed.
    EXPECT_EQ(itemA->getLabel()->getColor(), Color3B::white());
    EXPECT_FALSE(showsPressedPicture(itemA));
    EXPECT_EQ(itemB->getLabel()->getColor(), Color3B::red());
    EXPECT_TRUE(keys->activate());
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    // Enter leaves the item focused, so its pressed look goes only when the focus is cleared.
    keys->clearFocus();
    EXPECT_EQ(itemB->getLabel()->getColor(), Color3B::white());
    EXPECT_FALSE(showsPressedPicture(itemB));
}

// A layer under the menus that records the touches it gets.
class Recorder : public engine::Layer {
  public:
    static Recorder* create() { return engine::createAutoreleased<Recorder>(); }
    bool init() override {
        if (!Layer::init()) return false;
        setTouchPriority(10);
        setTouchEnabled(true);
        return true;
    }
    // Returning true claims the touch; without that the layer would not be sent the moves that
    // follow.
    bool onTouchBegan(engine::Touch*) override {
        ++began;
        return true;
    }
    void onTouchMoved(engine::Touch*) override { ++moved; }
    int began = 0, moved = 0;
};

// Each gesture starts on a button, one in either kind of menu. The layer below must still get the
// start and the move, so neither menu may swallow the touch.
TEST_F(WidgetsTest, TheTrackingMenusShareTheirTouchesWithTheLayersBelow) {
    Recorder* below = Recorder::create();
    scene->addChild(below);
    int n = 0;
    MenuItemSpriteLabel* labelled = button("A", &n);
    labelled->setPosition(-150, 0);
    show(MenuWithSpritesAndLabels::createWithItem(labelled));
    MenuItemSpriteLabel* listed = button("B", &n);
    listed->setPosition(150, 0);
    show(MenuScroll::createWithItem(listed));

    // The centres of the two buttons, which sit 150 points to either side of the canvas centre at
    // x = 480.
    for (Vec2 p : {Vec2(330, 320), Vec2(630, 320)}) {
        down(p);
        move(p + Vec2(0, -40));
        up(p + Vec2(0, -40));
    }
    EXPECT_EQ(below->began, 2);
    EXPECT_EQ(below->moved, 2) << "a scrolling list under a button still sees the drag";
}

TEST_F(WidgetsTest, AScrollListButtonIsPressedByATapButNotByAVerticalDrag) {
    struct Case {
        const char* what;
        // Offsets are measured from the start and not from the previous point. An empty path is a
        // tap that ends where it began.
        std::vector<Vec2> path;  // from the touch's start
        bool activated;
    };
    // A vertical distance of 15 still counts as a tap and 21 does not. Once too far, coming back
    // does not restore the press, as the third case shows. Sideways movement has no such limit
    // while it stays on the button.
    const Case cases[] = {
        {"tap", {}, true},
        {"drag down 15", {Vec2(0, -8), Vec2(0, -15)}, true},
        {"drag down 25 and back onto the button", {Vec2(0, -25), Vec2(0, -5)}, false},
        {"drag up 21", {Vec2(0, 21)}, false},
        {"horizontal 80 within the button", {Vec2(40, 0), Vec2(80, 0)}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int n = 0;
        MenuItemSpriteLabel* item = button("BUY", &n);
        auto* menu = show(MenuScroll::createWithItem(item));
        // The button covers x from 380 to 580 and y from 290 to 350. From here all the paths stay
        // inside it: 25 down is y = 300, 21 up is 346, and 80 across is x = 480. A cancelled press
        // is therefore due to the distance and not to leaving the button.
        const Vec2 start(400, 325);  // on the button, off its centre
        down(start);
        EXPECT_TRUE(showsPressedPicture(item));
        Vec2 last = start;
        // last follows the finger, so the lift happens at the final point of the path, or at the
        // start for a tap.
        for (Vec2 d : c.path) move(last = start + d);
        up(last);
        EXPECT_EQ(n, c.activated ? 1 : 0);
        EXPECT_FALSE(showsPressedPicture(item));
        // The note that the finger moved too far is cleared at the end of the gesture; if it
        // stayed, the next tap would be refused.
        EXPECT_FALSE(menu->hasMoved());
        // Taken away so that the next case's button, at the same place, is not sharing its touches
        // with this one.
        menu->removeFromParent();
    }
}

TEST_F(WidgetsTest, AScrollListButtonLeftSidewaysIsNeitherPressedNorLeftLookingPressed) {
    int n = 0;
    MenuItemSpriteLabel* item = button("BUY", &n);
    show(MenuScroll::createWithItem(item));
    down(Vec2(480, 320));
    // x = 700 is past the button's right edge at 580 while y changes by only 5, so it is leaving
    // sideways that cancels here and not the vertical limit.
    move(Vec2(700, 325));
    up(Vec2(700, 325));
    EXPECT_EQ(n, 0);
    EXPECT_FALSE(showsPressedPicture(item));
}

}  // namespace
