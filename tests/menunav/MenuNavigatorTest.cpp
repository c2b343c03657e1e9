// Keyboard and gamepad control of menus through the desktop host's input
// path: focus moving by geometry, activation, which menu takes the keys, and
// the focus going away on touches and when the menu leaves.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemToggle.h"
#include "engine/nodes/MenuNavigator.h"
#include "engine/platform/ControlInput.h"
#include "engine/platform/HostInput.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/KeypadDelegate.h"
#include "engine/runtime/KeypadDispatcher.h"
#include "engine/runtime/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

struct BackCounter : KeypadDelegate {
    void keyBackClicked() override { ++back; }
    int back = 0;
};

class MenuNavigatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Director::resetForTests();
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_);
        frame();
        input_.setWindowSize(960, 640);
    }
    void TearDown() override {
        ControlInput::setHook(nullptr);
        scene_ = nullptr;
        Director::resetForTests();
        EXPECT_EQ(nav()->getFocusedItem(), nullptr) << "focus survived the scene";
    }

    static MenuNavigator* nav() { return MenuNavigator::getInstance(); }
    static void frame() { Director::getInstance()->stepFrame(0); }

    // A 100x40 item at (x, y) in its menu that logs its name when activated.
    MenuItem* item(const std::string& name, float x = 0, float y = 0) {
        MenuItem* it = MenuItem::create([this, name](Ref*) { activated_.push_back(name); });
        it->setContentSize(Size(100, 40));
        it->setPosition(x, y);
        it->setName(name);
        return it;
    }
    Menu* addMenu(std::initializer_list<MenuItem*> items, Node* parent = nullptr, int z = 1) {
        Menu* menu = Menu::create(items);
        (parent ? parent : scene_.get())->addChild(menu, z);
        frame();
        return menu;
    }

    void key(SDL_Keycode sym, bool down = true, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        input_.handleEvent(e);
    }
    void pad(SDL_GameControllerButton b, bool down = true) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = static_cast<Uint8>(b);
        e.cbutton.which = 2;
        input_.handleEvent(e);
    }
    void stick(SDL_GameControllerAxis axis, float value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = static_cast<Uint8>(axis);
        e.caxis.value = static_cast<Sint16>(value * 32767);
        e.caxis.which = 2;
        input_.handleEvent(e);
    }

    // The names of the menu's items that look selected ("" for none), checked
    // against the navigator: only its focused item, and only in its menu.
    std::string focus(const Menu* menu) {
        std::string name;
        for (Node* child : menu->getChildren()) {
            auto* it = dynamic_cast<MenuItem*>(child);
            if (it && it->isSelected()) name += (name.empty() ? "" : "+") + it->getName();
        }
        MenuItem* focused = nav()->getFocusedMenu() == menu ? nav()->getFocusedItem() : nullptr;
        EXPECT_EQ(focused ? focused->getName() : "", name) << "focus and selected look differ";
        return name;
    }

    RefPtr<Scene> scene_;
    std::vector<std::string> activated_;
    HostInput input_{[](float fx, float fy) { return Vec2(fx * 960.f, (1.f - fy) * 640.f); }};
};

TEST_F(MenuNavigatorTest, DirectionsFollowTheLayout) {
    struct Step {
        SDL_Keycode key;
        const char* focus;
    };
    struct Layout {
        const char* name;
        bool vertical;
        std::vector<Step> steps;
    };
    const Layout layouts[] = {
        {"column",
         true,
         {{SDLK_DOWN, "a"},  // the first press only shows the focus
          {SDLK_DOWN, "b"},
          {SDLK_DOWN, "c"},
          {SDLK_DOWN, "c"},  // nothing further down
          {SDLK_LEFT, "c"},
          {SDLK_RIGHT, "c"},
          {SDLK_UP, "b"},
          {SDLK_UP, "a"},
          {SDLK_UP, "a"}}},
        {"row",
         false,
         {{SDLK_RIGHT, "a"},
          {SDLK_RIGHT, "b"},
          {SDLK_RIGHT, "c"},
          {SDLK_UP, "c"},
          {SDLK_DOWN, "c"},
          {SDLK_LEFT, "b"},
          {SDLK_LEFT, "a"},
          {SDLK_LEFT, "a"}}},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        Menu* menu = addMenu({item("a"), item("b"), item("c")});
        if (layout.vertical)
            menu->alignItemsVertically();
        else
            menu->alignItemsHorizontally();
        for (const Step& step : layout.steps) {
            SCOPED_TRACE(SDL_GetKeyName(step.key));
            key(step.key);
            key(step.key, false);
            EXPECT_EQ(focus(menu), step.focus);
        }
        menu->removeFromParent();
    }
}

