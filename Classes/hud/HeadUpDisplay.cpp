// HeadUpDisplay: controls, gauges and screen effects over the board (see HeadUpDisplay.h).
#include "hud/HeadUpDisplay.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/platform/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Touch.h"
#include "engine/runtime/TouchDispatcher.h"
#include "hud/DarknessOverlay.h"
#include "hud/HeadUpDisplayDelegate.h"
#include "hud/StainLayer.h"
#include "settings/UserSettings.h"
#include "widgets/LabelWithContainer.h"

using engine::Color3B;
using engine::Director;
using engine::Node;
using engine::Size;
using engine::Sprite;
using engine::Vec2;

namespace {
// Builds the on-screen controls and gauges, turns touches and accelerometer samples into delegate
// calls, and runs the effects over the board: flashes, poison, darkness with lights, and blood
// stains. Most pictures go through addToBatch into one batch node. Each control remembers the id
// of the touch holding it, with a negative id meaning free, and the pad's touch steers the
// crosshair. The crosshair in turn places its light, which update compares with the last drawn
// state to decide whether the darkness target must be redrawn. Short-lived lights and stains sit
// in lists and leave them through their own actions or by being wiped.
constexpr const char* kTag = "HeadUpDisplay";

constexpr std::size_t kBatchCapacity = 29;
constexpr float kMargin = 10.f;        // between neighbouring controls and gauges
constexpr float kBottomMargin = 20.f;  // controls above the bottom edge
constexpr float kPauseTopMargin = 20.f;
constexpr float kPadMargin = 20.f;
constexpr float kGaugeInset = 5.f;      // fill inside its frame
constexpr float kReloadBarDrop = 10.f;  // reload fills hang this far below the frame's top
constexpr float kInfoMargin = 15.f;
constexpr Color3B kGaugeColor{0, 195, 0};
constexpr Color3B kHurtColor{200, 0, 0};

constexpr float kCrosshairLightScale = 5.f;  // light diameter in crosshair widths
// An absolute scale, not a share of the starting one: lights begun at 2.5 and at 0.5 both end at
// 0.1.
constexpr float kLightEndScale = 0.1f;
// Lights only lower the darkness's alpha: source zero, destination (1 - light alpha).
constexpr engine::BlendFunc kLightBlend{GL_ZERO, GL_ONE_MINUS_SRC_ALPHA};

constexpr float kPoisonTintTime = 1.f;
constexpr float kPoisonTurnTime = 10.f;

// Must match the numbered pictures, bloodspot1.png to bloodspot3.png.
constexpr int kStainPictures = 3;
constexpr float kStainStartScale = 0.1f;
constexpr float kStainGrowTime = 0.05f;
constexpr float kShakeHintAngle = 65.f;
// Seconds for one swing from side to side, so a full rock there and back takes 0.9.
constexpr float kShakeHintSwing = 0.45f;
constexpr float kShakeHintFade = 0.5f;
constexpr float kReducedShakeHintAngle = 15.f;
constexpr std::uint8_t kReducedFlashOpacity = 80;  // of 255
constexpr float kReducedFlashMinTime = 0.6f;       // seconds

// In these tables index 0 is the idle picture, 1 the pressed one and, for the special buttons, 2
// the disabled one. The touch code relies on this order.
const char* const kShootFrames[] = {"shootButton.png", "shootButtonPressed.png"};
const char* const kSpecialWeaponFrames[] = {"shootSpecialWeaponButton.png",
                                            "shootSpecialWeaponButtonPressed.png",
                                            "shootSpecialWeaponButtonDisabled.png"};
const char* const kSpecialSkillFrames[] = {"shootSpecialSkillButton.png",
                                           "shootSpecialSkillButtonPressed.png",
                                           "shootSpecialSkillButtonDisabled.png"};

// Gives an empty size for a null node, so layout sums can go on with zeros.
Size sizeOf(const Node* node) {
    return node ? node->getBoundingBox().size : Size();
}
}  // namespace

HeadUpDisplay* HeadUpDisplay::create() {
    return engine::createAutoreleased<HeadUpDisplay>();
}

HeadUpDisplay::HeadUpDisplay() = default;

HeadUpDisplay::~HeadUpDisplay() {
    lights_.clear();
    bloodstains_.clear();
}

