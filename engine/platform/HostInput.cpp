/*
 * Sorts SDL events by type and turns them into control events, touches, key clicks and
 * accelerometer samples. Mouse presses, keys and gamepad buttons are offered to
 * ControlInput::deliver first, and the default touch or key click follows only when it returns
 * false; fingers go straight to the touch dispatcher. Mouse and finger state persists between
 * events so that a release reaches whoever got the press, and cancelAll drops that state in one
 * go. Mouse positions are divided by the window size, so setWindowSize has to run before mouse
 * events map correctly.
 */
#include "engine/platform/HostInput.h"

#include <algorithm>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/ControlInput.h"
#include "engine/runtime/Accelerometer.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/KeypadDispatcher.h"
#include "engine/runtime/TouchDispatcher.h"

namespace engine {

namespace {

constexpr const char* kTag = "Input";
// Finger ids start one above this, so a finger and the mouse can be down together without sharing
// an id.
constexpr int kMouseTouchId = 0;

TouchDispatcher* touches() {
    return Director::getInstance()->getTouchDispatcher();
}
KeypadDispatcher* keypad() {
    return Director::getInstance()->getKeypadDispatcher();
}

}  // namespace

HostInput::HostInput(ToCanvas toCanvas) : toCanvas_(std::move(toCanvas)) {}

HostInput::~HostInput() {
    // Pads unplugged earlier were closed and erased by closeGamepad, so none is closed twice.
    for (auto& entry : gamepads_) SDL_GameControllerClose(entry.second);
}

void HostInput::setWindowSize(int width, int height) {
    // Kept at 1 or more because mouseToCanvas divides by both sides.
    windowWidth_ = std::max(1, width);
    windowHeight_ = std::max(1, height);
}

Vec2 HostInput::mouseToCanvas(int x, int y) const {
    // In a 960x640 window, pixel (480, 160) becomes the fraction (0.5, 0.25), still measured
    // downwards from the top; the callback does the rest.
    return toCanvas_(static_cast<float>(x) / windowWidth_, static_cast<float>(y) / windowHeight_);
}

bool HostInput::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            handleMouseButton(event.button);
            return true;
        case SDL_MOUSEMOTION:
            handleMouseMotion(event.motion);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            handleFinger(event.tfinger);
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            handleKey(event.key);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            handleButton(event.cbutton);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            handleAxis(event.caxis);
            return true;
        case SDL_CONTROLLERSENSORUPDATE:
            handleSensor(event.csensor);
            return true;
        case SDL_CONTROLLERDEVICEADDED:
            // For an added pad, which is a device index, good for opening it. For a removed pad it
            // is the instance id, the key of gamepads_.
            openGamepad(event.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            closeGamepad(event.cdevice.which);
            return true;
        default:
            return false;
    }
}

// --- mouse: asked first, then one touch ---

namespace {

const char* mouseButtonName(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return "mouseleft";
        case SDL_BUTTON_MIDDLE:
            return "mousemiddle";
        case SDL_BUTTON_RIGHT:
            return "mouseright";
        case SDL_BUTTON_X1:
            return "mousex1";
        case SDL_BUTTON_X2:
            return "mousex2";
        default:
            // Other buttons are still delivered, with no name but with their number in code.
            return "";
    }
}

}  // namespace

