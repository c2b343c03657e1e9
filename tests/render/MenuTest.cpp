// Menus and their items under touches from the dispatcher: claiming at
// priority -128 before ordinary layers, selection following the finger,
// activation on release, disabled items, toggles and layout.
#include <gtest/gtest.h>

#include <vector>

#include "RenderFixture.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/MenuItemToggle.h"
#include "engine/nodes/Sprite.h"
#include "engine/runtime/TouchDispatcher.h"
#include "engine/scene/Layer.h"

using namespace engine;
using namespace rendertest;

namespace {

// A layer at priority 0 that claims every touch and counts what it gets.
class RecordingLayer : public Layer {
  public:
    // autorelease() hands the creation reference to the pool, so the caller must attach the layer
    // to a parent before the pool drains, as SetUp does with addChild.
    static RecordingLayer* create() {
        auto* l = new RecordingLayer();
        l->init();
        l->setTouchEnabled(true);
        l->autorelease();
        return l;
    }
    // Returning true claims the touch, which brings the matching onTouchEnded here as well. A
    // touch the menu has swallowed never gets this far, so began counts what the menu let through.
    bool onTouchBegan(Touch*) override {
        ++began;
        return true;
    }
    void onTouchEnded(Touch*) override { ++ended; }
    // Running totals over a whole test: nothing resets them between touches, so expectations add
    // up what came before.
    int began = 0, ended = 0;
};

class MenuTest : public RenderTest {
  protected:
    // The base SetUp must run first, because it resets the Director that the scene is then handed
    // to. The zero-length frame lets the scene start before a test sends touches, without
    // advancing time.
    void SetUp() override {
        RenderTest::SetUp();
        tex_ = makeTexture(4, 4, [](int, int) { return Color4B(255, 255, 255, 255); });
        scene_ = Scene::create();
        background_ = RecordingLayer::create();
        scene_->addChild(background_);
        Director::getInstance()->runWithScene(scene_);
        Director::getInstance()->stepFrame(0);
    }
    // The scene reference goes first, so that the base TearDown, which resets the Director and
    // drains the pool, can release the nodes.
    void TearDown() override {
        scene_ = nullptr;
        RenderTest::TearDown();
    }

    // A 20x10 item whose images are sprites (normal, selected, disabled).
    MenuItemSprite* item(std::vector<std::string>* log, const char* name) {
        // Builds a new sprite per call, since a node can have one parent and the item needs three
        // images. The texture is 4x4, so scales 5 and 2.5 give 20x10, the same figures as the
        // content size.
        auto image = [this] {
            Sprite* s = Sprite::createWithTexture(tex_);
            s->setScaleX(5);
            s->setScaleY(2.5f);
            s->setContentSize(Size(20, 10));
            return s;
        };
        // The callback keeps the bare pointers log and name, so both must outlive the item's last
        // activation. The tests pass a local vector and string literals.
        return MenuItemSprite::create(image(), image(), image(), [log, name](Ref*) { log->push_back(name); });
    }
    // Steps a frame after adding the menu, so that it is in the running scene before the first
    // touch. Items may be positioned before this call, relative to the menu.
    Menu* addMenu(std::initializer_list<MenuItem*> items) {
        Menu* menu = Menu::create(items);
        scene_->addChild(menu, 1);
        Director::getInstance()->stepFrame(0);
        return menu;
    }
    // The three helpers use the same touch id, 1, so a test plays one finger at a time: began,
    // then any moves, then ended. Points are in canvas coordinates.
    void began(Vec2 p) { touches()->touchesBegan({{1, p}}); }
    void moved(Vec2 p) { touches()->touchesMoved({{1, p}}); }
    void ended(Vec2 p) { touches()->touchesEnded({{1, p}}); }
    static TouchDispatcher* touches() { return Director::getInstance()->getTouchDispatcher(); }

    RefPtr<Texture2D> tex_;
    RefPtr<Scene> scene_;
    // Not an owning pointer: the layer lives as long as scene_ holds it.
    RecordingLayer* background_ = nullptr;
};

}  // namespace

