// Desktop play through real SDL input events: the first level won three ways
// (mouse only, keyboard only, a virtual gamepad), each from a fresh store and
// checked there afterwards; and what the mouse does around play (the pointer
// hidden only in play, the pause button still a button).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "board/DesktopControls.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/platform/ControlInput.h"
#include "engine/platform/HostInput.h"
#include "game_board/BoardFixture.h"
#include "input/ControlBindings.h"
#include "monsters/Monster.h"
#include "presentation/SpriteOrderZ.h"
#include "settings/UserSettings.h"
#include "weapons/Weapon.h"

using boardtest::BoardFixture;
using engine::Vec2;

namespace {

constexpr int kWidth = 960, kHeight = 640;

class DesktopPlayTest : public BoardFixture {
  protected:
    void SetUp() override {
        BoardFixture::SetUp();
        input_ = std::make_unique<engine::HostInput>([](float fx, float fy) {
            engine::GLView* view = engine::GLView::getInstance();
            const engine::Size frame = view->getFrameSize();
            return view->convertFramePixelToCanvas(Vec2(fx * frame.width, fy * frame.height));
        });
        input_->setWindowSize(kWidth, kHeight);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        input_.reset();
        if (joystick_) SDL_JoystickClose(joystick_);
        if (virtualIndex_ >= 0) SDL_JoystickDetachVirtual(virtualIndex_);
        BoardFixture::TearDown();
    }

    // --- real events: pushed into SDL's queue, pumped and handed to the host's input ---
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static SDL_Point toWindow(Vec2 canvas) {
        return {static_cast<int>(std::lround(canvas.x)), static_cast<int>(std::lround(kHeight - canvas.y))};
    }
    static void mouseMotion(Vec2 canvas) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        const SDL_Point p = toWindow(canvas);
        e.motion.x = p.x;
        e.motion.y = p.y;
        push(e);
    }
    static void mouseButton(Vec2 canvas, Uint8 button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        const SDL_Point p = toWindow(canvas);
        e.button.x = p.x;
        e.button.y = p.y;
        e.button.button = button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        push(e);
    }
    static void key(SDL_Keycode sym, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        push(e);
    }
    void pump() {
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PollEvent(&e)) input_->handleEvent(e);
    }
    void frame() {
        pump();
        step(1);
    }

    // A virtual pad SDL sees as a game controller, opened by the input as a hot-plug.
    bool attachPad() {
        // A headless window never has the focus SDL waits for before it passes pad input on.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
        virtualIndex_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                  SDL_CONTROLLER_BUTTON_MAX, 0);
        if (virtualIndex_ < 0) return false;
        joystick_ = SDL_JoystickOpen(virtualIndex_);
        pump();
        return joystick_ != nullptr;
    }
    void padAxis(SDL_GameControllerAxis axis, float value) {
        SDL_JoystickSetVirtualAxis(joystick_, axis,
                                   static_cast<Sint16>(std::clamp(value, -1.f, 1.f) * 32767));
    }
    void padButton(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
    }

    // --- what a player looks at ---
    static Vec2 centreOf(const Monster& m) {
        const engine::Rect box = m.getSprite()->getBoundingBox();
        return Vec2(box.origin.x + box.size.width / 2, box.origin.y + box.size.height * 0.45f);
    }
    // The creature nearest the right edge that is on screen.
    static const Monster* target(Gameboard* b) {
        const Monster* best = nullptr;
        for (const engine::RefPtr<Monster>& m : b->getMonsters()) {
            if (m->isDead() || m->isHuman()) continue;
            const engine::Rect box = m->getSprite()->getBoundingBox();
            if (box.origin.x + box.size.width < 20 || box.origin.x > kWidth) continue;
            if (!best || box.origin.x > best->getSprite()->getBoundingBox().origin.x) best = m.get();
        }
        return best;
    }
    static bool won(Gameboard* b) { return b->getState() == StateFinished && b->getEndMenu(); }

    // Plays frames with `player` (one call per frame, events pushed before the
    // frame is stepped) until the end panel is up or the time runs out.
    template <class Player>
    Gameboard* play(Player player, float maxSeconds = 240.f) {
        Gameboard* b = startLevel(0, 0, kWidth, kHeight);
        if (!b) return nullptr;
        for (int f = 0; f < framesFor(maxSeconds) && !won(b); ++f) {
            player(b, f);
            frame();
        }
        return b;
    }

    void expectWinRecorded(Gameboard* b) {
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(won(b)) << "state " << b->getState() << ", killed " << b->rules().monstersKilled();
        EXPECT_EQ(b->getOutcome(), LevelOutcomeWon);
        UserSettings::resetForTests();  // what the store holds, not the memory
        UserSettings* s = UserSettings::sharedInstance();
        EXPECT_TRUE(s->levelUnlockedForLevel(0, 1));
        EXPECT_EQ(s->starsForLevel(0, 0), b->getStarsObtained());
        EXPECT_EQ(s->totalLevelsCompleted(), 1);
        EXPECT_GT(s->currentMoney(), 0);
    }

    std::unique_ptr<engine::HostInput> input_;
    SDL_Joystick* joystick_ = nullptr;
    int virtualIndex_ = -1;
};

