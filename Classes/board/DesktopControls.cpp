// DesktopControls: mouse, keys and gamepads on the board (see DesktopControls.h).
#include "board/DesktopControls.h"

#include <algorithm>
#include <cmath>

#include "app/ScreenGraph.h"
#include "board/Gameboard.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/runtime/Director.h"
#include "hud/HeadUpDisplay.h"
#include "monsters/Monster.h"
#include "presentation/SpriteOrderZ.h"
#include "settings/UserSettings.h"

using engine::ControlEvent;
using engine::ControlInput;
using engine::Vec2;

namespace {

// Turns mouse, key and pad events into the calls the board takes from its display. Presses and
// pointer moves act as soon as the hook delivers them, while held directions and the stick's
// position are only recorded, and the frame update turns them into crosshair travel. Both paths
// first ask for a board in play: without one, presses are passed on and the update drops what is
// held. Button presses from all three devices share one set of hold counters, so the board gets
// one press and one release however many inputs overlap.
constexpr int kLeftTrigger = 0;
constexpr int kRightTrigger = 1;

// Gives a button its index in holds_, so the counters don't depend on the enum's own values.
std::size_t slot(ActionButtonType button) {
    switch (button) {
        case ActionButtonShoot:
            return 0;
        case ActionButtonSpecialWeapon:
            return 1;
        case ActionButtonSpecialSkill:
            return 2;
    }
    return 0;
}

constexpr std::array<ActionButtonType, 3> kButtons = {ActionButtonShoot, ActionButtonSpecialWeapon,
                                                      ActionButtonSpecialSkill};

Gameboard* runningBoard() {
    ScreenScene* scene = ScreenGraph::running();
    if (!scene || scene->screenId() != ScreenId::Gameboard) return nullptr;
    return scene->screenAs<Gameboard>();
}

// The bounding box is in the parent's space, so two opposite corners are taken to world space. A
// parent that mirrors its children can swap them, hence the min and max in the test. A hidden node
// is never hit.
bool overNode(const engine::Node* node, Vec2 point) {
    if (!node || !node->isVisible()) return false;
    const engine::Rect box = node->getBoundingBox();
    const engine::Node* parent = node->getParent();
    const Vec2 a = parent ? parent->convertToWorldSpace(box.origin) : box.origin;
    const Vec2 b =
        parent
            ? parent->convertToWorldSpace(Vec2(box.origin.x + box.size.width, box.origin.y + box.size.height))
            : Vec2(box.origin.x + box.size.width, box.origin.y + box.size.height);
    return point.x >= std::min(a.x, b.x) && point.x <= std::max(a.x, b.x) && point.y >= std::min(a.y, b.y) &&
           point.y <= std::max(a.y, b.y);
}

}  // namespace

DesktopControls::DesktopControls(BoardFinder finder)
    : finder_(finder ? std::move(finder) : BoardFinder(runningBoard)),
      bindings_(ControlBindings::load()),
      bindingsText_(UserSettings::sharedInstance()->controlBindings()) {
    // The hook captures this, so it must not outlive the object. The hook it replaces is kept only
    // to be put back by the destructor; it gets no events in the meantime.
    previousHook_ = ControlInput::setHook([this](const ControlEvent& event) { return handle(event); });
}

DesktopControls::~DesktopControls() {
    ControlInput::setHook(std::move(previousHook_));
    showPointer(true);
}

// A null here is the one signal for "not in play". Callers may use the display of a returned board
// without checking it again.
Gameboard* DesktopControls::boardInPlay() const {
    Gameboard* board = finder_();
    if (!board || board->getState() != StatePlaying || board->getPauseMenu() || !board->getHud())
        return nullptr;
    return board;
}

// The range past the dead zone is stretched back to 0..1, so speed starts from zero at its edge
// instead of jumping. With the default tuning a deflection of 0.59 gives t = 0.5, squared 0.25,
// times 1.2 = 0.3 widths per second.
float DesktopControls::stickSpeed(float deflection) const {
    const float dz = tuning_.stickDeadZone;
    if (deflection <= dz) return 0.f;
    const float t = std::min(1.f, (deflection - dz) / (1.f - dz));
    return std::pow(t, tuning_.stickExponent) * tuning_.stickFullSpeed;
}

// Called every frame and on each mouse event, so only a change reaches the platform.
void DesktopControls::showPointer(bool visible) {
    if (visible == pointerShown_) return;
    pointerShown_ = visible;
    ControlInput::setPointerVisible(visible);
}

// --- the display's buttons ---

void DesktopControls::press(Gameboard* board, ActionButtonType button) {
    int& holds = holds_[slot(button)];
    // Only the step from no hold to one reaches the board; later holds just raise the count.
    if (holds++ > 0) return;
    heldBoard_ = board;
    board->actionButtonPressed(button);
}