TEST_F(MenuNavigatorTest, GridRowsAndColumnsInWorldCoordinates) {
    // a b
    // c d      and a wide e under both, a little to the left
    // e e e
    MenuItem* e = item("e", -20, -60);
    e->setContentSize(Size(300, 40));
    Menu* menu = addMenu({item("a", -60, 50), item("b", 60, 50), item("c", -60, 0), item("d", 60, 0), e});
    const std::vector<std::pair<SDL_Keycode, const char*>> steps = {
        {SDLK_RIGHT, "a"}, {SDLK_RIGHT, "b"}, {SDLK_DOWN, "d"}, {SDLK_LEFT, "c"},
        {SDLK_UP, "a"},    {SDLK_DOWN, "c"},  {SDLK_DOWN, "e"}, {SDLK_UP, "c"},
    };
    for (const auto& step : steps) {
        key(step.first);
        EXPECT_EQ(focus(menu), step.second) << SDL_GetKeyName(step.first);
    }

    // The same menu turned a quarter clockwise inside a layer: the left
    // column now lies along the top, so "right" follows what was "up".
    Layer* turned = Layer::create();
    scene_->addChild(turned, 2);
    Menu* column = addMenu({item("p"), item("q"), item("r")}, turned);
    column->alignItemsVertically();
    turned->setRotation(90);
    key(SDLK_UP);
    EXPECT_EQ(focus(column), "p");
    key(SDLK_LEFT);
    EXPECT_EQ(focus(column), "q");
    key(SDLK_DOWN);
    EXPECT_EQ(focus(column), "q");
    key(SDLK_RIGHT);
    EXPECT_EQ(focus(column), "p");
}

TEST_F(MenuNavigatorTest, DisabledAndHiddenItemsAreSkipped) {
    MenuItem* off = item("off");
    off->setEnabled(false);
    MenuItem* b = item("b");
    MenuItem* hidden = item("hidden");
    hidden->setVisible(false);
    MenuItem* gone = item("gone");
    gone->setEnabled(false);
    Menu* menu = addMenu({off, b, gone, hidden, item("d")});
    menu->alignItemsVertically();

    key(SDLK_DOWN);
    EXPECT_EQ(focus(menu), "b") << "the first usable item takes the first focus";
    key(SDLK_DOWN);
    EXPECT_EQ(focus(menu), "d");
    key(SDLK_UP);
    EXPECT_EQ(focus(menu), "b");

    // The focused item turning unusable: the next press starts over.
    b->setEnabled(false);
    off->setEnabled(true);
    key(SDLK_DOWN);
    EXPECT_EQ(focus(menu), "off");
    EXPECT_FALSE(b->isSelected());
}

