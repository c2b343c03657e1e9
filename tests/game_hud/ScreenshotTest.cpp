// Pictures of the display as a player sees it, written under
// <build>/screenshots/hud_*.png: both hands at SD and HD, blood stains with
// the shake hint, and a dark scene with lights. The darkness drawn at its
// reduced resolution must look the same as at full resolution, and the stains
// composed into their layer the same as drawn one by one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/PngWriter.h"
#include "engine/render/SpriteFrameCache.h"
#include "game_hud/HudFixture.h"
#include "hud/DarknessOverlay.h"
#include "hud/StainLayer.h"
#include "support/LogCapture.h"
#include "widgets/LabelWithContainer.h"

namespace {

using engine::Vec2;

struct Device {
    int width, height;
    const char* pictureSet;
};

class HudPictures : public hudtest::HudFixture, public ::testing::WithParamInterface<Device> {
  protected:
    void SetUp() override {
        HudFixture::SetUp();
        const Device& d = GetParam();
        engine::GLContext* context = gameapptest::glContext(d.width, d.height);
        ASSERT_NE(context, nullptr);
        useFrame(d.width, d.height);
        const engine::Size drawable = context->getDrawableSize();
        engine::GLView::getInstance()->setFrameSize(drawable.width, drawable.height);
        drawFrames();
        std::filesystem::create_directories(shotDir());
    }

    static std::string shotDir() {
        const char* dir = std::getenv("HS_TEST_BINARY_DIR");
        return std::string(dir ? dir : HS_BINARY_DIR) + "/screenshots";
    }

    // A level's backdrop under the display, the display driven by the scheduler
    // as the board drives it.
    HeadUpDisplay* startOnBackdrop(const hudtest::Equipment& e) {
        start(e);
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("background_01.plist");
        engine::Sprite* backdrop = engine::Sprite::createWithSpriteFrameName("background_01.png");
        backdrop->setPosition(win().width / 2, win().height / 2);
        const float cover = std::max(win().width / backdrop->getContentSize().width,
                                     win().height / backdrop->getContentSize().height);
        backdrop->setScale(cover);
        hud->getParent()->addChild(backdrop, -1);
        hud->scheduleUpdate();
        hud->showLifePercentage(0.65f);
        hud->showWeaponPercentage(0.8f);
        hud->getSpecialWeaponCountLabel()->setString("3");
        hud->getInfoLabel()->setText("Monsters left: 12");
        return hud;
    }

    std::vector<std::uint8_t> frame(int& w, int& h) {
        std::vector<std::uint8_t> rgba;
        const Device& d = GetParam();
        EXPECT_TRUE(gameapptest::glContext(d.width, d.height)->readFramebuffer(rgba, w, h));
        return rgba;
    }

    // Writes the window as hud_<name>_<set>_<w>x<h>.png; returns its pixels.
    std::vector<std::uint8_t> screenshot(const std::string& name) {
        const Device& d = GetParam();
        int w = 0, h = 0;
        std::vector<std::uint8_t> rgba = frame(w, h);
        const std::string path = shotDir() + "/hud_" + name + "_" + d.pictureSet + "_" +
                                 std::to_string(d.width) + "x" + std::to_string(d.height) + ".png";
        EXPECT_TRUE(engine::PngWriter::write(path, rgba.data(), w, h, false, false)) << path;
        return rgba;
    }

    // Mean brightness of a square of the window around a canvas point.
    double brightnessAt(const std::vector<std::uint8_t>& rgba, Vec2 point, int radius = 4) {
        const Device& d = GetParam();
        const int cx = int(point.x / win().width * d.width),
                  cy = int((1 - point.y / win().height) * d.height);
        double sum = 0;
        int n = 0;
        for (int y = cy - radius; y <= cy + radius; ++y)
            for (int x = cx - radius; x <= cx + radius; ++x) {
                if (x < 0 || y < 0 || x >= d.width || y >= d.height) continue;
                const std::uint8_t* p = &rgba[(std::size_t(y) * d.width + x) * 4];
                sum += (p[0] + p[1] + p[2]) / 3.0;
                ++n;
            }
        return n ? sum / n : 0;
    }

