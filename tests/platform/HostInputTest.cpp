// SDL input events turned into touches, keys and accelerometer samples.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/ControlInput.h"
#include "engine/platform/HostInput.h"
#include "engine/runtime/Accelerometer.h"
#include "engine/runtime/AccelerometerDelegate.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/KeypadDelegate.h"
#include "engine/runtime/KeypadDispatcher.h"
#include "engine/runtime/Touch.h"
#include "engine/runtime/TouchDelegate.h"
#include "engine/runtime/TouchDispatcher.h"

namespace {

using engine::Director;
using engine::Vec2;

// One object listens to touches, keys and the accelerometer, so a test can also check that an
// event did not reach the wrong kind of listener.
struct Recorder : engine::TouchDelegate, engine::KeypadDelegate, engine::AccelerometerDelegate {
    struct Event {
        // b began, m moved, e ended, c cancelled.
        char phase;  // b m e c
        int id;
        Vec2 at;
    };
    std::vector<Event> touches;
    int back = 0, menu = 0;
    std::vector<engine::Acceleration> samples;

    bool onTouchBegan(engine::Touch* t) override {
        touches.push_back({'b', t->getId(), t->getLocation()});
        return true;
    }
    void onTouchMoved(engine::Touch* t) override { touches.push_back({'m', t->getId(), t->getLocation()}); }
    void onTouchEnded(engine::Touch* t) override { touches.push_back({'e', t->getId(), t->getLocation()}); }
    void onTouchCancelled(engine::Touch* t) override {
        touches.push_back({'c', t->getId(), t->getLocation()});
    }
    void keyBackClicked() override { ++back; }
    void keyMenuClicked() override { ++menu; }
    void didAccelerate(const engine::Acceleration& a) override { samples.push_back(a); }

    // Each entry is followed by a space, the last one too, so a press and release of touch 0 reads
    // "b0 e0 " and expected strings must end the same way.
    std::string phases() const {
        std::string s;
        for (const Event& e : touches) s += e.phase + std::to_string(e.id) + " ";
        return s;
    }
};

class HostInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Director::resetForTests();
        Director* d = Director::getInstance();
        d->getTouchDispatcher()->addTargetedDelegate(&rec, 0, false);
        d->getKeypadDispatcher()->addDelegate(&rec);
        d->getAccelerometer()->addDelegate(&rec, 0);
        // A 480x320 window showing a 960x640 canvas (y up).
        input.setWindowSize(480, 320);
    }
    void TearDown() override {
        // The hook is global and the tests' hooks refer to their local variables, so none may stay
        // installed for the next test.
        engine::ControlInput::setHook(nullptr);
        Director::resetForTests();
    }

    static SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union: motion and button events keep their position in different members,
        // so the one that matches the type has to be filled.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = button;
            e.button.which = which;
        }
        return e;
    }
    // Finger positions are already fractions of the window from 0 to 1, so unlike the mouse they
    // do not depend on the window size.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float fx, float fy) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = fx;
        e.tfinger.y = fy;
        return e;
    }
    static SDL_Event key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        return e;
    }
    static SDL_Event button(Uint32 type, SDL_GameControllerButton b) {
        SDL_Event e{};
        e.type = type;
        e.cbutton.button = static_cast<Uint8>(b);
        // An arbitrary pad id, which the control hook test expects back as deviceId.
        e.cbutton.which = 3;
        return e;
    }

    Recorder rec;
    // Turns a fraction of the window, measured from the top left, into a point on the 960x640
    // canvas. SDL's y grows downwards and the canvas's upwards, hence 1 - fy.
    engine::HostInput input{[](float fx, float fy) { return Vec2(fx * 960.f, (1.f - fy) * 640.f); }};
};

TEST_F(HostInputTest, LeftMouseButtonIsTouchZeroInCanvasPoints) {
    input.handleEvent(mouse(SDL_MOUSEMOTION, 10, 10));  // hovering is no touch
    input.handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 120, 80));
    input.handleEvent(mouse(SDL_MOUSEMOTION, 240, 160));
    // Another button pressed during a drag neither starts a second touch nor ends the first.
    input.handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 240, 160, SDL_BUTTON_RIGHT));
    input.handleEvent(mouse(SDL_MOUSEBUTTONUP, 480, 0));
    // After the release the mouse is hovering again, so this move reports nothing.
    input.handleEvent(mouse(SDL_MOUSEMOTION, 300, 300));
    // Mouse events SDL makes from fingers are not a second touch.
    input.handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 50, 50, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));

    EXPECT_EQ(rec.phases(), "b0 m0 e0 ");
    ASSERT_EQ(rec.touches.size(), 3u);
    EXPECT_EQ(rec.touches[0].at, Vec2(240, 480));
    EXPECT_EQ(rec.touches[1].at, Vec2(480, 320));
    EXPECT_EQ(rec.touches[2].at, Vec2(960, 640));
}