TEST_F(DesktopPlayTest, TheMouseAloneWinsTheFirstLevel) {
    bool down = false;
    Gameboard* b = play([&](Gameboard* b, int f) {
        if (b->getState() == StateDialog) {
            // The sentence's "continue" / "go" button, clicked like any button.
            engine::Node* button = nullptr;
            for (engine::Node* n : b->getOverlayLayer()->getChildren())
                if (dynamic_cast<engine::Menu*>(n) && n->getChildrenCount()) button = n->getChildren()[0];
            if (!button) return;
            const engine::Rect box = button->getBoundingBox();
            const Vec2 at = button->getParent()->convertToWorldSpace(
                Vec2(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2));
            if (f % 20 == 0) mouseButton(at, SDL_BUTTON_LEFT, true);
            if (f % 20 == 1) mouseButton(at, SDL_BUTTON_LEFT, false);
            return;
        }
        const Monster* m = target(b);
        if (down || !m) {  // single shots: press, then release the next frame
            if (down) mouseButton(b->getHud()->getCrosshairPosition(), SDL_BUTTON_LEFT, false);
            down = false;
            if (!m) return;
        }
        const Vec2 at = centreOf(*m);
        mouseMotion(at);
        mouseButton(at, SDL_BUTTON_LEFT, true);
        down = true;
    });
    expectWinRecorded(b);
}

TEST_F(DesktopPlayTest, TheKeyboardAloneWinsTheFirstLevel) {
    bool fire = false;
    std::array<bool, 4> held{};  // up down left right
    const std::array<SDL_Keycode, 4> keys = {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT};
    auto hold = [&](int k, bool on) {
        if (held[static_cast<std::size_t>(k)] == on) return;
        held[static_cast<std::size_t>(k)] = on;
        key(keys[static_cast<std::size_t>(k)], on);
    };
    Gameboard* b = play([&](Gameboard* b, int f) {
        if (b->getState() == StateDialog) {
            if (f % 10 == 0) {  // the first Return focuses the button, the next presses it
                key(SDLK_RETURN, true);
                key(SDLK_RETURN, false);
            }
            return;
        }
        if (fire) {
            key(SDLK_SPACE, false);
            fire = false;
        }
        const Monster* m = target(b);
        if (!m) {
            for (int k = 0; k < 4; ++k) hold(k, false);
            return;
        }
        const Vec2 aim = centreOf(*m);
        const Vec2 at = b->getHud()->getCrosshairPosition();
        const float dx = aim.x - at.x, dy = aim.y - at.y;
        constexpr float kNear = 10.f;
        hold(0, dy > kNear);
        hold(1, dy < -kNear);
        hold(2, dx < -kNear);
        hold(3, dx > kNear);
        if (std::fabs(dx) <= kNear && std::fabs(dy) <= kNear) {
            key(SDLK_SPACE, true);
            fire = true;
        }
    });
    expectWinRecorded(b);
}

TEST_F(DesktopPlayTest, AVirtualGamepadWinsTheFirstLevel) {
    ASSERT_TRUE(attachPad()) << SDL_GetError();
    bool fire = false;
    Gameboard* b = play([&](Gameboard* b, int f) {
        if (b->getState() == StateDialog) {
            padButton(SDL_CONTROLLER_BUTTON_A, f % 10 == 0);
            return;
        }
        padButton(SDL_CONTROLLER_BUTTON_A, false);
        if (fire) {
            padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.f);
            fire = false;
        }
        const Monster* m = target(b);
        if (!m) {
            padAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.f);
            padAxis(SDL_CONTROLLER_AXIS_LEFTY, 0.f);
            return;
        }
        const Vec2 aim = centreOf(*m);
        const Vec2 at = b->getHud()->getCrosshairPosition();
        const float dx = aim.x - at.x, dy = aim.y - at.y;
        // Pushed harder the further there is to go, as a thumb does; y down on the stick.
        const float distance = std::hypot(dx, dy);
        const float push = distance > 0.f ? std::min(1.f, 0.3f + distance / 150.f) / distance : 0.f;
        padAxis(SDL_CONTROLLER_AXIS_LEFTX, dx * push);
        padAxis(SDL_CONTROLLER_AXIS_LEFTY, -dy * push);
        if (std::hypot(dx, dy) < 10.f) {
            padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.f);
            fire = true;
        }
    });
    expectWinRecorded(b);
}