// The menu sits at the canvas centre (80,60); items are placed relative to it.
TEST_F(MenuTest, ClaimsTouchesOnItemsBeforeLayersAtPriorityZero) {
    std::vector<std::string> log;
    MenuItemSprite* a = item(&log, "a");
    a->setPosition(-20, 0);  // covers x 50..70, y 55..65 on the canvas
    Menu* menu = addMenu({a});
    EXPECT_TRUE(touches()->isRegistered(menu));

    began({60, 60});
    ended({60, 60});
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    EXPECT_EQ(background_->began, 0) << "the menu swallowed the touch";

    began({100, 60});  // not on an item: the menu lets it through
    ended({100, 60});
    EXPECT_EQ(background_->began, 1);
    EXPECT_EQ(background_->ended, 1);
    EXPECT_EQ(log.size(), 1u);

    // An invisible menu, or one under an invisible parent, claims nothing.
    menu->setVisible(false);
    // This touch hits the spot that activated the item above. It goes to the layer instead and
    // brings its count to 2.
    began({60, 60});
    ended({60, 60});
    menu->setVisible(true);
    Node* holder = Node::create();
    scene_->addChild(holder);
    // Holds the menu while it has no parent; without this reference removeFromParent() could free
    // it before holder takes it.
    RefPtr<Menu> keep = menu;
    menu->removeFromParent();
    holder->addChild(menu);
    Director::getInstance()->stepFrame(0);
    // The menu itself was made visible again above, so what hides it now is its parent alone.
    holder->setVisible(false);
    began({60, 60});
    ended({60, 60});
    EXPECT_EQ(log.size(), 1u);
    // One touch beside the item, one with the menu hidden, one with its parent hidden: 1 + 1 + 1.
    EXPECT_EQ(background_->began, 3);
}