void DesktopControls::release(ActionButtonType button) {
    int& holds = holds_[slot(button)];
    // The hold may already have been dropped by releaseAll, so a late release must not take the
    // count below zero.
    if (holds == 0) return;
    if (--holds > 0) return;
    // A press on a board that has gone (a retry, the menu) is not released on the next one.
    Gameboard* board = finder_();
    // heldBoard_ is only compared, never followed, since the board it points to may be gone.
    if (board && board == heldBoard_) board->actionButtonReleased(button);
}

void DesktopControls::releaseAll() {
    for (ActionButtonType button : kButtons) {
        if (holds_[slot(button)] == 0) continue;
        // Cutting the count to one makes the next release the last, so the board is told once even
        // when a key and a mouse button both hold.
        holds_[slot(button)] = 1;
        release(button);
    }
    aimHeld_.fill(0);
    aimHeldTime_ = 0.f;
    triggerDown_.fill(false);
}

// The display's crosshair and the board's aim must move together, and both get the same point,
// clamped to the canvas.
void DesktopControls::moveTo(Gameboard* board, Vec2 point) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    point.x = std::clamp(point.x, 0.f, win.width);
    point.y = std::clamp(point.y, 0.f, win.height);
    board->getHud()->moveCrosshair(point, false);
    board->crosshairMove(point);
}

// --- events ---

bool DesktopControls::handle(const ControlEvent& event) {
    Gameboard* board = boardInPlay();
    if (event.device == ControlEvent::Device::Mouse) {
        showPointer(board == nullptr);
        return handleMouse(board, event);
    }
    // Noted even outside play, so the pad used in the menus can already rumble in the level.
    if (event.device == ControlEvent::Device::Gamepad) lastPad_ = event.deviceId;
    const bool down = event.kind == ControlEvent::Kind::Pressed;
    if (event.kind == ControlEvent::Kind::Axis) {
        // Each axis arrives as its own event, so one half of the stick is stored at a time. It is
        // stored without a board too, so a stick already pushed when play begins counts at once.
        if (event.name == "leftx" || event.name == "lefty") {
            (event.name == "leftx" ? stick_.x : stick_.y) = event.value;
            return board != nullptr;
        }
        return handleTrigger(board, event);
    }
    const InputDevice device =
        event.device == ControlEvent::Device::Keyboard ? InputDevice::Key : InputDevice::Pad;
    const std::optional<ControlAction> action = bindings_.actionFor(device, event.name);
    if (!action) return false;
    return handleAction(board, *action, down, event.repeat);
}

bool DesktopControls::handleMouse(Gameboard* board, const ControlEvent& event) {
    if (event.kind == ControlEvent::Kind::Motion) {
        if (!board) return false;
        Vec2 point = event.position;
        // Mirrored through the centre: on a canvas 1000 wide, x = 200 becomes 800.
        if (board->getHud()->isPoisoned()) {
            const engine::Size win = engine::Director::getInstance()->getWinSize();
            point = Vec2(win.width - point.x, win.height - point.y);
        }
        moveTo(board, point);
        return true;
    }
    ActionButtonType button;
    if (event.name == "mouseleft")
        button = ActionButtonShoot;
    else if (event.name == "mouseright")
        button = ActionButtonSpecialWeapon;
    else if (event.name == "mousemiddle")
        button = ActionButtonSpecialSkill;
    else
        return false;
    if (event.kind == ControlEvent::Kind::Released) {
        release(button);
        return true;
    }
    if (!board) return false;
    // The pause button stays a button under the pointer.
    if (overNode(board->getHud()->getPauseItem(), event.position)) return false;
    press(board, button);
    return true;
}

bool DesktopControls::handleAction(Gameboard* board, ControlAction action, bool down, bool repeat) {
    ActionButtonType button = ActionButtonShoot;
    switch (action) {
        case ControlAction::AimUp:
        case ControlAction::AimDown:
        case ControlAction::AimLeft:
        case ControlAction::AimRight: {
            // Indexes by distance from AimUp, which needs the four aim actions to stay consecutive
            // in the order up, down, left, right.
            int& held =
                aimHeld_[static_cast<std::size_t>(action) - static_cast<std::size_t>(ControlAction::AimUp)];
            if (!down) {
                // A key that went down outside play was never counted, so its release is passed on
                // too.
                if (held == 0) return false;
                --held;
                return true;
            }
            if (!board) return false;
            // A repeat would add a hold that the single release could not take off.
            if (!repeat) ++held;
            return true;
        }
        case ControlAction::Pause:
            if (!board) return false;
            if (down && !repeat) {
                // Everything is let go before the menu opens, so no button stays pressed through
                // the pause.
                releaseAll();
                board->pauseGame(static_cast<engine::Node*>(nullptr));
            }
            return true;
        case ControlAction::Fire:
            button = ActionButtonShoot;
            break;
        case ControlAction::SpecialWeapon:
            button = ActionButtonSpecialWeapon;
            break;
        case ControlAction::SpecialSkill:
            button = ActionButtonSpecialSkill;
            break;
    }
    if (!down) {
        // Releases are handled before the board check, so a counted hold is still taken off once
        // play has stopped.
        if (holds_[slot(button)] == 0) return false;
        release(button);
        return true;
    }
    if (!board) return false;
    if (!repeat) press(board, button);
    return true;
}

