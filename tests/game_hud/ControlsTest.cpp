// The display's controls: layout for either hand, the pad's mapping, one touch
// per control, continue-on-touch, shakes and visibility.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "game_hud/HudFixture.h"
#include "support/LogCapture.h"
#include "widgets/LabelWithContainer.h"

namespace {

using engine::Vec2;
using hudtest::Equipment;
using Reports = std::vector<std::string>;

// Drives the hud with touches and accelerometer samples and checks where things sit, which
// pictures show and what the delegate is told. Each test calls start first, which sets up the hud
// for the given equipment; down, move, up and cancel then play fingers told apart by id, and step
// lets time pass for animated moves. Reports gather in the delegate as strings until take returns
// and clears them, so a check covers what happened since the last take. Buttons report as 0 for
// shoot, 1 for the special weapon and 2 for the special skill.
bool shows(const engine::Sprite* sprite, const char* frame) {
    return sprite->isFrameDisplayed(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame));
}

// The tests write many coordinates as plain numbers that hold for this canvas size, so changing
// the frame means working them out again.
class HudControls : public hudtest::HudFixture {
  protected:
    void SetUp() override {
        HudFixture::SetUp();
        useFrame(960, 640);  // canvas 960 x 640 points, HD pictures
    }
};

// Corners of the controls for either hand, on the 960 x 640 canvas (pad
// 210 x 140, buttons 120 x 120, pause button at the top right).
TEST_F(HudControls, LayoutMirrorsForTheLeftHandAndKeepsTheTopRow) {
    struct Case {
        bool leftHanded;
        Vec2 pad, shoot, weapon, skill;
        Vec2 infoAnchor;
        float infoX;
    };
    // Right-handed, the buttons step left by their width plus 10: 960 - 120 - 10 = 830, then 700
    // and 570. Left-handed, they step right from 10 by the same 130, and the pad moves to 960 -
    // 210 - 20 = 730. The info text starts 10 past the pad, at 20 + 210 + 10 = 240, or ends 10
    // before it at 720, hence the swapped anchor.
    const Case cases[] = {
        {false, {20, 20}, {830, 20}, {700, 20}, {570, 20}, {0.f, 0.5f}, 240},
        {true, {730, 20}, {10, 20}, {140, 20}, {270, 20}, {1.f, 0.5f}, 720},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leftHanded ? "left-handed" : "right-handed");
        testsupport::LogCapture log;
        Equipment e;
        e.leftHanded = c.leftHanded;
        start(e);
        EXPECT_EQ(hud->getControlPad()->getBoundingBox().origin, c.pad);
        EXPECT_EQ(hud->getShootButton()->getBoundingBox().origin, c.shoot);
        EXPECT_EQ(hud->getSpecialWeaponButton()->getBoundingBox().origin, c.weapon);
        EXPECT_EQ(hud->getSpecialSkillButton()->getBoundingBox().origin, c.skill);
        EXPECT_EQ(hud->getInfoLabel()->getContainer()->getAnchorPoint(), c.infoAnchor);
        EXPECT_EQ(hud->getInfoLabel()->getPosition(), Vec2(c.infoX, 80));

        // The top row is the same for both hands: life at the left, gauges and pause at the right.
        const engine::Rect pause = hud->getPauseItem()->getBoundingBox();
        const Vec2 p = hud->getPauseButton()->getPosition();
        EXPECT_EQ(p, Vec2(960 - pause.size.width - 10, 640 - pause.size.height - 20));
        // The gauges are placed from the pause button's corner, so they move along if its picture
        // changes size. The reload bar at -185 sits 5 to the right of the normal weapon gauge at
        // -190.
        EXPECT_EQ(hud->getNormalWeaponMask()->getPosition(), Vec2(p.x - 180 - 10, p.y));
        EXPECT_EQ(hud->getSpecialWeaponMask()->getPosition(), Vec2(p.x - 190 - 250 - 10, p.y));
        EXPECT_EQ(hud->getReloadBar()->getPosition(), Vec2(p.x - 190 + 5, p.y + 48 - 10));
        EXPECT_EQ(hud->getLifeMask()->getPosition(), Vec2(10, p.y));
        EXPECT_EQ(hud->getLifeBar()->getPosition(), Vec2(15, p.y + 48));
        EXPECT_EQ(hud->getCrosshairPosition(), Vec2(480, 320));
        EXPECT_EQ(hud->getSpecialWeaponCountLabel()->getString(), "0");
        EXPECT_TRUE(shows(hud->getSpecialWeaponButton(), "shootSpecialWeaponButton.png"));
        EXPECT_TRUE(hud->isAllControlsReleased());
        for (const auto& line : log.lines())
            EXPECT_LT(line.level, engine::LogLevel::Warning) << line.tag << ": " << line.message;
    }
}