TEST_F(MenuTest, SelectionFollowsTheFingerAndReleaseActivates) {
    std::vector<std::string> log;
    MenuItemSprite* a = item(&log, "a");
    MenuItemSprite* b = item(&log, "b");
    a->setPosition(-20, 0);  // x 50..70
    b->setPosition(20, 0);   // x 90..110
    addMenu({a, b});

    began({60, 60});
    EXPECT_TRUE(a->isSelected());
    EXPECT_TRUE(a->getSelectedImage()->isVisible());
    EXPECT_FALSE(a->getNormalImage()->isVisible());
    // x 100 lies in b's 90..110, so the selection passes straight from a to b within one move.
    moved({100, 60});
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(a->getNormalImage()->isVisible());
    EXPECT_TRUE(b->isSelected());
    moved({80, 90});  // off every item
    EXPECT_FALSE(b->isSelected());
    ended({80, 90});
    EXPECT_TRUE(log.empty()) << "released outside: nothing activated";

    began({60, 60});
    moved({80, 90});
    moved({62, 58});
    ended({62, 58});
    // The log was still empty before this gesture, because the first one ended off the items.
    EXPECT_EQ(log, (std::vector<std::string>{"a"})) << "slid off and back: the item under the finger wins";
    EXPECT_FALSE(a->isSelected());

    began({60, 60});
    moved({100, 60});
    ended({100, 60});
    // The log is cumulative: "a" comes from the gesture before. This press began on a but was
    // released on b, so b alone was activated.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));

    // A cancelled touch unselects and activates nothing.
    began({60, 60});
    // The finger is still over a, where an ordinary release would have activated it.
    touches()->touchesCancelled({{1, {60, 60}}});
    EXPECT_FALSE(a->isSelected());
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(MenuTest, DisabledItemsAreIgnored) {
    std::vector<std::string> log;
    MenuItemSprite* a = item(&log, "a");
    a->setPosition(-20, 0);
    a->setEnabled(false);
    addMenu({a});
    EXPECT_TRUE(a->getDisabledImage()->isVisible());
    EXPECT_FALSE(a->getNormalImage()->isVisible());
    began({60, 60});
    ended({60, 60});
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(background_->began, 1) << "the touch went on to the layer below";
    // Calls the item directly, past the menu's hit test, to show that the item checks its own
    // enabled state too.
    a->activate();
    EXPECT_TRUE(log.empty()) << "activate() does nothing while disabled";
    a->setEnabled(true);
    EXPECT_TRUE(a->getNormalImage()->isVisible());
    began({60, 60});
    ended({60, 60});
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(MenuTest, ToggleShowsTheNextItemBeforeItsCallBack) {
    // Receives what the sub-items' own callbacks would log; the test watches the toggle's
    // callback, which fills seen.
    std::vector<std::string> unused;
    std::vector<std::size_t> seen;
    MenuItemSprite* on = item(&unused, "on");
    MenuItemSprite* off = item(&unused, "off");
    MenuItemToggle* toggle = MenuItemToggle::create(nullptr, {on, off});
    toggle->setCallback(
        [&](Ref* sender) { seen.push_back(static_cast<MenuItemToggle*>(sender)->getSelectedIndex()); });
    EXPECT_EQ(toggle->getContentSize(), Size(20, 10));
    EXPECT_EQ(toggle->selectedItem(), on);
    addMenu({toggle});
    // The toggle sits at the menu's origin, so (80,60) is its centre. The index starts at 0 and
    // moves on at release, before the callback reads it: 0 to 1, 1 to 0, 0 to 1.
    for (int i = 0; i < 3; ++i) {
        began({80, 60});
        EXPECT_TRUE(toggle->selectedItem()->isSelected()) << "the shown sub-item shows the press";
        ended({80, 60});
    }
    EXPECT_EQ(seen, (std::vector<std::size_t>{1, 0, 1}));
    EXPECT_EQ(toggle->selectedItem(), off);
    // The shown sub-item is the toggle's child and the hidden one has no parent. After three
    // releases the index is 1, which is off.
    EXPECT_EQ(off->getParent(), toggle);
    EXPECT_EQ(on->getParent(), nullptr);
    toggle->setSelectedIndex(7);  // out of range: ignored
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
}

TEST_F(MenuTest, CallBackMayRemoveItsMenu) {
    std::vector<std::string> log;
    MenuItemSprite* a = item(&log, "a");
    Menu* menu = addMenu({a});
    // Removes the menu while it is still handling the release. The removal comes last in the
    // callback, so nothing captured is read after the menu may have let go of its item.
    a->setCallback([menu, &log](Ref*) {
        log.push_back("gone");
        menu->removeFromParent();
    });
    began({80, 60});
    ended({80, 60});
    Director::getInstance()->stepFrame(0);
    EXPECT_EQ(log, (std::vector<std::string>{"gone"}));
    EXPECT_FALSE(touches()->isRegistered(menu));
}

TEST_F(MenuTest, AlignItemsWithPadding) {
    std::vector<std::string> log;
    MenuItemSprite* a = item(&log, "a");
    MenuItemSprite* b = item(&log, "b");
    MenuItemSprite* c = item(&log, "c");
    // The padding layout must count the scaled size, not the content size, or b would take 10
    // points of height instead of 20.
    b->setScale(2);  // 40x20
    Menu* menu = Menu::create({a, b, c});
    // From the top edge at 25: a fills 25..15 with its centre at 20, b fills 10..-10 around 0, and
    // c fills -15..-25 around -20. The first item ends up on top.
    menu->alignItemsVerticallyWithPadding(5);  // total 10 + 20 + 10 + 2*5 = 50
    EXPECT_EQ(a->getPosition(), Vec2(0, 20));
    EXPECT_EQ(b->getPosition(), Vec2(0, 0));
    EXPECT_EQ(c->getPosition(), Vec2(0, -20));
    // From the left edge at -50: a fills -50..-30, b -20..20 and c 30..50. The y values left by
    // the vertical layout go back to 0.
    menu->alignItemsHorizontallyWithPadding(10);  // total 20 + 40 + 20 + 2*10 = 100
    EXPECT_EQ(a->getPosition(), Vec2(-40, 0));
    EXPECT_EQ(b->getPosition(), Vec2(0, 0));
    EXPECT_EQ(c->getPosition(), Vec2(40, 0));
}