bool HeadUpDisplay::init() {
    if (!Layer::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    auto* frames = engine::SpriteFrameCache::getInstance();
    // Frames must be registered before any sprite is made from a frame name. A missing sheet is
    // logged and setup continues.
    if (!frames->addSpriteFramesWithFile(kSheetPlist))
        engine::logError(kTag, "no \"%s\": the display shows empty pictures", kSheetPlist);
    batchNode_ = engine::SpriteBatchNode::create(kSheetTexture, kBatchCapacity);
    if (!frames->addSpriteFramesWithFile(kMenusPlist))
        engine::logError(kTag, "no \"%s\": the pause button is empty", kMenusPlist);

    // The layout calls below need batchNode_, because addToBatch adds to it.
    layOutTopRow(win);
    createOverlays(win);
    layOutControls(win, UserSettings::sharedInstance()->leftHanded());

    crosshair_ = Sprite::createWithSpriteFrameName("crosshair.png");
    crosshair_->setPosition(Vec2(win.width / 2, win.height / 2));
    addChild(crosshair_, kCrosshairDepth);
    stainLayer_ = StainLayer::create();
    if (stainLayer_) addChild(stainLayer_, kBloodstainDepth);
    // The light is not added to the layer: redrawDarkness draws it by hand into the darkness
    // target, and update moves it with the crosshair.
    crosshairLight_ = Sprite::createWithSpriteFrameName("light.png");
    crosshairLight_->setPosition(crosshair_->getPosition());
    const float lightWidth = crosshairLight_->getContentSize().width;
    // With a crosshair 40 wide and a light picture 100 wide the scale is 5 * 40 / 100 = 2. An
    // empty picture skips this, which avoids a division by zero.
    if (lightWidth > 0)
        crosshairLight_->setScale(kCrosshairLightScale * sizeOf(crosshair_).width / lightWidth);
    crosshairLight_->setBlendFunc(kLightBlend);

    addChild(batchNode_, kBatchDepth);
    setTouchEnabled(true);
    return true;
}

// --- layout ---

Sprite* HeadUpDisplay::addToBatch(const char* frame, Vec2 anchor, Vec2 position, int z) {
    // Anchor and position are set before the sprite gets its parent; a sprite the batch did not
    // take goes on the layer at the batch's own depth, with the same coordinates.
    Sprite* sprite = Sprite::createWithSpriteFrameName(frame);
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
    batchNode_->addChild(sprite, z);
    // A picture the batch refused (another sheet, or none) still needs an owner.
    if (sprite->getParent() != batchNode_) addChild(sprite, kBatchDepth);
    return sprite;
}

void HeadUpDisplay::layOutTopRow(Size win) {
    auto* item = engine::MenuItemSprite::create(
        Sprite::createWithSpriteFrameName("mnPause.png"),
        Sprite::createWithSpriteFrameName("mnPauseSelected.png"),
        [this](engine::Ref* sender) { pauseGame(static_cast<Node*>(sender)); });
    // With anchor and position at zero, the item's lower left corner is the menu's position, so p
    // below can be computed for that corner.
    item->setAnchorPoint(Vec2());
    item->setPosition(Vec2());
    pauseItem_ = item;
    pauseButton_ = engine::Menu::createWithItem(item);
    const Size itemSize = item->getContentSize();
    // On a 480 by 320 screen a 40 by 40 button lands at (430, 260). The gauge frames share p.y and
    // are placed leftwards from p.x, except the life gauge at the left edge.
    const Vec2 p(win.width - itemSize.width - kMargin, win.height - itemSize.height - kPauseTopMargin);
    pauseButton_->setPosition(p);
    addChild(pauseButton_, kTopDepth);

    normalWeaponMask_ = Sprite::createWithSpriteFrameName("normalWeaponMask.png");
    const Size normalMask = normalWeaponMask_->getContentSize();
    normalWeaponMask_->setAnchorPoint(Vec2());
    normalWeaponMask_->setPosition(p.x - normalMask.width - kMargin, p.y);
    batchNode_->addChild(normalWeaponMask_, kControlDepth);
    if (normalWeaponMask_->getParent() != batchNode_) addChild(normalWeaponMask_, kBatchDepth);
    const Vec2 nm = normalWeaponMask_->getPosition();
    // The anchor is the top left corner, so scaling the bar in x shortens it from the right while
    // its left end stays inside the frame.
    reloadBar_ =
        addToBatch("reloadBar.png", Vec2(0.f, 1.f),
                   Vec2(nm.x + kGaugeInset, nm.y + normalMask.height - kReloadBarDrop), kGaugeFillDepth);
    reloadBar_->setColor(kGaugeColor);

    // Without a special weapon these three members are not created here, so code that uses them
    // has to check for null.
    if (UserSettings::sharedInstance()->defaultSpecialWeapon() != SpecialWeaponTypeNone) {
        // This first sprite only supplies the width needed to place the real one.
        const Size specialMask = sizeOf(Sprite::createWithSpriteFrameName("specialWeaponMask.png"));
        specialWeaponMask_ = addToBatch("specialWeaponMask.png", Vec2(),
                                        Vec2(nm.x - specialMask.width - kMargin, p.y), kControlDepth);
        const Vec2 sm = specialWeaponMask_->getPosition();
        specialWeaponReloadBar_ =
            addToBatch("reloadBar.png", Vec2(0.f, 1.f),
                       Vec2(sm.x + kGaugeInset, sm.y + specialMask.height - kReloadBarDrop), kGaugeFillDepth);
        specialWeaponReloadBar_->setColor(kGaugeColor);
        // The count sits in the right half of the frame, three quarters along its width.
        specialWeaponCountLabel_ = engine::Label::create("0", kFont, 0, engine::TextAlignment::Center);
        specialWeaponCountLabel_->setPosition(sm.x + specialMask.width * 0.75f,
                                              sm.y + specialMask.height * 0.5f);
        addChild(specialWeaponCountLabel_, kTopDepth);
    }

    lifeMask_ = addToBatch("lifeMask.png", Vec2(), Vec2(kMargin, p.y), kControlDepth);
    const Vec2 lm = lifeMask_->getPosition();
    // Anchored at the top left like the reload bars, so showLifePercentage shortens it towards the
    // left.
    lifeBar_ = addToBatch("life.png", Vec2(0.f, 1.f),
                          Vec2(lm.x + kGaugeInset, lm.y + sizeOf(lifeMask_).height), kGaugeFillDepth);
}

void HeadUpDisplay::createOverlays(Size win) {
    // Both overlays use the same picture; only the hurt one is tinted, so the two flashes can run
    // independently in different colours.
    hurtOverlay_ = addToBatch("hurt.png", Vec2(), Vec2(), kOverlayDepth);
    flashOverlay_ = addToBatch("hurt.png", Vec2(), Vec2(), kOverlayDepth);
    const Size picture = hurtOverlay_->getContentSize();
    for (Sprite* overlay : {hurtOverlay_, flashOverlay_}) {
        // A missing picture has no size to stretch, and the test keeps it from causing a division
        // by zero.
        if (picture.width > 0 && picture.height > 0) {
            overlay->setScaleX(win.width / picture.width);
            overlay->setScaleY(win.height / picture.height);
        }
        // Hidden between flashes: a see-through overlay the size of the
        // screen would still be filled, twice, every frame.
        overlay->setOpacity(0);
        overlay->setVisible(false);
    }
    hurtOverlay_->setColor(kHurtColor);
}

void HeadUpDisplay::layOutControls(Size win, bool leftHanded) {
    const Size pad = sizeOf(Sprite::createWithSpriteFrameName("controlPad.png"));
    const Size button = sizeOf(Sprite::createWithSpriteFrameName(kShootFrames[0]));
    // Left-handed layout mirrors the controls: on a 480 wide screen a 100 wide pad starts at 360
    // instead of 20.
    const float padX = leftHanded ? win.width - kPadMargin - pad.width : kPadMargin;
    controlPad_ = addToBatch("controlPad.png", Vec2(), Vec2(padX, kPadMargin), kControlDepth);

    const float shootX = leftHanded ? kMargin : win.width - button.width - kMargin;
    shootButton_ = addToBatch(kShootFrames[0], Vec2(), Vec2(shootX, kBottomMargin), kControlDepth);

    // The information text runs from the pad towards the buttons.
    infoLabel_ =
        new LabelWithContainer(engine::Label::create("", kFont),
                               Sprite::createWithSpriteFrameName("infoMask.png"), kInfoMargin, kInfoMargin);
    const float infoY = kBottomMargin + button.height * 0.5f;
    if (leftHanded) {
        // Anchoring the label at the edge next to the pad makes longer text grow away from the pad
        // in both layouts.
        infoLabel_->setAnchorPoint(Vec2(1.f, 0.5f));
        infoLabel_->setPosition(padX - kMargin, infoY);
    } else {
        infoLabel_->setAnchorPoint(Vec2(0.f, 0.5f));
        infoLabel_->setPosition(padX + pad.width + kMargin, infoY);
    }
    addChild(infoLabel_, kTopDepth);
    infoLabel_->release();  // the layer holds it now

    // The special buttons follow the shoot button away from the corner.
    const float step = button.width + kMargin;
    // With a 60 wide button on a 480 wide screen the shoot, weapon and skill buttons start at 410,
    // 340 and 270, or at 10, 80 and 150 when left-handed.
    const float weaponX = leftHanded ? shootX + step : shootX - step;
    specialWeaponButton_ =
        addToBatch(kSpecialWeaponFrames[0], Vec2(), Vec2(weaponX, kBottomMargin), kControlDepth);
    // Has to follow the button's creation, because disabling also swaps the button's picture. The
    // same holds for the skill below.
    if (UserSettings::sharedInstance()->defaultSpecialWeapon() == SpecialWeaponTypeNone)
        disableSpecialWeapon();
    const float skillX = leftHanded ? weaponX + step : weaponX - step;
    specialSkillButton_ =
        addToBatch(kSpecialSkillFrames[0], Vec2(), Vec2(skillX, kBottomMargin), kControlDepth);
    if (UserSettings::sharedInstance()->defaultSpecialSkill() == SpecialSkillTypeNone) disableSpecialSkill();
}

void HeadUpDisplay::setDisplayedElementsVisibility(bool visible) {
    // Covers controls and gauges only; flashes, poison, stains and the darkness are left alone.
    // Hiding the crosshair light changes the darkness at the next update, where
    // darknessNeedsRedraw notices the new visibility.
    Node* elements[] = {controlPad_,
                        shootButton_,
                        specialWeaponButton_,
                        specialSkillButton_,
                        crosshair_,
                        crosshairLight_.get(),
                        lifeMask_,
                        lifeBar_,
                        pauseButton_,
                        normalWeaponMask_,
                        reloadBar_,
                        specialWeaponMask_,
                        specialWeaponReloadBar_,
                        specialWeaponCountLabel_,
                        infoLabel_};
    // Elements that were not created, such as the special weapon gauge, are null here.
    for (Node* element : elements)
        if (element) element->setVisible(visible);
}

void HeadUpDisplay::disableSpecialWeapon() {
    // The flag is what blocks new presses in onTouchBegan; the picture only shows it. A touch
    // already holding the button stays registered and is still reported when released.
    specialWeaponDisabled_ = true;
    if (specialWeaponButton_) specialWeaponButton_->setDisplayFrameWithName(kSpecialWeaponFrames[2]);
}

void HeadUpDisplay::disableSpecialSkill() {
    specialSkillDisabled_ = true;
    if (specialSkillButton_) specialSkillButton_->setDisplayFrameWithName(kSpecialSkillFrames[2]);
}

void HeadUpDisplay::pauseGame(Node* sender) {
    if (delegate_) delegate_->pauseGame(sender);
}

// --- crosshair ---

void HeadUpDisplay::moveCrosshair(Vec2 point, bool animated) {
    if (!crosshair_) return;
    if (animated) {
        // An earlier move still under way would otherwise keep pulling the crosshair towards its
        // old goal.
        crosshair_->stopAllActions();
        crosshair_->runAction(engine::MoveTo::create(kCrosshairMoveTime, point));
    } else {
        crosshair_->setPosition(point);
    }
}

Vec2 HeadUpDisplay::getCrosshairPosition() const {
    return crosshair_ ? crosshair_->getPosition() : Vec2();
}

Vec2 HeadUpDisplay::getCrosshairPositionFromLocation(Vec2 location) const {
    const Size win = Director::getInstance()->getWinSize();
    const engine::Rect pad = controlPad_ ? controlPad_->getBoundingBox() : engine::Rect();
    // A pad without a picture maps nothing: the crosshair stays where it is.
    if (pad.size.width <= 0 || pad.size.height <= 0) return getCrosshairPosition();
    const Vec2 d = location - pad.origin;
    // The pad is a small map of the screen: with the pad at x = 20, 100 wide, on a 480 wide
    // screen, a touch at 70 gives 480 * 50 / 100 = 240. A touch at 130 gives 528, which is clamped
    // to 480.
    float x = std::clamp(win.width * d.x / pad.size.width, 0.f, win.width);
    float y = std::clamp(win.height * d.y / pad.size.height, 0.f, win.height);
    // Poison mirrors both axes through the screen's centre, so on 480 by 320 the point (100, 50)
    // becomes (380, 270).
    if (poisoned_) return Vec2(win.width - x, win.height - y);
    return Vec2(x, y);
}

Vec2 HeadUpDisplay::getCrosshairPositionFromTouch(const engine::Touch* touch) const {
    return touch ? getCrosshairPositionFromLocation(touch->getLocation()) : getCrosshairPosition();
}

bool HeadUpDisplay::isTouching(const engine::Touch* touch, const Sprite* sprite) const {
    if (!touch || !sprite) return false;
    // Below a control, down to the screen's edge, still counts as on it.
    const Vec2 p = convertToNodeSpace(touch->getLocation());
    const engine::Rect box = sprite->getBoundingBox();
    // There is no test against the lower edge, which is what lets touches below the control count.
    return p.x >= box.minX() && p.x <= box.maxX() && p.y <= box.maxY();
}

// --- touches ---

void HeadUpDisplay::registerWithTouchDispatcher() {
    // Priority 0, swallowing: the pause menu (a platform menu) sees touches first.
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
}

bool HeadUpDisplay::onTouchBegan(engine::Touch* touch) {
    // In this mode the touch is claimed without pressing anything, and its release is reported as
    // touchingScreenEnded.
    if (continueOnTouch_) return true;
    allControlsReleased_ = false;
    // The branches are tried in order and one touch takes at most one control here. A control
    // already held is skipped, so a second finger cannot take it over.
    if (shootTouchId_ < 0 && isTouching(touch, shootButton_)) {
        shootTouchId_ = touch->getId();
        shootButton_->setDisplayFrameWithName(kShootFrames[1]);
        if (delegate_) delegate_->actionButtonPressed(ActionButtonShoot);
    } else if (!specialWeaponDisabled_ && specialWeaponTouchId_ < 0 &&
               isTouching(touch, specialWeaponButton_)) {
        specialWeaponTouchId_ = touch->getId();
        specialWeaponButton_->setDisplayFrameWithName(kSpecialWeaponFrames[1]);
        if (delegate_) delegate_->actionButtonPressed(ActionButtonSpecialWeapon);
    } else if (!specialSkillDisabled_ && specialSkillTouchId_ < 0 && isTouching(touch, specialSkillButton_)) {
        specialSkillTouchId_ = touch->getId();
        specialSkillButton_->setDisplayFrameWithName(kSpecialSkillFrames[1]);
        if (delegate_) delegate_->actionButtonPressed(ActionButtonSpecialSkill);
    } else if (padTouchId_ < 0 && isTouching(touch, controlPad_)) {
        takePad(touch);
    }
    // Touches that hit nothing are claimed too, so that their later moves arrive and can slide
    // onto the pad.
    return true;
}

void HeadUpDisplay::takePad(engine::Touch* touch) {
    const Vec2 position = getCrosshairPositionFromTouch(touch);
    // The crosshair glides to the first point, but the delegate gets the goal at once; until the
    // move ends getCrosshairPosition still returns a point on the way.
    moveCrosshair(position, true);
    if (delegate_) delegate_->crosshairMove(position);
    padTouchId_ = touch->getId();
}

void HeadUpDisplay::onTouchMoved(engine::Touch* touch) {
    if (continueOnTouch_) return;
    if (padTouchId_ < 0) {
        // A touch that began elsewhere, even on a button, may slide onto the pad.
        if (isTouching(touch, controlPad_)) takePad(touch);
        return;
    }
    // While one touch holds the pad, moves of other fingers do not steer.
    if (touch->getId() != padTouchId_) return;
    // The pad stays with its touch when it slides off; the mapping clamps.
    const Vec2 position = getCrosshairPositionFromTouch(touch);
    // Placed directly, without an action, so the crosshair keeps up with the finger.
    moveCrosshair(position, false);
    if (delegate_) delegate_->crosshairMove(position);
}

void HeadUpDisplay::onTouchEnded(engine::Touch* touch) {
    releaseTouch(touch);
}

void HeadUpDisplay::onTouchCancelled(engine::Touch* touch) {
    releaseTouch(touch);
}

void HeadUpDisplay::releaseTouch(engine::Touch* touch) {
    if (continueOnTouch_) {
        if (delegate_) delegate_->touchingScreenEnded();
        return;
    }
    const int id = touch->getId();
    // These tests are separate and not an else chain, because one touch can hold two controls:
    // pressed on the shoot button and then slid onto the pad, it must free both.
    if (id == padTouchId_) padTouchId_ = -1;
    if (id == shootTouchId_) {
        shootTouchId_ = -1;
        shootButton_->setDisplayFrameWithName(kShootFrames[0]);
        if (delegate_) delegate_->actionButtonReleased(ActionButtonShoot);
    }
    // A button disabled while held keeps its disabled picture.
    if (id == specialWeaponTouchId_) {
        // The id is cleared before the delegate is called, so the control already counts as free
        // during the callback.
        specialWeaponTouchId_ = -1;
        if (!specialWeaponDisabled_) specialWeaponButton_->setDisplayFrameWithName(kSpecialWeaponFrames[0]);
        if (delegate_) delegate_->actionButtonReleased(ActionButtonSpecialWeapon);
    }
    if (id == specialSkillTouchId_) {
        specialSkillTouchId_ = -1;
        if (!specialSkillDisabled_) specialSkillButton_->setDisplayFrameWithName(kSpecialSkillFrames[0]);
        if (delegate_) delegate_->actionButtonReleased(ActionButtonSpecialSkill);
    }
    // Reached at the end of each touch outside the continue mode, so a touch that pressed nothing
    // also reports allButtonsReleased if no control is held.
    if (padTouchId_ < 0 && shootTouchId_ < 0 && specialWeaponTouchId_ < 0 && specialSkillTouchId_ < 0) {
        allControlsReleased_ = true;
        if (delegate_) delegate_->allButtonsReleased();
    }
}

// --- accelerometer ---

void HeadUpDisplay::enableBloodSpotsEffect() {
    setAccelerometerEnabled(true);
    setAccelerometerInterval(kShakeSampleInterval);
    // Starts from rest, so the first sample below the threshold does not report the end of a
    // shake.
    shaking_ = false;
    shakeThreshold_ = kShakeThreshold;
}

void HeadUpDisplay::didAccelerate(const engine::Acceleration& a) {
    const double t = shakeThreshold_;
    // One axis beyond the threshold in either direction is enough. With a threshold of 2, peaks of
    // 2.5, 2.2, 1.0 and 0.8 report shaking twice, then stopped once, then nothing.
    if (std::fabs(a.x) > t || std::fabs(a.y) > t || std::fabs(a.z) > t) {
        shaking_ = true;
        if (delegate_) delegate_->deviceIsBeingShaken();
    } else if (shaking_) {
        shaking_ = false;
        if (delegate_) delegate_->deviceHasStoppedShaking();
    }
}

// --- flashes, poison, gauges ---

void HeadUpDisplay::flash(Sprite* overlay, float duration) {
    if (!overlay) return;
    // Comfort: a faint, slower flash instead of a full-screen blink.
    const bool reduced = UserSettings::sharedInstance()->reducedEffects();
    // Only lengthens: a 0.2 second flash becomes 0.6, while a 1 second flash keeps its length.
    if (reduced) duration = std::max(duration, kReducedFlashMinTime);
    // Stops the fade of an earlier flash, whose final Hide would otherwise cut the new one short.
    overlay->stopAllActions();
    overlay->setOpacity(reduced ? kReducedFlashOpacity : 255);
    overlay->setVisible(true);
    overlay->runAction(
        engine::Sequence::create(engine::FadeOut::create(std::max(duration, 0.f)), engine::Hide::create()));
}

void HeadUpDisplay::showHurted() {
    flash(hurtOverlay_, kHurtFadeTime);
}

void HeadUpDisplay::showFlashExposion(float duration) {
    flash(flashOverlay_, duration);
}

void HeadUpDisplay::playerIsPoisoned() {
    // The overlay and its endless actions are made once; being poisoned again adds no second copy.
    if (!poisonOverlay_) {
        const Size win = Director::getInstance()->getWinSize();
        poisonOverlay_ = Sprite::createWithSpriteFrameName("poison.png");
        const float width = poisonOverlay_->getContentSize().width;
        // Twice the screen's width, so the turning picture always covers it.
        if (width > 0) poisonOverlay_->setScale(2.f * win.width / width);
        poisonOverlay_->setPosition(win.width / 2, win.height / 2);
        addChild(poisonOverlay_, kPoisonDepth);
        // The colour cycle takes 4 seconds and the turn 10. They change different properties, so
        // both can run at once on the sprite.
        poisonOverlay_->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::TintTo::create(kPoisonTintTime, 255, 0, 0),
                                     engine::TintTo::create(kPoisonTintTime, 0, 0, 255),
                                     engine::TintTo::create(kPoisonTintTime, 255, 255, 0),
                                     engine::TintTo::create(kPoisonTintTime, 0, 255, 0))));
        poisonOverlay_->runAction(
            engine::RepeatForever::create(engine::RotateBy::create(kPoisonTurnTime, 360.f)));
    }
    // Read by getCrosshairPositionFromLocation, which reverses the steering while it is set.
    poisoned_ = true;
}