    static void expectNoWarnings(const testsupport::LogCapture& log) {
        for (const auto& line : log.lines())
            EXPECT_LT(line.level, engine::LogLevel::Warning) << line.tag << ": " << line.message;
    }
};

TEST_P(HudPictures, BothHands) {
    for (bool left : {false, true}) {
        testsupport::LogCapture log;
        hudtest::Equipment e;
        e.leftHanded = left;
        startOnBackdrop(e);
        // One finger steering, one on the shoot button (its pressed picture).
        down(1, centre(hud->getControlPad()) + Vec2(30, 20));
        down(2, centre(hud->getShootButton()));
        step(3);
        const auto rgba = screenshot(left ? "left" : "right");
        EXPECT_GT(brightnessAt(rgba, hud->getCrosshairPosition(), 1), 0);
        up(1);
        up(2);
        expectNoWarnings(log);
    }
}

TEST_P(HudPictures, BloodStainsPoisonAndTheShakeHint) {
    testsupport::LogCapture log;
    startOnBackdrop(hudtest::Equipment());
    engine::Random::seed(7);
    hud->playerIsPoisoned();
    for (Vec2 p : {Vec2(250, 300), Vec2(600, 420), Vec2(760, 250)}) hud->showBloodstainInPosition(p);
    step(framesFor(1.f));  // the poison tinted red, the hint faded in
    screenshot("stains");
    expectNoWarnings(log);
}

TEST_P(HudPictures, ComposedStainsLookTheSameAsStainsDrawnOneByOne) {
    testsupport::LogCapture log;
    startOnBackdrop(hudtest::Equipment());
    engine::Random::seed(11);
    // Overlapping stains, one half wiped, one at the edge of the screen, and
    // a heap of them at one place: the stains let the backdrop show through,
    // and only heaped up do they hide it.
    std::vector<Vec2> places = {{0.3f, 0.5f}, {0.38f, 0.55f}, {0.7f, 0.4f}, {0.98f, 0.1f}};
    for (int i = 0; i < 6; ++i) places.emplace_back(0.62f + 0.01f * float(i), 0.7f);
    for (Vec2 p : places) hud->showBloodstainInPosition(Vec2(p.x * win().width, p.y * win().height));
    step(framesFor(0.2f));
    StainLayer* layer = hud->getStainLayer();
    static_cast<engine::Sprite*>(layer->getStains()[2])->setOpacity(128);
    for (std::size_t i = 4; i < layer->getStains().size(); ++i) layer->getStains()[i]->setScale(3.f);
    // The rocking hint would differ between the pictures compared.
    hud->getShakeHint()->stopAllActions();
    step(2);
    const std::size_t composed = layer->getComposeCount();
    step(3);
    EXPECT_EQ(layer->getComposeCount(), composed) << "composed again though nothing changed";
    const std::vector<std::uint8_t> tiles = screenshot("stains_composed");
    // Only the tiles the stains reach are drawn; the rest of the screen is
    // left alone.
    EXPECT_GT(layer->getBlendedTileCount(), 0u);
    const Device& d = GetParam();
    const std::size_t screenTiles = std::size_t((d.width + 63) / 64) * std::size_t((d.height + 63) / 64);
    EXPECT_LT(layer->getBlendedTileCount(), screenTiles);

    layer->setComposing(false);
    step(1);
    int w = 0, h = 0;
    const std::vector<std::uint8_t> oneByOne = frame(w, h);
    ASSERT_EQ(tiles.size(), oneByOne.size());
    int worst = 0;
    for (std::size_t i = 0; i < tiles.size(); ++i)
        worst = std::max(worst, std::abs(int(tiles[i]) - int(oneByOne[i])));
    EXPECT_LE(worst, 2) << "composing only rounds differently";

    // A wiping step changes the picture: composed again, and still the same.
    layer->setComposing(true);
    hud->removeBloodstains();
    step(1);
    EXPECT_EQ(layer->getComposeCount(), composed + 1);
    const std::vector<std::uint8_t> wiped = frame(w, h);
    layer->setComposing(false);
    step(1);
    const std::vector<std::uint8_t> wipedOneByOne = frame(w, h);
    worst = 0;
    for (std::size_t i = 0; i < wiped.size(); ++i)
        worst = std::max(worst, std::abs(int(wiped[i]) - int(wipedOneByOne[i])));
    EXPECT_LE(worst, 2);

    // A new stain grows over the composed ones and joins them once grown.
    layer->setComposing(true);
    hud->showBloodstainInPosition(Vec2(win().width * 0.2f, win().height * 0.3f));
    step(2);
    EXPECT_EQ(layer->getComposeCount(), composed + 1) << "composed while growing";
    step(framesFor(0.2f));
    EXPECT_EQ(layer->getComposeCount(), composed + 2);
    expectNoWarnings(log);
}

TEST_P(HudPictures, DarknessWithLightsLooksTheSameAtItsReducedResolution) {
    testsupport::LogCapture log;
    // Full resolution, reduced, and reduced shown as one whole-screen picture
    // (the target's own sprite) in place of the tiles.
    int w = 0, h = 0;
    std::vector<std::uint8_t> pictures[3];
    for (int pass = 0; pass < 3; ++pass) {
        startOnBackdrop(hudtest::Equipment());
        const bool reduced = pass >= 1;
        hud->setDarknessDownscale(reduced ? HeadUpDisplay::kDarknessDownscale : 1);
        hud->showDarknessLayer();
        hud->moveCrosshair({win().width * 0.3f, win().height * 0.55f}, false);
        // A fire (size factor 5) and an explosion (size factor 2), as the board lights them.
        hud->showLightInPosition({win().width * 0.7f, win().height * 0.35f}, 10.f, 60.f, 5.f, 0.5f);
        hud->showLightInPosition({win().width * 0.55f, win().height * 0.75f}, 10.f, 120.f, 2.f, 0.1f);
        if (pass == 2) {
            hud->getDarknessOverlay()->setVisible(false);
            hud->getDarknessLayer()->getSprite()->setVisible(true);
        }
        step(3);
        if (pass == 1) {
            // Most of the screen is plain darkness, drawn without the texture.
            EXPECT_GT(hud->getDarknessOverlay()->getDarkQuadCount(), 0u);
            EXPECT_GT(hud->getDarknessOverlay()->getLitQuadCount(), 0u);
        }
        pictures[pass] = pass == 2 ? frame(w, h) : screenshot(reduced ? "dark" : "dark_fullres");
    }
    // The tiles show exactly the target's picture.
    ASSERT_EQ(pictures[1].size(), pictures[2].size());
    int tileDifference = 0;
    for (std::size_t i = 0; i < pictures[1].size(); ++i)
        tileDifference = std::max(tileDifference, std::abs(int(pictures[1][i]) - int(pictures[2][i])));
    EXPECT_LE(tileDifference, 1);

    const std::vector<std::uint8_t>& full = pictures[0];
    const std::vector<std::uint8_t>& reduced = pictures[1];
    ASSERT_EQ(full.size(), reduced.size());

    // Lit around the crosshair and the lights, dark elsewhere.
    const Vec2 torch(win().width * 0.3f, win().height * 0.55f);
    const Vec2 corner(win().width * 0.95f, win().height * 0.5f);
    EXPECT_GT(brightnessAt(full, torch + Vec2(40, 0)), 4 * brightnessAt(full, corner) + 10);
    EXPECT_GT(brightnessAt(reduced, {win().width * 0.7f, win().height * 0.35f}),
              4 * brightnessAt(reduced, corner) + 10);

    // The same to the eye: small differences only, at the soft rims of the lights.
    double total = 0;
    int worst = 0;
    for (std::size_t i = 0; i < full.size(); i += 4)
        for (int c = 0; c < 3; ++c) {
            const int diff = std::abs(int(full[i + c]) - int(reduced[i + c]));
            total += diff;
            worst = std::max(worst, diff);
        }
    const double mean = total / (full.size() / 4 * 3);
    EXPECT_LT(mean, 1.0);
    EXPECT_LT(worst, 40);
    RecordProperty("mean_difference", std::to_string(mean));
    RecordProperty("worst_difference", worst);
    expectNoWarnings(log);
}

// A level keeps its canvas when the window takes another shape: shown whole,
// with bands beside it where the backdrop goes on. The darkness covers the
// bands too, and the lights stay where they were.
class HudInAWideWindow : public hudtest::HudFixture {};

TEST_F(HudInAWideWindow, DarknessCoversTheBandsBesideTheCanvas) {
    testsupport::LogCapture log;
    engine::GLContext* context = gameapptest::glContext(2560, 1080);
    ASSERT_NE(context, nullptr);
    useFrame(960, 640);
    drawFrames();
    start();
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("background_01.plist");
    engine::Sprite* backdrop = engine::Sprite::createWithSpriteFrameName("background_01.png");
    backdrop->setPosition(win().width / 2, win().height / 2);
    backdrop->setScale(3.f * win().width / backdrop->getContentSize().width);  // into the bands
    hud->getParent()->addChild(backdrop, -1);
    hud->scheduleUpdate();
    hud->showDarknessLayer();
    const Vec2 torch(win().width * 0.5f, win().height * 0.5f);
    hud->moveCrosshair(torch, false);

    engine::GLView* view = engine::GLView::getInstance();
    view->setFrameSize(2560, 1080);
    view->setDesignResolutionSize(win().width, win().height, engine::ResolutionPolicy::ShowAll);
    ASSERT_LT(view->getViewportInPoints().origin.x, -100.f) << "bands beside the canvas";
    step(2);
    const gameapptest::Screenshot dark = gameapptest::writeScreenshot(context, "hud_dark_wide_2560x1080");
    ASSERT_TRUE(dark.written);
    EXPECT_GE(hud->getDarknessOverlay()->getDarkQuadCount(), 2u);

    hud->getDarknessLayer()->setVisible(false);
    step(1);
    gameapptest::Screenshot lit;
    ASSERT_TRUE(context->readFramebuffer(lit.rgba, lit.width, lit.height));

    // Mean brightness of a block of window pixels (top-left origin).
    auto brightness = [](const gameapptest::Screenshot& shot, int x0, int y0, int x1, int y1) {
        double sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::uint8_t* p =
                    &shot.rgba[(std::size_t(y) * std::size_t(shot.width) + std::size_t(x)) * 4];
                sum += (p[0] + p[1] + p[2]) / 3.0;
            }
        return sum / double((x1 - x0) * (y1 - y0));
    };
    const int band = int(-view->getViewportInPoints().origin.x * view->getScaleX()) - 4;
    for (const int x0 : {0, 2560 - band}) {
        SCOPED_TRACE(x0 == 0 ? "left band" : "right band");
        const double without = brightness(lit, x0, 0, x0 + band, 1080);
        ASSERT_GT(without, 20.0) << "the band shows the backdrop";
        EXPECT_LT(brightness(dark, x0, 0, x0 + band, 1080), 0.15 * without + 1);
    }
    // The crosshair's light in the middle of the window is as bright as before.
    const Vec2 px = view->convertCanvasToFramePixel(torch + Vec2(30, 0));
    const double inLight = brightness(dark, int(px.x) - 6, int(px.y) - 6, int(px.x) + 6, int(px.y) + 6);
    EXPECT_GT(inLight, 0.6 * brightness(lit, int(px.x) - 6, int(px.y) - 6, int(px.x) + 6, int(px.y) + 6));
    for (const auto& line : log.lines())
        EXPECT_LT(line.level, engine::LogLevel::Warning) << line.tag << ": " << line.message;
}

INSTANTIATE_TEST_SUITE_P(Devices, HudPictures,
                         ::testing::Values(Device{480, 320, "SD"}, Device{1024, 768, "HD"}),
                         [](const ::testing::TestParamInfo<Device>& info) {
                             return std::string(info.param.pictureSet) + "_" +
                                    std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