TEST_F(HudControls, WithoutSpecialEquipmentItsGaugeIsMissingAndItsButtonsDisabled) {
    Equipment e;
    e.specialWeapon = SpecialWeaponTypeNone;
    e.specialSkill = SpecialSkillTypeNone;
    start(e);
    // These getters return null when no special weapon is carried, so callers must check them; the
    // buttons exist all the same and show their disabled pictures.
    EXPECT_EQ(hud->getSpecialWeaponMask(), nullptr);
    EXPECT_EQ(hud->getSpecialWeaponReloadBar(), nullptr);
    EXPECT_EQ(hud->getSpecialWeaponCountLabel(), nullptr);
    EXPECT_TRUE(shows(hud->getSpecialWeaponButton(), "shootSpecialWeaponButtonDisabled.png"));
    EXPECT_TRUE(shows(hud->getSpecialSkillButton(), "shootSpecialSkillButtonDisabled.png"));
    // Hiding and showing skips what was never made.
    hud->setDisplayedElementsVisibility(false);
    hud->setDisplayedElementsVisibility(true);
    EXPECT_TRUE(hud->getShootButton()->isVisible());
}

// The pad is a small picture of the whole screen (pad at (20, 20), 210 x 140).
TEST_F(HudControls, PadMapsAbsolutelyClampsWhileSteeringAndMirrorsWhenPoisoned) {
    struct Case {
        const char* what;
        bool leftHanded, poisoned;
        Vec2 touch, crosshair;
    };
    // The expected point is (touch - pad corner) / pad size * canvas size, held to the canvas. For
    // (125, 90) that is 105 / 210 * 960 = 480 and 70 / 140 * 640 = 320; for x 2 the result is
    // negative and becomes 0. Poison mirrors the point on both axes, so (0, 0) becomes (960, 640).
    const Case cases[] = {
        {"bottom-left corner", false, false, {20, 20}, {0, 0}},
        {"top-right corner", false, false, {230, 160}, {960, 640}},
        {"middle", false, false, {125, 90}, {480, 320}},
        {"left of the pad", false, false, {2, 90}, {0, 320}},
        {"below the pad", false, false, {125, 0}, {480, 0}},
        {"far above and right", false, false, {700, 600}, {960, 640}},
        {"poisoned bottom-left", false, true, {20, 20}, {960, 640}},
        {"poisoned top-right", false, true, {230, 160}, {0, 0}},
        {"left-handed bottom-left", true, false, {730, 20}, {0, 0}},
        {"left-handed top-right", true, false, {940, 160}, {960, 640}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Equipment e;
        e.leftHanded = c.leftHanded;
        start(e);
        if (c.poisoned) hud->playerIsPoisoned();
        EXPECT_EQ(hud->getCrosshairPositionFromLocation(c.touch), c.crosshair);
    }
}

TEST_F(HudControls, SteeringMovesTheCrosshairAnimatedOnLandingAndAtOnceWhileSliding) {
    start();
    down(1, {125, 90});
    EXPECT_EQ(delegate.take(), (Reports{"move 480,320"}));
    EXPECT_EQ(hud->getPadTouchId(), 1);
    move(1, {20, 20});
    EXPECT_EQ(hud->getCrosshairPosition(), Vec2(0, 0));  // not animated
    // Sliding far off the pad keeps the pad and clamps at the edges.
    move(1, {900, 600});
    EXPECT_EQ(delegate.take(), (Reports{"move 0,0", "move 960,640"}));
    up(1);
    EXPECT_EQ(delegate.take(), (Reports{"released"}));

    // Landing is a 0.025 s move; a new landing replaces the running one.
    down(2, {20, 160});
    // The landing move needs time to run, so before step the crosshair still sits where the slide
    // left it. The touch at (20, 160) is the pad's top-left corner and leads to (0, 640).
    EXPECT_EQ(hud->getCrosshairPosition(), Vec2(960, 640));
    step(2);
    EXPECT_EQ(hud->getCrosshairPosition(), Vec2(0, 640));
    hud->moveCrosshair({100, 100}, false);
    EXPECT_EQ(hud->getCrosshairPosition(), Vec2(100, 100));
}

TEST_F(HudControls, EachControlTakesOneTouchAndATouchTakesOneControl) {
    start();
    const Vec2 pad = centre(hud->getControlPad());
    const Vec2 shoot = centre(hud->getShootButton());

    // Two fingers: one steering, one shooting; a third on the held pad is ignored.
    down(1, pad);
    down(2, shoot);
    EXPECT_TRUE(shows(hud->getShootButton(), "shootButtonPressed.png"));
    down(3, pad + Vec2(30, 0));
    move(3, pad + Vec2(40, 0));
    // Neither the landing nor the slide of touch 3 appears here, because the pad belongs to touch
    // 1 until that lifts.
    EXPECT_EQ(delegate.take(), (Reports{"move 480,320", "press 0"}));
    EXPECT_FALSE(hud->isAllControlsReleased());
    up(3);  // held nothing, but controls are still held
    up(2);
    // There is no "released" yet, as the steering finger still holds the pad; it comes once the
    // last control is let go.
    EXPECT_EQ(delegate.take(), (Reports{"release 0"}));
    EXPECT_TRUE(shows(hud->getShootButton(), "shootButton.png"));
    up(1);
    EXPECT_EQ(delegate.take(), (Reports{"released"}));
    EXPECT_TRUE(hud->isAllControlsReleased());

    // All three buttons with three fingers; cancelling behaves like lifting.
    down(4, centre(hud->getSpecialSkillButton()));
    down(5, centre(hud->getSpecialWeaponButton()));
    down(6, shoot);
    EXPECT_EQ(delegate.take(), (Reports{"press 2", "press 1", "press 0"}));
    cancel(5);
    cancel(4);
    up(6);
    EXPECT_EQ(delegate.take(), (Reports{"release 1", "release 2", "release 0", "released"}));
    EXPECT_TRUE(shows(hud->getSpecialWeaponButton(), "shootSpecialWeaponButton.png"));
    EXPECT_TRUE(shows(hud->getSpecialSkillButton(), "shootSpecialSkillButton.png"));
}

TEST_F(HudControls, ATapBelowAButtonPressesItAndEmptyScreenOnlyReleases) {
    start();
    // The box runs from (830, 20) to (950, 140), so the touch on its top-right corner still counts
    // and the one at y 141 does not.
    const engine::Rect shoot = hud->getShootButton()->getBoundingBox();
    down(1, {shoot.midX(), 5});  // between the button and the screen's edge
    EXPECT_EQ(delegate.take(), (Reports{"press 0"}));
    up(1);
    delegate.take();
    // Inclusive right edge; just above the top misses.
    down(2, {shoot.maxX(), shoot.maxY()});
    up(2);
    down(3, {shoot.midX(), shoot.maxY() + 1});
    EXPECT_FALSE(hud->isAllControlsReleased());  // any touch clears it
    up(3);
    // The last "released" belongs to touch 3, which held nothing: a lift reports it if no control
    // is held afterwards, even after a miss.
    EXPECT_EQ(delegate.take(), (Reports{"press 0", "release 0", "released", "released"}));
}

TEST_F(HudControls, ATouchThatBeganOnAButtonCanSlideOntoThePad) {
    start();
    down(1, centre(hud->getShootButton()));
    move(1, centre(hud->getControlPad()));
    move(1, {20, 20});
    up(1);
    // Leaving the button does not release it. The touch holds both the button and the pad until it
    // lifts, so "release 0" comes near the end.
    EXPECT_EQ(delegate.take(), (Reports{"press 0", "move 480,320", "move 0,0", "release 0", "released"}));
    EXPECT_EQ(hud->getPadTouchId(), -1);
    EXPECT_EQ(hud->getShootTouchId(), -1);
}

TEST_F(HudControls, DisabledButtonsAreClaimedButSilentAndReleaseIfDisabledWhileHeld) {
    start();
    const Vec2 weapon = centre(hud->getSpecialWeaponButton());
    const Vec2 skill = centre(hud->getSpecialSkillButton());

    // Disabled while held: the release is reported, the disabled picture stays.
    down(1, weapon);
    // The press was already reported, so its release has to follow even though the button is now
    // disabled; otherwise the delegate would see a press without an end.
    hud->disableSpecialWeapon();
    up(1);
    EXPECT_EQ(delegate.take(), (Reports{"press 1", "release 1", "released"}));
    EXPECT_TRUE(shows(hud->getSpecialWeaponButton(), "shootSpecialWeaponButtonDisabled.png"));

    // Pressing it now shows nothing and reports nothing but the touch's end.
    down(2, weapon);
    EXPECT_TRUE(shows(hud->getSpecialWeaponButton(), "shootSpecialWeaponButtonDisabled.png"));
    // The touch is tracked even though it pressed nothing, so its end still reaches the hud and
    // gives "released".
    EXPECT_EQ(touches()->getActiveTouch(2) != nullptr, true);
    up(2);
    EXPECT_EQ(delegate.take(), (Reports{"released"}));

    down(3, skill);
    hud->disableSpecialSkill();
    up(3);
    down(4, skill);
    up(4);
    EXPECT_EQ(delegate.take(), (Reports{"press 2", "release 2", "released", "released"}));
    EXPECT_TRUE(shows(hud->getSpecialSkillButton(), "shootSpecialSkillButtonDisabled.png"));
}

TEST_F(HudControls, ContinueOnTouchReportsOnlyTheEndsOfTouches) {
    start();
    down(1, centre(hud->getShootButton()));
    up(1);
    delegate.take();
    hud->setContinueOnTouch(true);
    down(2, centre(hud->getShootButton()));
    move(2, centre(hud->getControlPad()));
    EXPECT_TRUE(hud->isAllControlsReleased());  // not cleared in this mode
    up(2);
    down(3, centre(hud->getControlPad()));
    cancel(3);
    // A lift and a cancel both count as an end; the landings and the slide onto the pad leave no
    // report.
    EXPECT_EQ(delegate.take(), (Reports{"ended", "ended"}));
    EXPECT_TRUE(shows(hud->getShootButton(), "shootButton.png"));
}

TEST_F(HudControls, WithoutADelegateThePicturesStillChange) {
    start();
    hud->setDelegate(nullptr);
    down(1, centre(hud->getShootButton()));
    EXPECT_TRUE(shows(hud->getShootButton(), "shootButtonPressed.png"));
    down(2, centre(hud->getControlPad()));
    step(2);
    EXPECT_EQ(hud->getCrosshairPosition(), Vec2(480, 320));
    up(1);
    up(2);
    hud->didAccelerate({2, 0, 0, 0});
    EXPECT_TRUE(hud->isAllControlsReleased());
    // The recorder was detached before the first touch, so a report here would mean the hud still
    // used the old pointer.
    EXPECT_TRUE(delegate.reports.empty());
}

TEST_F(HudControls, ThePauseButtonReachesTheDelegateBeforeTheControls) {
    start();
    // The item's box is relative to the pause menu, so the menu's position is added to get a point
    // on the screen.
    const Vec2 pause = centre(hud->getPauseItem()) + hud->getPauseButton()->getPosition();
    down(1, pause);
    up(1, pause);
    // No "released" follows, which shows that the touch was taken before it got to the hud's own
    // controls.
    EXPECT_EQ(delegate.take(), (Reports{"pause"}));
    EXPECT_TRUE(hud->isAllControlsReleased());
}

TEST_F(HudControls, ShakesAreReportedPerSampleAndTheirEndOnce) {
    start();
    hud->enableBloodSpotsEffect();
    struct Sample {
        double x, y, z;
        const char* report;  // null: none
    };
    // A value of exactly 1.2 gives nothing while -1.21 is a shake, so the limit is exclusive and
    // the sign does not matter. Shakes in a row are each reported, but "calm" comes once, on the
    // first quiet sample after a shake.
    const Sample samples[] = {
        {0, 0, -1, nullptr},    {1.2, 0, 0, nullptr},    {0, -1.3, 0, "shake"},  {0, 0, 2.5, "shake"},
        {0.3, 0.2, -1, "calm"}, {0.3, 0.2, -1, nullptr}, {-1.21, 0, 0, "shake"}, {0, 0, 0, "calm"},
    };
    for (const Sample& s : samples) {
        hud->didAccelerate({s.x, s.y, s.z, 0});
        EXPECT_EQ(delegate.take(), s.report ? Reports{s.report} : Reports{})
            << s.x << "," << s.y << "," << s.z;
    }
    // Samples arrive through the engine at the display's interval of 0.15 s.
    engine::Accelerometer* a = director()->getAccelerometer();
    EXPECT_TRUE(a->isRegistered(hud));
    a->feed(0, 0, 3);
    step(3);
    a->feed(0, 0, 3);  // too soon
    step(7);
    a->feed(0, 0, 3);
    // The first and third feeds get through: the second came after 3 steps, too early, and the
    // third after 10 in all, past the interval.
    EXPECT_EQ(delegate.take(), (Reports{"shake", "shake"}));
}

TEST_F(HudControls, VisibilityHidesControlsAndLabelsButNotTheEffects) {
    start();
    hud->showDarknessLayer();
    hud->playerIsPoisoned();
    hud->showHurted();
    hud->setDisplayedElementsVisibility(false);
    // The loop uses each node without a null check, so the default equipment has to include a
    // special weapon, or its gauge getters would return null.
    for (engine::Node* n : std::vector<engine::Node*>{
             hud->getControlPad(), hud->getShootButton(), hud->getSpecialWeaponButton(),
             hud->getSpecialSkillButton(), hud->getCrosshair(), hud->getCrosshairLight(), hud->getLifeMask(),
             hud->getLifeBar(), hud->getPauseButton(), hud->getNormalWeaponMask(), hud->getReloadBar(),
             hud->getSpecialWeaponMask(), hud->getSpecialWeaponReloadBar(), hud->getSpecialWeaponCountLabel(),
             hud->getInfoLabel()})
        EXPECT_FALSE(n->isVisible());
    EXPECT_TRUE(hud->getPoisonOverlay()->isVisible());
    EXPECT_TRUE(hud->getDarknessLayer()->isVisible());
    EXPECT_TRUE(hud->getHurtOverlay()->isVisible()) << "a flash in progress goes on";
    hud->setDisplayedElementsVisibility(true);
    EXPECT_TRUE(hud->getCrosshair()->isVisible());
    EXPECT_TRUE(hud->getInfoLabel()->isVisible());
}

}  // namespace