void HeadUpDisplay::showLifePercentage(float fraction) {
    // Values outside 0 to 1 are clamped, so the bar can neither outgrow its frame nor flip over.
    if (lifeBar_) lifeBar_->setScaleX(std::clamp(fraction, 0.f, 1.f));
}

void HeadUpDisplay::showWeaponPercentage(float fraction) {
    if (reloadBar_) reloadBar_->setScaleX(std::clamp(fraction, 0.f, 1.f));
}

// --- darkness and lights ---

void HeadUpDisplay::setDarknessDownscale(int factor) {
    // At least 1, because the factor is used as a divisor. Set it before showDarknessLayer: the
    // target's size is fixed there, while redrawDarkness reads the factor on each redraw.
    darknessDownscale_ = std::max(factor, 1);
}

void HeadUpDisplay::showDarknessLayer() {
    if (darknessLayer_) return;
    const Size win = Director::getInstance()->getWinSize();
    const float k = float(darknessDownscale_);
    // Rounded up so the stretched target covers the whole screen.
    const int width = std::max(1, int(std::ceil(win.width / k)));
    const int height = std::max(1, int(std::ceil(win.height / k)));
    darknessLayer_ = engine::RenderTexture::create(width, height);
    if (!darknessLayer_) {
        engine::logError(kTag, "no darkness target of %dx%d points: the level stays lit", width, height);
        return;
    }
    darknessLayer_->setAnchorPoint(Vec2());
    darknessLayer_->setPosition(Vec2());
    // Scales the small target back up to screen size.
    darknessLayer_->setScale(k);
    darknessLayer_->clear(0, 0, 0, kDarknessAlpha);
    // The target is shown through the overlay, which samples it only under lights.
    darknessOverlay_ = DarknessOverlay::create(darknessLayer_->getTexture(), darknessLayer_->getContentSize(),
                                               std::uint8_t(std::lround(kDarknessAlpha * 255)));
    if (darknessOverlay_) {
        // The target's own sprite is hidden so that the darkness is not laid over the board twice.
        // If no overlay could be made, it stays visible and shows the target directly.
        darknessLayer_->getSprite()->setVisible(false);
        darknessOverlay_->setAnchorPoint(Vec2());
        // As a child of the scaled target the overlay works in the target's points, the unit
        // redrawDarkness uses for the lit rectangles.
        darknessLayer_->addChild(darknessOverlay_);
    }
    addChild(darknessLayer_, kDarknessDepth);
    // Makes the next update draw the lights, since the target so far holds only plain darkness.
    darknessDrawn_ = false;
}