// A pad button given to an action in the bindings editor (which saves to
// the store) plays that action; the button it replaced no longer does.
TEST_F(DesktopPlayTest, AReboundPadButtonPlaysItsNewAction) {
    ControlBindings bindings = ControlBindings::defaults();
    ASSERT_EQ(bindings.bind(ControlAction::Pause, InputDevice::Pad, 0, "leftshoulder"),
              ControlBindings::BindResult::Bound);
    bindings.save();
    ASSERT_TRUE(attachPad()) << SDL_GetError();
    Gameboard* b = startLevel(0, 0, kWidth, kHeight);
    ASSERT_NE(b, nullptr);
    skipSentences(b);
    frame();
    auto press = [this](SDL_GameControllerButton button) {
        padButton(button, true);
        frame();
        padButton(button, false);
        frame();
    };
    press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(b->getPauseMenu(), nullptr) << "Start no longer pauses";
    press(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    EXPECT_NE(b->getPauseMenu(), nullptr) << "LB pauses";
}

// The pointer is hidden only over a level in play; a click on the pause
// button is still the button's, and the pause menu brings the pointer back.
TEST_F(DesktopPlayTest, ThePointerHidesInPlayAndThePauseButtonStaysAButton) {
    Gameboard* b = startLevel(0, 0, kWidth, kHeight);
    ASSERT_NE(b, nullptr);
    frame();
    EXPECT_TRUE(engine::ControlInput::isPointerVisible()) << "shown over the sentences";
    skipSentences(b);
    frame();
    EXPECT_FALSE(engine::ControlInput::isPointerVisible());

    const Vec2 pause = BoardFixture::centreOf(b->getHud()->getPauseItem());
    mouseMotion(pause);
    mouseButton(pause, SDL_BUTTON_LEFT, true);
    mouseButton(pause, SDL_BUTTON_LEFT, false);
    frame();
    ASSERT_NE(b->getPauseMenu(), nullptr);
    EXPECT_EQ(b->getWeapon()->getAmmo(), b->getWeapon()->getMagazine()) << "no shot fired";
    mouseMotion(Vec2(300, 300));
    frame();
    EXPECT_TRUE(engine::ControlInput::isPointerVisible());
}

// Keys cross the canvas in about a second, starting slower; the stick has a
// dead zone and a curve, and aim assist slows it over a creature.
TEST_F(DesktopPlayTest, KeysAccelerateAndTheStickIsCurvedAndAssisted) {
    Gameboard* b = startLevel(0, 0, kWidth, kHeight);
    ASSERT_NE(b, nullptr);
    skipSentences(b);
    b->getHud()->moveCrosshair(Vec2(0, 300), false);
    key(SDLK_d, true);
    float firstTenth = 0.f, seconds = 0.f;
    while (b->getHud()->getCrosshairPosition().x < kWidth && seconds < 2.f) {
        frame();
        seconds += gameapptest::kFrame;
        if (std::fabs(seconds - 0.1f) < 0.001f) firstTenth = b->getHud()->getCrosshairPosition().x;
    }
    key(SDLK_d, false);
    frame();
    EXPECT_GT(seconds, 0.9f);
    EXPECT_LT(seconds, 1.25f);
    EXPECT_LT(firstTenth, kWidth * 0.1f * 0.6f) << "the first tenth of a second is slow";
    EXPECT_FLOAT_EQ(b->getHud()->getCrosshairPosition().x, kWidth) << "kept on the canvas";

    DesktopControls controls([b] { return b; });
    EXPECT_EQ(controls.stickSpeed(0.15f), 0.f);
    EXPECT_FLOAT_EQ(controls.stickSpeed(1.f), controls.tuning().stickFullSpeed);
    EXPECT_LT(controls.stickSpeed(0.6f), controls.tuning().stickFullSpeed * 0.3f);

    // Over a creature held still, the same push moves the crosshair less.
    auto moved = [&](Vec2 from) {
        b->getHud()->moveCrosshair(from, false);
        engine::ControlEvent push;
        push.device = engine::ControlEvent::Device::Gamepad;
        push.kind = engine::ControlEvent::Kind::Axis;
        push.name = "leftx";
        push.value = 0.8f;
        controls.handle(push);
        controls.update(0.05f);
        push.value = 0.f;
        controls.handle(push);
        return b->getHud()->getCrosshairPosition().x - from.x;
    };
    while (b->getMonsters().empty()) frame();
    Monster* m = b->getMonsters()[0].get();
    m->getSprite()->stopAllActions();
    m->getSprite()->setPosition(Vec2(400, static_cast<float>(b->levelData()->lowerPosition)));
    const Vec2 over = centreOf(*m);
    const float open = moved(Vec2(over.x, kHeight - 20.f));
    EXPECT_GT(open, 0.f);
    EXPECT_NEAR(moved(over), open * controls.tuning().assistFactor, 0.5f);
    UserSettings::sharedInstance()->setAimAssist(false);
    EXPECT_NEAR(moved(over), open, 0.5f);
}

}  // namespace