void HostInput::handleMouseButton(const SDL_MouseButtonEvent& e) {
    // SDL made this event from a finger that handleFinger already reports; handling both would
    // give two touches for one.
    if (e.which == SDL_TOUCH_MOUSEID) return;
    const Vec2 at = mouseToCanvas(e.x, e.y);
    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
    // SDL numbers buttons from 1, so left sets 2 and right (3) sets 8. The mask keeps the shift
    // within the width of unsigned.
    const unsigned bit = 1u << (e.button & 31u);

    ControlEvent control;
    control.device = ControlEvent::Device::Mouse;
    control.kind = down ? ControlEvent::Kind::Pressed : ControlEvent::Kind::Released;
    control.name = mouseButtonName(e.button);
    control.code = e.button;
    control.value = down ? 1.f : 0.f;
    control.position = at;
    if (down) {
        if (ControlInput::deliver(control)) {
            // Remembers the taken press and stops, so no touch begins and the matching release
            // goes to ControlInput alone.
            buttonsTaken_ |= bit;
            return;
        }
    } else if (buttonsTaken_ & bit) {
        // The release belongs to whoever took the press.
        buttonsTaken_ &= ~bit;
        ControlInput::deliver(control);
        return;
    } else if (!mouseDown_ || e.button != SDL_BUTTON_LEFT) {
        // An untaken press still gets its release reported, except a left release that ends a
        // touch, which goes only to the touch dispatcher.
        ControlInput::deliver(control);
    }

    if (e.button != SDL_BUTTON_LEFT) return;
    if (down) {
        mouseDown_ = true;
        SDL_CaptureMouse(SDL_TRUE);
        touches()->touchesBegan({{kMouseTouchId, at}});
    } else if (mouseDown_) {
        // Cleared before the dispatch, so code run by touchesEnded that comes back here finds the
        // touch already over.
        mouseDown_ = false;
        SDL_CaptureMouse(SDL_FALSE);
        touches()->touchesEnded({{kMouseTouchId, at}});
    }
}

void HostInput::handleMouseMotion(const SDL_MouseMotionEvent& e) {
    if (e.which == SDL_TOUCH_MOUSEID) return;
    const Vec2 at = mouseToCanvas(e.x, e.y);
    ControlEvent control;
    control.device = ControlEvent::Device::Mouse;
    control.kind = ControlEvent::Kind::Motion;
    control.name = "mouse";
    control.position = at;
    // The result is ignored: a touch in progress keeps moving even when a hook takes the motion.
    ControlInput::deliver(control);
    if (mouseDown_) touches()->touchesMoved({{kMouseTouchId, at}});
}

// --- touchscreen: one touch per finger ---

int HostInput::freeFingerId() const {
    std::vector<int> used;
    for (const auto& entry : fingers_) used.push_back(entry.second);
    // The map is ordered by device and finger, not by touch id, and the scan below needs ascending
    // ids.
    std::sort(used.begin(), used.end());
    int id = kMouseTouchId + 1;
    // With 1, 2 and 4 in use, id steps from 1 to 2 to 3, 4 does not match, and 3 is returned.
    for (int u : used) {
        if (u == id) ++id;
    }
    return id;
}

void HostInput::handleFinger(const SDL_TouchFingerEvent& e) {
    const FingerKey key{e.touchId, e.fingerId};
    // SDL gives finger positions as fractions of the window already, so no division is needed.
    const Vec2 at = toCanvas_(e.x, e.y);
    auto found = fingers_.find(key);
    if (e.type == SDL_FINGERDOWN) {
        // A second down for a finger already tracked keeps its id.
        int id = found != fingers_.end() ? found->second : freeFingerId();
        fingers_[key] = id;
        touches()->touchesBegan({{id, at}});
        return;
    }
    if (found == fingers_.end()) return;  // a finger that landed before a cancel
    int id = found->second;
    if (e.type == SDL_FINGERMOTION) {
        touches()->touchesMoved({{id, at}});
    } else {
        // The id was copied out above because erasing invalidates found.
        fingers_.erase(found);
        touches()->touchesEnded({{id, at}});
    }
}

void HostInput::cancelAll() {
    mouseDown_ = false;
    buttonsTaken_ = 0;
    SDL_CaptureMouse(SDL_FALSE);
    // Fingers still on the glass are forgotten, so their later moves and lifts are dropped by
    // handleFinger until they land again.
    fingers_.clear();
    touches()->cancelAllTouches();
}

// --- keyboard and gamepads ---

void HostInput::handleKey(const SDL_KeyboardEvent& e) {
    ControlEvent control;
    control.device = ControlEvent::Device::Keyboard;
    control.kind = e.type == SDL_KEYDOWN ? ControlEvent::Kind::Pressed : ControlEvent::Kind::Released;
    control.name = SDL_GetKeyName(e.keysym.sym);
    control.code = e.keysym.sym;
    control.value = e.type == SDL_KEYDOWN ? 1.f : 0.f;
    control.repeat = e.repeat != 0;
    if (ControlInput::deliver(control)) return;
    // ControlInput sees releases and repeats too, but the defaults act on the first press only;
    // holding Escape must not click back again and again.
    if (e.type != SDL_KEYDOWN || e.repeat) return;
    if (e.keysym.sym == SDLK_ESCAPE || e.keysym.sym == SDLK_AC_BACK) {
        keypad()->dispatchBackClicked();
    } else if (e.keysym.sym == SDLK_MENU || e.keysym.sym == SDLK_APPLICATION) {
        keypad()->dispatchMenuClicked();
    }
}