void HeadUpDisplay::update(float dt) {
    if (!darknessLayer_) return;
    crosshairLight_->setPosition(getCrosshairPosition());
    if (darknessNeedsRedraw()) redrawDarkness();
}

// The target keeps its picture between frames: it is redrawn only when a
// light may have changed (the crosshair moved or was hidden or shown, a
// temporary light is alive or just ended, or the GL context was made anew).
bool HeadUpDisplay::darknessNeedsRedraw() const {
    // darknessHadLights_ forces one more redraw after the last temporary light is gone; without it
    // the light's hole would stay in the kept picture.
    if (!darknessDrawn_ || !lights_.empty() || darknessHadLights_) return true;
    // A new GL context does not keep the old texture's contents, so the picture must be drawn
    // again even if no light moved.
    if (darknessGeneration_ != engine::GLContext::currentGeneration()) return true;
    return crosshairLight_->getPosition() != darknessLitAt_ ||
           crosshairLight_->isVisible() != darknessLitVisible_;
}

void HeadUpDisplay::redrawDarkness() {
    engine::Renderer* renderer = engine::Renderer::getInstance();
    const float k = float(darknessDownscale_);
    // Maps the layer's coordinates to the target's points. At factor 2, with the layer itself
    // untransformed, a light at (100, 60) is drawn at (50, 30).
    const engine::AffineTransform toTarget =
        engine::AffineTransform::scale(1.f / k, 1.f / k).concat(nodeToWorldTransform());
    darknessLayer_->beginWithClear(0, 0, 0, kDarknessAlpha);
    // Only alpha is written, so the lights thin the darkness without adding colour. Overlaps
    // multiply: darkness of 0.8 under two lights of alpha 0.5 drops to 0.4 and then 0.2.
    renderer->setColorMask(false, false, false, true);
    renderer->visit(crosshairLight_.get(), toTarget);
    for (const auto& light : lights_) {
        // Temporary lights are children of the layer but stay hidden, so the normal scene pass
        // does not draw them; they are shown just for this visit.
        light->setVisible(true);
        renderer->visit(light.get(), toTarget);
        light->setVisible(false);
    }
    // Queued quads must be drawn while the alpha-only mask and the target are still in effect, so
    // the flush comes before both are undone.
    renderer->flush();
    renderer->setColorMask(true, true, true, true);
    darknessLayer_->end();

    // Where the lights fell, in the target's points, with a margin for the
    // texture filtering around their edges.
    if (darknessOverlay_) {
        constexpr float kFilterMargin = 2.f;
        std::vector<engine::Rect> lit;
        auto add = [&](const Sprite* light) {
            // The box is taken after scaling: at factor 2 a light from 100 to 140 becomes 50 to
            // 70, and the margin widens it to 48 to 72.
            engine::Rect r = toTarget.apply(light->getBoundingBox());
            lit.emplace_back(r.origin.x - kFilterMargin, r.origin.y - kFilterMargin,
                             r.size.width + 2 * kFilterMargin, r.size.height + 2 * kFilterMargin);
        };
        if (crosshairLight_->isVisible()) add(crosshairLight_.get());
        // No visibility test here: the temporary lights are hidden again by now, yet each was
        // drawn above.
        for (const auto& light : lights_) add(light.get());
        darknessOverlay_->setLitRects(std::move(lit));
    }

    ++darknessRedraws_;
    // This and the values below record what the target now shows; darknessNeedsRedraw compares
    // against them.
    darknessDrawn_ = true;
    darknessHadLights_ = !lights_.empty();
    darknessLitAt_ = crosshairLight_->getPosition();
    darknessLitVisible_ = crosshairLight_->isVisible();
    darknessGeneration_ = engine::GLContext::currentGeneration();
}