// Two thresholds keep a trigger hovering near half way from firing repeatedly: after a press at
// 0.5, a dip to 0.45 still counts as held, and only 0.33 or less lets go.
bool DesktopControls::handleTrigger(Gameboard* board, const ControlEvent& event) {
    int which = -1;
    if (event.name == "lefttrigger") which = kLeftTrigger;
    if (event.name == "righttrigger") which = kRightTrigger;
    if (which < 0) return false;
    bool& down = triggerDown_[static_cast<std::size_t>(which)];
    const std::optional<ControlAction> action = bindings_.actionFor(InputDevice::Pad, event.name);
    if (!down && event.value >= tuning_.triggerPress) {
        // The trigger stays marked as up, so one still pulled when play starts is pressed by its
        // next event.
        if (!board) return false;
        down = true;
        if (action) handleAction(board, *action, true, false);
        return true;
    }
    if (down && event.value <= tuning_.triggerRelease) {
        down = false;
        if (action) handleAction(board, *action, false, false);
        return true;
    }
    return board != nullptr;
}

// --- the frame ---

void DesktopControls::update(float dt) {
    Gameboard* board = boardInPlay();
    showPointer(board == nullptr);
    if (!board) {
        releaseAll();
        return;
    }

    // A new level: the bindings as the settings left them, the health as it starts.
    const int health = board->rules().playerHealth();
    // Taking the health over on the first frame keeps a difference between two boards from passing
    // for a hurt.
    if (board != hurtBoard_) {
        hurtBoard_ = board;
        lastHealth_ = health;
        const std::string& stored = UserSettings::sharedInstance()->controlBindings();
        // The text is parsed only when it differs, so bindings given through setBindings last
        // until the stored text changes.
        if (stored != bindingsText_) {
            bindingsText_ = stored;
            bindings_ = ControlBindings::fromText(stored);
        }
    }
    // A hurt player feels it in the hands.
    if (health < lastHealth_ && lastPad_ >= 0 && UserSettings::sharedInstance()->rumble())
        ControlInput::rumble(lastPad_, tuning_.rumbleStrength, tuning_.rumbleSeconds);
    lastHealth_ = health;

    const float width = engine::Director::getInstance()->getWinSize().width;
    Vec2 velocity;
    // Keys and the d-pad: a direction, ramping up while held.
    const Vec2 keys(static_cast<float>((aimHeld_[3] > 0) - (aimHeld_[2] > 0)),
                    static_cast<float>((aimHeld_[0] > 0) - (aimHeld_[1] > 0)));
    // Opposite directions held together cancel to zero, which also restarts the ramp.
    if (keys.x != 0.f || keys.y != 0.f) {
        aimHeldTime_ += dt;
        const float ramp = std::min(1.f, aimHeldTime_ / tuning_.keyRampTime);
        const float speed =
            width * tuning_.keyFullSpeed * (tuning_.keyStartSpeed + (1.f - tuning_.keyStartSpeed) * ramp);
        // Dividing by the length keeps diagonals at the same speed: up and right give about 0.71
        // of it on each axis, not 1.
        const float length = std::hypot(keys.x, keys.y);
        velocity = Vec2(keys.x / length * speed, keys.y / length * speed);
    } else {
        aimHeldTime_ = 0.f;
    }
    // The stick: the deflection's length through the curve; its y grows downwards.
    const float deflection = std::min(1.f, std::hypot(stick_.x, stick_.y));
    const float stick = stickSpeed(deflection);
    const Vec2 crosshair = board->getHud()->getCrosshairPosition();
    // A positive speed means the deflection is past the dead zone, so the division by it below
    // can't be by zero.
    if (stick > 0.f) {
        float speed = stick * width;
        if (UserSettings::sharedInstance()->aimAssist()) {
            const Monster* under = board->frontMostCreatureAt(crosshair);
            // Innocents and dead creatures don't slow the stick; over a live creature 0.3 widths
            // per second drops to 0.12.
            if (under && !under->isHuman() && !under->isDead()) speed *= tuning_.assistFactor;
        }
        velocity.x += stick_.x / deflection * speed;
        velocity.y -= stick_.y / deflection * speed;
    }
    // With nothing held the crosshair is left alone, so it stays where the mouse put it.
    if (velocity.x == 0.f && velocity.y == 0.f) return;
    // Turned after keys and stick are summed, so one flip covers both.
    if (board->getHud()->isPoisoned()) velocity = Vec2(-velocity.x, -velocity.y);
    moveTo(board, Vec2(crosshair.x + velocity.x * dt, crosshair.y + velocity.y * dt));
}