TEST_F(MenuNavigatorTest, EnterSpaceAndPadAActivateTheFocusedItemOnce) {
    Menu* menu = addMenu({item("a"), item("b")});
    menu->alignItemsVertically();

    key(SDLK_RETURN);
    EXPECT_TRUE(activated_.empty()) << "activation before the player saw a focus";
    EXPECT_EQ(focus(menu), "a");
    key(SDLK_DOWN);
    key(SDLK_RETURN);
    key(SDLK_RETURN, true, true);  // held: auto-repeat
    key(SDLK_RETURN, false);
    EXPECT_EQ(activated_, std::vector<std::string>{"b"});
    EXPECT_EQ(focus(menu), "b") << "the item keeps the focus after activation";

    key(SDLK_SPACE);
    key(SDLK_KP_ENTER);
    pad(SDL_CONTROLLER_BUTTON_A);
    pad(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_EQ(activated_, (std::vector<std::string>{"b", "b", "b", "b"}));

    // A toggle shows its next state, still focused.
    MenuItem* on = MenuItem::create();
    MenuItem* offState = MenuItem::create();
    int toggled = 0;
    MenuItemToggle* toggle = MenuItemToggle::create([&](Ref*) { ++toggled; }, {on, offState});
    toggle->setName("toggle");
    Layer* popup = Layer::create();
    scene_->addChild(popup, 5);
    Menu* toggles = addMenu({toggle}, popup);
    pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    pad(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(toggled, 1);
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    EXPECT_TRUE(offState->isSelected());
    EXPECT_FALSE(on->isSelected());
    EXPECT_EQ(focus(toggles), "toggle");
}

TEST_F(MenuNavigatorTest, FrontMostMenuTakesTheKeys) {
    Menu* screen = addMenu({item("s1"), item("s2")});
    screen->alignItemsVertically();
    key(SDLK_DOWN);
    EXPECT_EQ(focus(screen), "s1");

    // A pop-up drawn over the screen (a layer higher up, its menu at z -1
    // inside it is still above everything of the screen).
    Layer* popup = Layer::create();
    scene_->addChild(popup, 10);
    Menu* dialog = addMenu({item("yes", -60, 0), item("no", 60, 0)}, popup, -1);
    key(SDLK_RIGHT);
    EXPECT_EQ(focus(dialog), "yes");
    EXPECT_EQ(focus(screen), "");
    key(SDLK_RIGHT);
    EXPECT_EQ(focus(dialog), "no");

    // Hidden, disabled or emptied pop-ups give the keys back to the screen.
    struct Case {
        const char* name;
        void (*apply)(Layer* popup, Menu* dialog, bool on);
    };
    const Case cases[] = {
        {"hidden layer", [](Layer* p, Menu*, bool on) { p->setVisible(!on); }},
        {"disabled menu", [](Layer*, Menu* m, bool on) { m->setEnabled(!on); }},
        {"no usable item",
         [](Layer*, Menu* m, bool on) {
             for (Node* c : m->getChildren()) static_cast<MenuItem*>(c)->setEnabled(!on);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.apply(popup, dialog, true);
        key(SDLK_DOWN);
        EXPECT_EQ(focus(screen), "s1");
        EXPECT_EQ(nav()->getFocusedMenu(), screen);
        c.apply(popup, dialog, false);
        key(SDLK_DOWN);
        EXPECT_EQ(nav()->getFocusedMenu(), dialog);
    }
}

TEST_F(MenuNavigatorTest, TheMenusOfOneLayerAreOneGroupAndAPopUpLayerWinsAlone) {
    // A title screen: two one-button menus in the screen's layer, one above
    // the other, and a row of two in a third menu below them.
    Layer* screen = Layer::create();
    scene_->addChild(screen);
    Menu* top = addMenu({item("play")}, screen);
    top->setPosition(800, 400);
    Menu* middle = addMenu({item("settings")}, screen);
    middle->setPosition(800, 200);
    Menu* row = addMenu({item("left", -60, 0), item("right", 60, 0)}, screen);
    row->setPosition(800, 80);

    key(SDLK_DOWN);
    EXPECT_EQ(focus(top), "play") << "the first menu drawn takes the first focus";
    key(SDLK_DOWN);
    EXPECT_EQ(focus(middle), "settings");
    EXPECT_EQ(focus(top), "");
    key(SDLK_DOWN);
    EXPECT_EQ(nav()->getFocusedMenu(), row);
    key(SDLK_RIGHT);
    EXPECT_EQ(focus(row), "right");
    key(SDLK_UP);
    EXPECT_EQ(focus(middle), "settings");
    key(SDLK_UP);
    key(SDLK_RETURN);
    EXPECT_EQ(activated_, std::vector<std::string>{"play"});

    // A pop-up is a layer of its own: the keys stay inside it while it shows.
    Layer* popup = Layer::create();
    screen->addChild(popup, 10);
    Menu* dialog = addMenu({item("yes", -60, 0), item("no", 60, 0)}, popup);
    key(SDLK_UP);
    EXPECT_EQ(focus(dialog), "yes");
    key(SDLK_DOWN);
    key(SDLK_RIGHT);
    EXPECT_EQ(focus(dialog), "no");
    EXPECT_EQ(focus(top) + focus(middle) + focus(row), "");
    popup->removeFromParent();
    key(SDLK_DOWN);
    EXPECT_EQ(focus(top), "play") << "back on the screen the group starts over";
}

TEST_F(MenuNavigatorTest, TouchClearsTheFocusAndHoldsTheKeysOff) {
    MenuItem* a = item("a", 0, 100);
    Menu* menu = addMenu({a, item("b", 0, 0)});
    TouchDispatcher* touches = Director::getInstance()->getTouchDispatcher();
    key(SDLK_DOWN);
    key(SDLK_DOWN);
    ASSERT_EQ(focus(menu), "b");

    // A touch anywhere, even where no menu is, hides the focus.
    touches->touchesBegan({{1, Vec2(900, 600)}});
    EXPECT_EQ(focus(menu), "");
    key(SDLK_DOWN);
    EXPECT_EQ(focus(menu), "") << "keys while a finger is down";
    touches->touchesEnded({{1, Vec2(900, 600)}});

    // A tap on the focused item: the finger's press shows, the tap activates once.
    key(SDLK_DOWN);
    ASSERT_EQ(focus(menu), "a");
    Vec2 onA = menu->convertToWorldSpace(Vec2(0, 100));
    touches->touchesBegan({{1, onA}});
    EXPECT_EQ(nav()->getFocusedItem(), nullptr);
    EXPECT_TRUE(a->isSelected()) << "the finger's own press look";
    touches->touchesEnded({{1, onA}});
    EXPECT_EQ(activated_, std::vector<std::string>{"a"});
    EXPECT_EQ(focus(menu), "");

    // The mouse through the host is touch 0 and does the same.
    key(SDLK_DOWN);
    ASSERT_EQ(focus(menu), "a");
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    input_.handleEvent(down);
    EXPECT_EQ(focus(menu), "");
    input_.cancelAll();
}

TEST_F(MenuNavigatorTest, MenuLeavingTheSceneDropsTheFocus) {
    RefPtr<Menu> menu = addMenu({item("a"), item("b")});
    menu->alignItemsVertically();
    key(SDLK_DOWN);
    key(SDLK_DOWN);
    ASSERT_EQ(focus(menu), "b");

    menu->removeFromParent(false);
    EXPECT_EQ(nav()->getFocusedItem(), nullptr);
    EXPECT_EQ(focus(menu), "") << "the item still looks focused after its menu left";
    scene_->addChild(menu);
    key(SDLK_DOWN);
    EXPECT_EQ(focus(menu), "a") << "coming back starts over";

    // A call-back that closes its own menu leaves no focus behind.
    static_cast<MenuItem*>(menu->getChildren()[0])->setCallback([&](Ref*) { menu->removeFromParent(); });
    key(SDLK_RETURN);
    EXPECT_EQ(nav()->getFocusedItem(), nullptr);
    EXPECT_EQ(focus(menu), "");

    // Replacing the scene.
    Menu* other = addMenu({item("x")});
    key(SDLK_UP);
    ASSERT_EQ(focus(other), "x");
    Director::getInstance()->replaceScene(Scene::create());
    frame();
    EXPECT_EQ(nav()->getFocusedItem(), nullptr);
    EXPECT_EQ(focus(other), "");
    key(SDLK_UP);
    EXPECT_EQ(nav()->getFocusedItem(), nullptr) << "no menu in the new scene";
}

TEST_F(MenuNavigatorTest, GameHookFirstStickStepsOncePerPushBackKeyUnchanged) {
    Menu* menu = addMenu({item("a"), item("b"), item("c")});
    menu->alignItemsVertically();
    BackCounter keypad;
    Director::getInstance()->getKeypadDispatcher()->addDelegate(&keypad);

    // The game's hook takes the arrows (a level steering with them): menus never see them.
    ControlInput::setHook([](const ControlEvent& e) { return e.name == "Down"; });
    key(SDLK_DOWN);
    EXPECT_EQ(focus(menu), "");
    ControlInput::setHook([](const ControlEvent&) { return false; });
    key(SDLK_DOWN);
    EXPECT_EQ(focus(menu), "a");

    // Left stick, y down: one step per push, the dominant axis decides.
    stick(SDL_CONTROLLER_AXIS_LEFTY, 0.9f);
    EXPECT_EQ(focus(menu), "b");
    stick(SDL_CONTROLLER_AXIS_LEFTY, 1.0f);
    stick(SDL_CONTROLLER_AXIS_LEFTY, 0.4f);  // not back at rest yet
    stick(SDL_CONTROLLER_AXIS_LEFTY, 0.8f);
    EXPECT_EQ(focus(menu), "b");
    stick(SDL_CONTROLLER_AXIS_LEFTY, 0.1f);
    stick(SDL_CONTROLLER_AXIS_LEFTX, 0.3f);
    stick(SDL_CONTROLLER_AXIS_LEFTY, 0.7f);  // mostly down, a little right
    EXPECT_EQ(focus(menu), "c");
    stick(SDL_CONTROLLER_AXIS_LEFTY, 0.f);
    stick(SDL_CONTROLLER_AXIS_LEFTX, 0.f);
    stick(SDL_CONTROLLER_AXIS_LEFTY, -0.6f);
    EXPECT_EQ(focus(menu), "b");
    stick(SDL_CONTROLLER_AXIS_LEFTY, 0.f);
    pad(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(focus(menu), "a");

    // Escape and the pad's B stay the back key and leave the focus alone.
    key(SDLK_ESCAPE);
    pad(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(keypad.back, 2);
    EXPECT_EQ(focus(menu), "a");
    EXPECT_TRUE(activated_.empty());
    Director::getInstance()->getKeypadDispatcher()->removeDelegate(&keypad);
}

}  // namespace

// The mouse pointer: hovering gives the item under it the focus look and never
// presses it; the buttons still press through touch 0.
class PointerHoverTest : public MenuNavigatorTest {
  protected:
    void motion(Vec2 canvas, bool leftHeld = false) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<Sint32>(canvas.x);
        e.motion.y = static_cast<Sint32>(640.f - canvas.y);
        e.motion.state = leftHeld ? SDL_BUTTON_LMASK : 0;
        input_.handleEvent(e);
    }
    void button(Vec2 canvas, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<Sint32>(canvas.x);
        e.button.y = static_cast<Sint32>(640.f - canvas.y);
        input_.handleEvent(e);
    }
    static Vec2 centre(const MenuItem* it) {
        const Size s = it->getContentSize();
        return it->nodeToWorldTransform().apply(Vec2(s.width / 2, s.height / 2));
    }
};

TEST_F(PointerHoverTest, HoveringShowsTheFocusLookAndPressesNothing) {
    MenuItem* a = item("a", 100, 100);
    MenuItem* b = item("b", 300, 100);
    Menu* menu = addMenu({a, b});
    menu->setPosition(0, 0);
    frame();
    const Vec2 nowhere(900, 600);
    struct Step {
        const char* what;
        Vec2 at;
        const MenuItem* focused;
    } steps[] = {
        {"over a", centre(a), a},
        {"over b", centre(b), b},
        {"off every item", nowhere, nullptr},
        {"back over a", centre(a), a},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        motion(s.at);
        frame();
        EXPECT_EQ(nav()->getFocusedItem(), s.focused);
        EXPECT_EQ(a->isSelected(), s.focused == a);
        EXPECT_EQ(b->isSelected(), s.focused == b);
    }
    EXPECT_TRUE(activated_.empty()) << "hovering pressed a button";

    // A click on the hovered item presses it once.
    button(centre(a), true);
    button(centre(a), false);
    frame();
    EXPECT_EQ(activated_, (std::vector<std::string>{"a"}));
}

TEST_F(PointerHoverTest, AKeyboardFocusStaysWhenThePointerLeavesAndADragDoesNotHover) {
    MenuItem* a = item("a", 100, 100);
    MenuItem* b = item("b", 300, 100);
    Menu* menu = addMenu({a, b});
    menu->setPosition(0, 0);
    frame();
    key(SDLK_RIGHT);
    key(SDLK_RIGHT, false);
    ASSERT_NE(nav()->getFocusedItem(), nullptr);
    const MenuItem* byKeys = nav()->getFocusedItem();
    motion(Vec2(900, 600));
    EXPECT_EQ(nav()->getFocusedItem(), byKeys);

    // With the button held, the pointer is a finger dragging: no hover.
    button(Vec2(900, 600), true);
    motion(centre(b), true);
    EXPECT_EQ(nav()->getFocusedItem(), nullptr) << "the touch took the focus away";
    EXPECT_FALSE(b->isSelected());
    button(centre(b), false);
    frame();
    EXPECT_TRUE(activated_.empty()) << "a press that began off every item pressed one";
}