// Opens a light that holds its size, then shrinks and removes itself. With duration 1 and
// shrinkTime 0.3 it waits 0.7 seconds; with duration 0.2 it waits 0 and still takes 0.3 to shrink.
// Does nothing when there is no darkness to cut into.
void HeadUpDisplay::showLightInPosition(Vec2 point, float duration, float size, float sizeFactor,
                                        float shrinkTime) {
    if (!darknessLayer_) return;
    Sprite* light = Sprite::createWithSpriteFrameName("light.png");
    const float width = light->getContentSize().width;
    // Makes the light sizeFactor * size wide: size 100 and factor 1.5 with a 300 wide picture give
    // a scale of 0.5.
    if (width > 0) light->setScale(sizeFactor * size / width);
    light->setPosition(point);
    light->setAnchorPoint(Vec2(0.5f, 0.5f));
    light->setBlendFunc(kLightBlend);
    light->setVisible(false);
    addChild(light);
    // The list makes redrawDarkness draw the light, and being a child of the layer lets its
    // actions run; removeLightFromArray must undo both.
    lights_.emplace_back(light);
    // A light shorter than its shrink time starts shrinking at once.
    light->runAction(engine::Sequence::create(
        engine::DelayTime::create(std::max(duration - shrinkTime, 0.f)),
        engine::ScaleTo::create(std::max(shrinkTime, 0.f), kLightEndScale),
        engine::CallFunc::create(this, [this, light] { removeLightFromArray(light); })));
}

