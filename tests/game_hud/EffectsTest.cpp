// The display's screen effects: flashes, poison, blood stains and their
// wiping, the gauges, lights and the darkness's redraws.
#include <gtest/gtest.h>

#include "engine/base/Random.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "game_hud/HudFixture.h"
#include "hud/StainLayer.h"
#include "settings/UserSettings.h"
#include "support/LogCapture.h"

namespace {

using engine::Vec2;

// Runs the display's effects on a 960x640 canvas and checks them through the nodes and counters it
// exposes. SetUp puts a running display in a scene before each HudEffects test; a test then
// triggers an effect, steps frames, and reads opacity, scale, colour or counts. The random numbers
// must be scripted before the stain that uses them is shown. Start does not schedule the display's
// update, so the darkness redraw test calls update itself. The last test uses the bare fixture
// because it has to change the picture search path before the display is built.
class HudEffects : public hudtest::HudFixture {
  protected:
    void SetUp() override {
        HudFixture::SetUp();
        // useFrame sets the canvas size and picture directory, so it has to come before start,
        // which builds the display from them.
        useFrame(960, 640);
        start();
    }
    // Shows a stain and lets it grow until it is wipeable.
    void stain(Vec2 at) {
        hud->showBloodstainInPosition(at);
        // Until the growth ends, getBloodstainCount leaves the stain out and a wiping step passes
        // it by, so tests that wipe must wait these frames first.
        step(4);
    }
};

TEST_F(HudEffects, FlashesStartOpaqueFadeOutAndRestartWhenRepeated) {
    EXPECT_EQ(hud->getHurtOverlay()->getOpacity(), 0);
    EXPECT_EQ(hud->getHurtOverlay()->getColor(), (engine::Color3B{200, 0, 0}));
    EXPECT_EQ(hud->getFlashOverlay()->getColor(), (engine::Color3B{255, 255, 255}));
    // The overlays cover the screen.
    EXPECT_EQ(hud->getHurtOverlay()->getBoundingBox(), engine::Rect(0, 0, 960, 640));

    hud->showHurted();
    EXPECT_EQ(hud->getHurtOverlay()->getOpacity(), 255);
    // Six frames fall inside the 0.15 s fade, so the second hit interrupts a fade that is still
    // running.
    step(6);
    EXPECT_LT(hud->getHurtOverlay()->getOpacity(), 255);
    hud->showHurted();  // within 0.15 s: back at full opacity
    EXPECT_EQ(hud->getHurtOverlay()->getOpacity(), 255);
    // The extra frame keeps rounding in the seconds-to-frames conversion from stopping just short
    // of the end of the fade.
    step(framesFor(0.15f) + 1);
    EXPECT_EQ(hud->getHurtOverlay()->getOpacity(), 0);

    hud->showFlashExposion(1.f);
    step(framesFor(0.5f));
    // Halfway through a 1 s fade the opacity is 255 x 0.5, about 128; the tolerance of 8 absorbs
    // frame rounding.
    EXPECT_NEAR(hud->getFlashOverlay()->getOpacity(), 128, 8);
    step(framesFor(0.5f) + 1);
    EXPECT_EQ(hud->getFlashOverlay()->getOpacity(), 0);
    EXPECT_EQ(hud->getHurtOverlay()->getOpacity(), 0);
    // Faded out, the full-screen overlays are not drawn at all.
    step(1);
    EXPECT_FALSE(hud->getFlashOverlay()->isVisible());
    EXPECT_FALSE(hud->getHurtOverlay()->isVisible());
}

TEST_F(HudEffects, ReducedEffectsGiveFaintSlowFlashesAndAStillShakeHint) {
    UserSettings::sharedInstance()->setReducedEffects(true);
    hud->showHurted();
    const int peak = hud->getHurtOverlay()->getOpacity();
    EXPECT_GT(peak, 0);
    EXPECT_LE(peak, 96) << "no more than about a third of a full flash";
    // 0.3 s is twice the ordinary hurt fade, which would have reached 0 by now.
    step(framesFor(0.3f));
    EXPECT_GT(hud->getHurtOverlay()->getOpacity(), 0) << "fades over longer than a blink";
    hud->showFlashExposion(0.1f);
    EXPECT_LE(hud->getFlashOverlay()->getOpacity(), 96);
    // The flash was asked to last 0.1 s, yet must still show after 0.3 s: reduced effects stretch
    // the fade beyond the requested duration.
    step(framesFor(0.3f));
    EXPECT_GT(hud->getFlashOverlay()->getOpacity(), 0);

    stain(Vec2(300, 300));
    engine::Sprite* hint = hud->getShakeHint();
    ASSERT_NE(hint, nullptr);
    const float angle = hint->getRotation();
    step(framesFor(0.5f));
    EXPECT_FLOAT_EQ(hint->getRotation(), angle) << "the hint does not rock";
    // The settings object is shared and start() sets only handedness, weapon and skill, so this
    // flag is put back by hand for later tests.
    UserSettings::sharedInstance()->setReducedEffects(false);
}

TEST_F(HudEffects, PoisonCoversTheScreenTurnsChangesColourAndMirrorsThePad) {
    hud->playerIsPoisoned();
    engine::Sprite* poison = hud->getPoisonOverlay();
    ASSERT_NE(poison, nullptr);
    EXPECT_EQ(poison->getPosition(), Vec2(480, 320));
    // Twice the canvas width, which leaves a margin while the picture turns. It is measured before
    // any step because a bounding box changes with rotation.
    EXPECT_FLOAT_EQ(poison->getBoundingBox().size.width, 1920);
    EXPECT_EQ(poison->getLocalZOrder(), HeadUpDisplay::kPoisonDepth);
    step(framesFor(1.f));
    EXPECT_EQ(poison->getColor(), (engine::Color3B{255, 0, 0}));
    // 36 degrees in one second is a full turn in ten.
    EXPECT_NEAR(poison->getRotation(), 36.f, 1.f);
    step(framesFor(1.f));
    EXPECT_EQ(poison->getColor(), (engine::Color3B{0, 0, 255}));

    // The mirrored pad, through a real touch.
    down(1, {20, 20});
    // A touch near the lower left corner is reported as the opposite corner of the canvas.
    // Comparing the whole list also proves that the touch gave exactly one report.
    EXPECT_EQ(delegate.take(), (std::vector<std::string>{"move 960,640"}));
    // Poisoning again keeps one picture.
    hud->playerIsPoisoned();
    EXPECT_EQ(hud->getPoisonOverlay(), poison);
}

TEST_F(HudEffects, GaugesScaleFromTheirLeftEnd) {
    engine::Sprite* life = hud->getLifeBar();
    const float left = life->getBoundingBox().minX();
    struct Case {
        float fraction, scale;
    };
    // Fractions outside 0 to 1 are clamped: -0.2 gives an empty gauge and 1.5 a full one.
    for (Case c : {Case{1.f, 1.f}, Case{0.5f, 0.5f}, Case{0.f, 0.f}, Case{-0.2f, 0.f}, Case{1.5f, 1.f}}) {
        hud->showLifePercentage(c.fraction);
        EXPECT_FLOAT_EQ(life->getScaleX(), c.scale) << c.fraction;
        // The left edge must hold even at scale 0, so the gauge empties towards its left end and
        // not towards its middle.
        EXPECT_FLOAT_EQ(life->getBoundingBox().minX(), left);
        hud->showWeaponPercentage(c.fraction);
        EXPECT_FLOAT_EQ(hud->getReloadBar()->getScaleX(), c.scale);
    }
    EXPECT_EQ(hud->getReloadBar()->getColor(), (engine::Color3B{0, 195, 0}));
}

TEST_F(HudEffects, StainsGrowBeforeTheyCanBeWipedAndGoAfterEightSteps) {
    engine::Random::script({1, 123});  // "bloodspot2.png", 123 degrees
    hud->showBloodstainInPosition({300, 200});
    EXPECT_EQ(hud->getBloodstainCount(), 0u);  // still growing: not wipeable
    // This wipe must not touch the growing stain. Had it taken its 32, the stain would be gone
    // after seven later steps, but the test expects it to last until the eighth.
    hud->removeBloodstains();
    step(4);
    ASSERT_EQ(hud->getBloodstainCount(), 1u);
    engine::Node* first = hud->getBatchNode()->getChildren().back();
    (void)first;
    ASSERT_NE(hud->getShakeHint(), nullptr);
    step(framesFor(0.5f) + 1);
    EXPECT_EQ(hud->getShakeHint()->getOpacity(), 255);

    // 255, 223, 191, 159, 127, 95, 63, 31, 0.
    for (int i = 0; i < 7; ++i) hud->removeBloodstains();
    EXPECT_EQ(hud->getBloodstainCount(), 1u);
    // The eighth step would take 32 from the remaining 31; the stain is removed instead of going
    // below zero.
    hud->removeBloodstains();
    EXPECT_EQ(hud->getBloodstainCount(), 0u);
    step(framesFor(0.5f) + 1);
    // The hint is only faded out, not destroyed, which is why the same pointer can be compared
    // when the next stain appears.
    EXPECT_EQ(hud->getShakeHint()->getOpacity(), 0);

    // A new stain brings the hint back, and the hint is made only once.
    engine::Sprite* hint = hud->getShakeHint();
    stain({100, 100});
    EXPECT_EQ(hud->getShakeHint(), hint);
    step(framesFor(0.5f) + 1);
    EXPECT_EQ(hint->getOpacity(), 255);
}

TEST_F(HudEffects, TheStainChosenAndItsTurnComeFromTheRandomSource) {
    engine::Random::script({2, 359});
    hud->showBloodstainInPosition({300, 200});
    // Read from the layer because its list already holds a stain that is still growing, while
    // getBloodstainCount does not count it yet.
    ASSERT_EQ(hud->getStainLayer()->getStains().size(), 1u);
    auto* stain = static_cast<engine::Sprite*>(hud->getStainLayer()->getStains().front());
    // The second scripted number is the rotation in degrees; the first chooses the picture.
    EXPECT_EQ(stain->getRotation(), 359.f);
    EXPECT_FLOAT_EQ(stain->getScale(), 0.1f);
    EXPECT_EQ(stain->getPosition(), Vec2(300, 200));
    step(4);
    EXPECT_FLOAT_EQ(stain->getScale(), 1.f);
}

TEST_F(HudEffects, WipingTakesFromEveryStainAndAFaintOneGoesAtOnce) {
    stain({100, 100});
    stain({200, 100});
    stain({300, 100});
    ASSERT_EQ(hud->getBloodstainCount(), 3u);
    // Find the stains through their layer and make one faint, one half-wiped.
    std::vector<engine::Sprite*> stains;
    for (engine::Node* n : hud->getStainLayer()->getStains())
        stains.push_back(static_cast<engine::Sprite*>(n));
    ASSERT_EQ(stains.size(), 3u);
    // One step takes 32: 20 runs out and the stain goes, 33 is left with 1, and the untouched one
    // drops from 255 to 223. The second step then removes the stain at 1. stains[0] is not read
    // after the first wipe, since that wipe removes it.
    stains[0]->setOpacity(20);
    stains[1]->setOpacity(33);
    hud->removeBloodstains();
    EXPECT_EQ(hud->getBloodstainCount(), 2u);
    EXPECT_EQ(stains[1]->getOpacity(), 1);
    EXPECT_EQ(stains[2]->getOpacity(), 223);
    hud->removeBloodstains();
    EXPECT_EQ(hud->getBloodstainCount(), 1u);
    // The hint stays while a stain is left.
    step(framesFor(0.5f) + 1);
    EXPECT_EQ(hud->getShakeHint()->getOpacity(), 255);
}

TEST_F(HudEffects, ShakingThroughTheBoardWipesTheStains) {
    // The board answers each shake report with one wiping step.
    struct Wiper : hudtest::RecordingDelegate {
        HeadUpDisplay* hud = nullptr;
        void deviceIsBeingShaken() override { hud->removeBloodstains(); }
    } wiper;
    wiper.hud = hud;
    // Replaces the fixture's recording delegate, so shakes reach the wiper instead of being
    // recorded.
    hud->setDelegate(&wiper);
    hud->enableBloodSpotsEffect();
    stain({400, 300});
    engine::Accelerometer* a = director()->getAccelerometer();
    for (int i = 0; i < 8; ++i) {
        // Checked before each shake: after seven of them the stain still has 31 left, so one feed
        // must cause exactly one wiping step for the count to hold until the eighth.
        EXPECT_EQ(hud->getBloodstainCount(), 1u) << i;
        a->feed(0, 2, 0);
        step(framesFor(0.15f));
    }
    EXPECT_EQ(hud->getBloodstainCount(), 0u);
}

TEST_F(HudEffects, LightsNeedDarknessShrinkAtTheEndAndLeave) {
    hud->showLightInPosition({100, 100}, 1.f, 64, 2, 0.1f);
    EXPECT_EQ(hud->getLightCount(), 0u);  // no darkness: no light
    // Taken after the refused light, as the baseline for checking later that expired lights leave
    // no child behind.
    const std::size_t children = hud->getChildrenCount();

    hud->showDarknessLayer();
    ASSERT_NE(hud->getDarknessLayer(), nullptr);
    EXPECT_EQ(hud->getDarknessLayer()->getLocalZOrder(), HeadUpDisplay::kDarknessDepth);
    hud->showLightInPosition({100, 100}, 1.f, 64, 2, 0.5f);
    ASSERT_EQ(hud->getLightCount(), 1u);
    engine::Sprite* light = newestLight();
    ASSERT_NE(light, nullptr);
    EXPECT_FALSE(light->isVisible());
    EXPECT_FLOAT_EQ(light->getBoundingBox().size.width, 128);  // sizeFactor x size
    // With this blend the light adds no colour of its own; it scales what is already in the target
    // by one minus its alpha, so it cuts a hole in the darkness.
    EXPECT_EQ(light->getBlendFunc(),
              (engine::BlendFunc{0 /* GL_ZERO */, 0x0303 /* GL_ONE_MINUS_SRC_ALPHA */}));
    // The light lives 1 s and shrinks over the last 0.5 s, so it must still be full size at the
    // halfway point.
    step(framesFor(0.5f));
    EXPECT_FLOAT_EQ(light->getBoundingBox().size.width, 128);
    step(framesFor(0.5f) - 1);
    EXPECT_LT(light->getBoundingBox().size.width, 30);
    step(2);
    EXPECT_EQ(hud->getLightCount(), 0u);
    EXPECT_EQ(hud->getChildrenCount(), children + 1);  // the darkness only

    // Shorter than its shrink time: it shrinks at once and is gone after the shrink.
    hud->showLightInPosition({100, 100}, 0.1f, 64, 5, 0.5f);
    step(1);
    // Full scale is 5 x 64 / 128 = 2.5 for a picture 128 wide. Being smaller after one frame shows
    // that the shrink did not wait.
    EXPECT_LT(newestLight()->getScale(), 5.f * 64 / 128);
    step(framesFor(0.5f) + 1);
    EXPECT_EQ(hud->getLightCount(), 0u);
}

TEST_F(HudEffects, TheDarknessIsRedrawnOnlyWhenALightChanges) {
    hud->update(1 / 60.f);  // without darkness: nothing
    EXPECT_EQ(hud->getDarknessRedrawCount(), 0u);
    hud->showDarknessLayer();
    hud->update(1 / 60.f);
    hud->update(1 / 60.f);
    // The first update after the darkness appears draws it; the second finds nothing changed and
    // leaves the count alone.
    EXPECT_EQ(hud->getDarknessRedrawCount(), 1u);
    hud->moveCrosshair({10, 10}, false);
    hud->update(1 / 60.f);
    EXPECT_EQ(hud->getDarknessRedrawCount(), 2u);
    EXPECT_EQ(hud->getCrosshairLight()->getPosition(), Vec2(10, 10));
    // Hidden with the controls: the torch goes out.
    hud->setDisplayedElementsVisibility(false);
    hud->update(1 / 60.f);
    EXPECT_EQ(hud->getDarknessRedrawCount(), 3u);
    // A living light redraws every frame, and once more after it left.
    hud->showLightInPosition({100, 100}, 0.05f, 64, 2, 0.f);
    // Five rounds outlast the 0.05 s light, so they cover its living frames, the redraw after it
    // left, and idle updates.
    for (int i = 0; i < 5; ++i) {
        step(1);
        hud->update(1 / 60.f);
    }
    EXPECT_EQ(hud->getLightCount(), 0u);
    const std::size_t redraws = hud->getDarknessRedrawCount();
    // Three redraws came before this light, so it must have caused at least three more.
    EXPECT_GE(redraws, 6u);
    hud->update(1 / 60.f);
    hud->update(1 / 60.f);
    EXPECT_EQ(hud->getDarknessRedrawCount(), redraws);
}

}  // namespace