// The mouse is asked first: a press the hook takes is no touch, and its
// release goes to the hook too even when the hook no longer wants presses.
TEST_F(HostInputTest, TheHookSeesTheMouseFirstAndAPressItTakesIsNoTouch) {
    // What the hook answers; switched off between a press and its release to show that the release
    // follows the press, not the hook's current answer.
    bool take = true;
    std::vector<std::string> seen;
    engine::ControlInput::setHook([&](const engine::ControlEvent& e) {
        if (e.device != engine::ControlEvent::Device::Mouse) return false;
        const char* kind = e.kind == engine::ControlEvent::Kind::Motion    ? "move"
                           : e.kind == engine::ControlEvent::Kind::Pressed ? "down"
                                                                           : "up";
        seen.push_back(e.name + " " + kind + " " + std::to_string(static_cast<int>(e.position.x)) + "," +
                       std::to_string(static_cast<int>(e.position.y)));
        return take;
    });
    input.handleEvent(mouse(SDL_MOUSEMOTION, 10, 10));
    input.handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 120, 80));
    take = false;
    // The hook still gets this release, because it took the press. No touch ends, since none
    // began.
    input.handleEvent(mouse(SDL_MOUSEBUTTONUP, 120, 80));
    // Declined by the hook, but still no touch: only the left button makes one.
    input.handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 240, 160, SDL_BUTTON_RIGHT));
    EXPECT_EQ(rec.phases(), "") << "the hook took the left press";

    // Not taken: the left button is touch 0 as before, and its moves are the touch's.
    input.handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 120, 80));
    input.handleEvent(mouse(SDL_MOUSEMOTION, 240, 160));
    // The hook does not see this release: it declined the press, so the release belongs to the
    // touch. That is why seven events leave six entries in the list below.
    input.handleEvent(mouse(SDL_MOUSEBUTTONUP, 240, 160));
    EXPECT_EQ(rec.phases(), "b0 m0 e0 ");
    const std::vector<std::string> expected = {"mouse move 20,620",      "mouseleft down 240,480",
                                               "mouseleft up 240,480",   "mouseright down 480,320",
                                               "mouseleft down 240,480", "mouse move 480,320"};
    EXPECT_EQ(seen, expected);
}

TEST_F(HostInputTest, FingersAreSeparateTouchesWithSmallIds) {
    // Large, unordered SDL ids, mapped to the lowest free number from 1 up: a gets 1 and b gets 2.
    // Number 0 is kept for the mouse.
    const SDL_FingerID a = 1000, b = 77, c = 5;
    input.handleEvent(finger(SDL_FINGERDOWN, a, 0.25f, 0.5f));
    input.handleEvent(finger(SDL_FINGERDOWN, b, 0.75f, 0.5f));
    input.handleEvent(finger(SDL_FINGERMOTION, a, 0.5f, 0.25f));
    input.handleEvent(finger(SDL_FINGERUP, a, 0.5f, 0.25f));
    input.handleEvent(finger(SDL_FINGERDOWN, c, 0.1f, 0.1f));      // takes the freed id 1
    input.handleEvent(finger(SDL_FINGERMOTION, 999, 0.1f, 0.1f));  // never landed: ignored
    EXPECT_EQ(rec.phases(), "b1 b2 m1 e1 b1 ");
    EXPECT_EQ(rec.touches[0].at, Vec2(240, 320));
    EXPECT_EQ(rec.touches[2].at, Vec2(480, 480));

    // Losing focus cancels every touch that is down, mouse included.
    input.handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 0, 0));
    // Forgets the earlier phases so that only the cancellations are counted.
    rec.touches.clear();
    input.cancelAll();
    // Counts fingers only; the mouse is checked through the three cancellations.
    EXPECT_EQ(input.activeFingerCount(), 0u);
    EXPECT_EQ(rec.touches.size(), 3u);
    for (const auto& t : rec.touches) EXPECT_EQ(t.phase, 'c');
    // SDL still reports these releases after the cancel. They must find no active touch, or
    // listeners would get an end after a cancel.
    input.handleEvent(finger(SDL_FINGERUP, b, 0.f, 0.f));
    input.handleEvent(mouse(SDL_MOUSEBUTTONUP, 0, 0));
    EXPECT_EQ(rec.touches.size(), 3u) << "a cancelled touch ended again";
}