void HeadUpDisplay::removeLightFromArray(Node* light) {
    if (!light) return;
    engine::RefPtr<Node> keep(light);  // alive until it has left both
    lights_.erase(std::remove_if(lights_.begin(), lights_.end(),
                                 [light](const engine::RefPtr<Sprite>& l) { return l.get() == light; }),
                  lights_.end());
    light->removeFromParent();
}

// --- blood stains ---

void HeadUpDisplay::showBloodstainInPosition(Vec2 point) {
    char name[32];
    // The random number starts at 0 and the pictures at 1, hence the + 1.
    std::snprintf(name, sizeof name, "bloodspot%u.png", unsigned(engine::Random::below(kStainPictures) + 1));
    Sprite* stain = Sprite::createWithSpriteFrameName(name);
    stain->setAnchorPoint(Vec2(0.5f, 0.5f));
    stain->setPosition(point);
    if (stainLayer_)
        stainLayer_->addStain(stain);
    else
        addChild(stain, kBloodstainDepth);
    // A random turn keeps repeats of the few pictures from looking alike.
    stain->setRotation(float(engine::Random::below(360)));
    stain->setScale(kStainStartScale);
    // Growing stains cannot be wiped yet: they join the list when grown.
    stain->runAction(engine::Sequence::create(
        engine::ScaleTo::create(kStainGrowTime, 1.f),
        engine::CallFunc::create(this, [this, stain] { addBloodStainToArray(stain); })));
}