namespace {

// Without its pictures the display still builds, says what is missing, and
// every operation runs on the empty pictures.
using HudWithoutPictures = hudtest::HudFixture;

TEST_F(HudWithoutPictures, AreReportedAndNothingBreaks) {
    useFrame(960, 640);
    // Must follow useFrame, which sets the search paths itself, and come before start, which loads
    // the pictures.
    engine::FileUtils::getInstance()->setSearchPaths({"NoSuchSet"});
    // Capturing begins before start because the missing sheet is reported while the display is
    // being built.
    testsupport::LogCapture log;
    start();
    ASSERT_NE(hud, nullptr);
    bool named = false;
    for (const auto& line : log.lines()) named = named || line.message.find("hud.plist") != std::string::npos;
    EXPECT_TRUE(named);
    down(1, {20, 20});
    move(1, {100, 100});
    up(1);
    hud->showDarknessLayer();
    hud->showLightInPosition({100, 100}, 0.2f, 60, 2, 0.1f);
    hud->playerIsPoisoned();
    hud->enableBloodSpotsEffect();
    hud->showBloodstainInPosition({300, 300});
    hud->showHurted();
    hud->showFlashExposion(0.3f);
    hud->showLifePercentage(0.5f);
    hud->disableSpecialWeapon();
    hud->setDisplayedElementsVisibility(false);
    // Long enough for the 0.2 s light to run out and for the stain to finish growing, so the calls
    // below work on settled effects.
    step(30);
    hud->update(1 / 60.f);
    hud->removeBloodstains();
    EXPECT_EQ(hud->getLightCount(), 0u);
}

}  // namespace