void HostInput::handleButton(const SDL_ControllerButtonEvent& e) {
    auto button = static_cast<SDL_GameControllerButton>(e.button);
    ControlEvent control;
    control.device = ControlEvent::Device::Gamepad;
    control.kind =
        e.type == SDL_CONTROLLERBUTTONDOWN ? ControlEvent::Kind::Pressed : ControlEvent::Kind::Released;
    const char* name = SDL_GameControllerGetStringForButton(button);
    // SDL returns null for a button it cannot name; the number in code still identifies it.
    control.name = name ? name : "";
    control.code = e.button;
    control.value = e.type == SDL_CONTROLLERBUTTONDOWN ? 1.f : 0.f;
    control.deviceId = e.which;
    if (ControlInput::deliver(control)) return;
    if (e.type != SDL_CONTROLLERBUTTONDOWN) return;
    if (button == SDL_CONTROLLER_BUTTON_B || button == SDL_CONTROLLER_BUTTON_BACK) {
        keypad()->dispatchBackClicked();
    } else if (button == SDL_CONTROLLER_BUTTON_START) {
        keypad()->dispatchMenuClicked();
    }
}

void HostInput::handleAxis(const SDL_ControllerAxisEvent& e) {
    auto axis = static_cast<SDL_GameControllerAxis>(e.axis);
    ControlEvent control;
    control.device = ControlEvent::Device::Gamepad;
    control.kind = ControlEvent::Kind::Axis;
    const char* name = SDL_GameControllerGetStringForAxis(axis);
    control.name = name ? name : "";
    control.code = e.axis;
    // The axis runs from -32768 to 32767. Dividing by 32767 puts the lowest value just past -1,
    // and max brings it back to -1.
    control.value = std::max(-1.f, static_cast<float>(e.value) / SDL_JOYSTICK_AXIS_MAX);
    control.deviceId = e.which;
    ControlInput::deliver(control);
}

void HostInput::handleSensor(const SDL_ControllerSensorEvent& e) {
    if (e.sensor != SDL_SENSOR_ACCEL) return;
    // SDL reports metres per second squared, so a reading of 9.80665 is fed as 1.
    Director::getInstance()->getAccelerometer()->feed(
        e.data[0] / SDL_STANDARD_GRAVITY, e.data[1] / SDL_STANDARD_GRAVITY, e.data[2] / SDL_STANDARD_GRAVITY);
}

void HostInput::openGamepad(int joystickIndex) {
    SDL_GameController* pad = SDL_GameControllerOpen(joystickIndex);
    if (!pad) {
        logWarning(kTag, "cannot open gamepad %d (%s)", joystickIndex, SDL_GetError());
        return;
    }
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (gamepads_.count(id)) {  // already open (added twice at start-up)
        // SDL counts opens of the same pad, so this gives back only the extra reference and the
        // stored handle stays open.
        SDL_GameControllerClose(pad);
        return;
    }
    gamepads_[id] = pad;
    if (SDL_GameControllerHasSensor(pad, SDL_SENSOR_ACCEL)) {
        // SDL sends no sensor updates for a pad until the sensor is switched on.
        SDL_GameControllerSetSensorEnabled(pad, SDL_SENSOR_ACCEL, SDL_TRUE);
    }
    logInfo(kTag, "gamepad connected: %s", SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?");
}

void HostInput::closeGamepad(SDL_JoystickID id) {
    auto found = gamepads_.find(id);
    // A pad that failed to open was never stored, so its removal ends here.
    if (found == gamepads_.end()) return;
    SDL_GameControllerClose(found->second);
    gamepads_.erase(found);
}

}  // namespace engine