void HeadUpDisplay::addBloodStainToArray(Node* stain) {
    auto* sprite = dynamic_cast<Sprite*>(stain);
    if (!sprite) return;
    // A stain is listed once even if it is handed in again; the hint is shown either way.
    if (std::find(bloodstains_.begin(), bloodstains_.end(), sprite) == bloodstains_.end())
        bloodstains_.emplace_back(sprite);
    showShakeHint();
}

void HeadUpDisplay::showShakeHint() {
    if (!shakeHint_) {
        const Size win = Director::getInstance()->getWinSize();
        // Turns around a point below itself, like a phone rocked in the hand.
        shakeHint_ =
            addToBatch("iphone.png", Vec2(0.5f, -0.5f), Vec2(win.width / 2, win.height / 2), kShakeHintDepth);
        // Starts invisible, because the fade-in at the end of this method brings it up.
        shakeHint_->setOpacity(0);
        // Comfort: the hint stands still, slightly tilted, instead of rocking.
        if (UserSettings::sharedInstance()->reducedEffects()) {
            shakeHint_->setRotation(-kReducedShakeHintAngle);
        } else {
            // Starts at one end of the swing, so the first RotateTo already covers the full arc.
            shakeHint_->setRotation(-kShakeHintAngle);
            shakeHint_->runAction(engine::RepeatForever::create(
                engine::Sequence::create(engine::RotateTo::create(kShakeHintSwing, kShakeHintAngle),
                                         engine::RotateTo::create(kShakeHintSwing, -kShakeHintAngle))));
        }
    }
    // Stops only the previous fade; stopping all actions would also end the rocking.
    if (shakeHintAction_) shakeHint_->stopAction(shakeHintAction_.get());
    shakeHintAction_ = shakeHint_->runAction(engine::FadeIn::create(kShakeHintFade));
}