TEST_F(HostInputTest, BackAndMenuKeysFromKeyboardAndGamepad) {
    struct Case {
        SDL_Event event;
        // Clicks expected from this one event alone, as the counters are set to zero before each
        // case.
        int back, menu;
    };
    const Case cases[] = {
        {key(SDL_KEYDOWN, SDLK_ESCAPE), 1, 0},
        {key(SDL_KEYDOWN, SDLK_ESCAPE, true), 0, 0},  // auto-repeat is not a second press
        {key(SDL_KEYUP, SDLK_ESCAPE), 0, 0},
        {key(SDL_KEYDOWN, SDLK_AC_BACK), 1, 0},
        {key(SDL_KEYDOWN, SDLK_MENU), 0, 1},
        {key(SDL_KEYDOWN, SDLK_LEFT), 0, 0},
        {button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B), 1, 0},
        {button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_BACK), 1, 0},
        {button(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_B), 0, 0},
        {button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START), 0, 1},
        {button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A), 0, 0},
    };
    for (const Case& c : cases) {
        // The event's type decides which union member holds the name for the failure message.
        SCOPED_TRACE(
            c.event.type == SDL_KEYDOWN || c.event.type == SDL_KEYUP
                ? SDL_GetKeyName(c.event.key.keysym.sym)
                : SDL_GameControllerGetStringForButton(SDL_GameControllerButton(c.event.cbutton.button)));
        rec.back = rec.menu = 0;
        input.handleEvent(c.event);
        EXPECT_EQ(rec.back, c.back);
        EXPECT_EQ(rec.menu, c.menu);
    }
    EXPECT_TRUE(rec.touches.empty());
}

TEST_F(HostInputTest, ControlHookSeesKeysAndPadsFirstAndCanTakeThem) {
    std::vector<engine::ControlEvent> seen;
    engine::ControlInput::setHook([&](const engine::ControlEvent& e) {
        // Copied, so that the events can be examined after the calls have returned.
        seen.push_back(e);
        return e.name == "Escape";  // the game maps Escape itself
    });
    input.handleEvent(key(SDL_KEYDOWN, SDLK_LEFT));
    input.handleEvent(key(SDL_KEYUP, SDLK_LEFT));
    input.handleEvent(key(SDL_KEYDOWN, SDLK_ESCAPE));
    input.handleEvent(button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B));
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    // The lowest value of a signed 16-bit axis, expected to come out as -1.
    axis.caxis.value = -32768;
    axis.caxis.which = 3;
    input.handleEvent(axis);

    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].name, "Left");
    EXPECT_EQ(seen[0].kind, engine::ControlEvent::Kind::Pressed);
    EXPECT_EQ(seen[0].device, engine::ControlEvent::Device::Keyboard);
    EXPECT_EQ(seen[1].kind, engine::ControlEvent::Kind::Released);
    EXPECT_EQ(seen[3].name, "b");
    EXPECT_EQ(seen[3].device, engine::ControlEvent::Device::Gamepad);
    EXPECT_EQ(seen[3].deviceId, 3);
    EXPECT_EQ(seen[4].name, "leftx");
    EXPECT_EQ(seen[4].kind, engine::ControlEvent::Kind::Axis);
    EXPECT_FLOAT_EQ(seen[4].value, -1.f);
    // Escape and B would each go back without a hook, giving 2. The hook sees both but takes only
    // Escape, so B alone counts.
    EXPECT_EQ(rec.back, 1) << "Escape was taken by the hook; the pad's B still goes back";
}

TEST_F(HostInputTest, GamepadAccelerometerFeedsSamplesInG) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERSENSORUPDATE;
    e.csensor.sensor = SDL_SENSOR_ACCEL;
    e.csensor.data[0] = 0.f;
    // SDL reports acceleration in metres per second squared. Dividing by standard gravity gives 1
    // g here and -2 g on the z axis.
    e.csensor.data[1] = SDL_STANDARD_GRAVITY;
    e.csensor.data[2] = -2 * SDL_STANDARD_GRAVITY;
    input.handleEvent(e);
    // The same numbers sent again as gyroscope data must add no sample, so the count stays at 1.
    e.csensor.sensor = SDL_SENSOR_GYRO;
    input.handleEvent(e);
    ASSERT_EQ(rec.samples.size(), 1u);
    EXPECT_NEAR(rec.samples[0].y, 1.0, 1e-6);
    EXPECT_NEAR(rec.samples[0].z, -2.0, 1e-6);
}

}  // namespace