void HeadUpDisplay::removeBloodstains() {
    // Faded stains are collected first, since erasing from bloodstains_ inside the loop over it
    // would invalidate the iteration.
    std::vector<engine::RefPtr<Sprite>> wiped;
    for (const auto& stain : bloodstains_) {
        const int opacity = stain->getOpacity();
        // The comparison is done in int and stops at 0. With a step of 30, an opacity of 10 would
        // otherwise wrap round to 236 in eight bits.
        stain->setOpacity(std::uint8_t(opacity > kWipeStep ? opacity - kWipeStep : 0));
        if (stain->getOpacity() == 0) wiped.push_back(stain);
    }
    for (const auto& stain : wiped) {
        // The stain is known to be in the list, so find cannot return the end here; wiped keeps it
        // alive until it has left its parent.
        bloodstains_.erase(std::find(bloodstains_.begin(), bloodstains_.end(), stain));
        stain->removeFromParent();
    }
    // The hint goes once no grown stain is left; one that is already invisible is not faded again.
    if (bloodstains_.empty() && shakeHint_ && shakeHint_->getOpacity() > 0) {
        if (shakeHintAction_) shakeHint_->stopAction(shakeHintAction_.get());
        shakeHintAction_ = shakeHint_->runAction(engine::FadeOut::create(kShakeHintFade));
    }
}
