// Screenshots of mode selection (also in Spanish and Catalan), the stage
// strip, the level grid and the tutorial in English at a phone size ("SD")
// and a tablet size ("HD"),
// written by the test run as <build>/screenshots/menus_<screen>_<set>_<w>x<h>.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/nodes/MenuNavigator.h"
#include "engine/platform/PngWriter.h"
#include "menus/SelectStage.h"
#include "menus/Tutorial.h"
#include "settings/UserSettings.h"
#include "support/LogCapture.h"
#include "tests/game_menus/MenusFixture.h"

using engine::Vec2;

namespace {

struct Device {
    int width, height;
    const char* pictureSet;
};

class MenuScreenshots : public menustest::MenusFixture, public ::testing::WithParamInterface<Device> {
  protected:
    void SetUp() override {
        MenusFixture::SetUp();
        const Device& d = GetParam();
        engine::GLContext* context = gameapptest::glContext(d.width, d.height);
        ASSERT_NE(context, nullptr);
        engine::Size drawable = context->getDrawableSize();
        launch(drawable.width, drawable.height);
        drawFrames();
        std::filesystem::create_directories(std::string(HS_BINARY_DIR) + "/screenshots");
        UserSettings::sharedInstance()->setLanguage("en");
    }

    // Writes the window and returns how many pixels are not black.
    int shoot(const std::string& name) {
        const Device& d = GetParam();
        step(1);
        const gameapptest::Screenshot shot =
            gameapptest::writeScreenshot(gameapptest::glContext(d.width, d.height),
                                         "menus_" + name + "_" + d.pictureSet + "_" +
                                             std::to_string(d.width) + "x" + std::to_string(d.height));
        EXPECT_FALSE(shot.rgba.empty());
        EXPECT_TRUE(shot.written) << name;
        return static_cast<int>(shot.litPixels(16));
    }
};

TEST_P(MenuScreenshots, EachSelectionScreenAndTheTutorial) {
    const int enough = GetParam().width * GetParam().height / 4;
    UserSettings* settings = UserSettings::sharedInstance();
    settings->setMaxStageUnlocked(1);
    const int stars[] = {3, 2, 3, 1, 0, 2, 3};
    for (int level = 0; level < 8; ++level) settings->setLevelLockedValue(1, level, false);
    for (int level = 0; level < 7; ++level) settings->setStarsForLevel(1, level, stars[level]);

    testsupport::LogCapture log;  // every picture, frame and glyph the screens name exists
    open(ScreenId::SelectMode);
    EXPECT_GT(shoot("selectmode"), enough);
    // Its buttons in Spanish and Catalan ("Conseguir 500 $").
    for (const char* language : {"es", "ca"}) {
        settings->setLanguage(language);
        open(ScreenId::SelectMode);
        EXPECT_GT(shoot(std::string("selectmode_") + language), enough);
    }
    settings->setLanguage("en");

    open(ScreenId::SelectStage, {1, 0});
    EXPECT_GT(shoot("selectstage"), enough);
    // Half way through a swipe towards the third, locked stage.
    SelectStage* strip = screen<SelectStage>();
    const float half = (strip->spacingBase() + 80) / 2.f;
    drag(Vec2(480, 320), Vec2(480 - half, 320), false);
    EXPECT_GT(shoot("selectstage_swipe"), enough);
    director()->getTouchDispatcher()->touchesEnded({{1, Vec2(480 - half, 320)}});
    step(framesFor(SelectStage::kSnapTime));
    EXPECT_GT(shoot("selectstage_locked"), enough);

    open(ScreenId::SelectLevel, {1, 0});
    EXPECT_GT(shoot("selectlevel"), enough);
    // The keyboard focus on level 7 (back button, then down and across).
    engine::MenuNavigator* keys = engine::MenuNavigator::getInstance();
    keys->move(engine::MenuNavigator::Direction::Down);
    keys->move(engine::MenuNavigator::Direction::Down);
    keys->move(engine::MenuNavigator::Direction::Down);
    keys->move(engine::MenuNavigator::Direction::Right);
    EXPECT_GT(shoot("selectlevel_focus"), enough);

    open(ScreenId::Tutorial, {-2, -2});
    step(framesFor(Tutorial::kFirstPageDelay));
    for (int page = 1; page <= Tutorial::kPages; ++page) {
        EXPECT_GT(shoot("tutorial" + std::to_string(page)), enough);
        if (page < Tutorial::kPages) tapButton(screen<Tutorial>()->continueMenu());
    }
    for (const auto& line : log.lines())
        EXPECT_LT(line.level, engine::LogLevel::Warning) << line.tag << ": " << line.message;
}

INSTANTIATE_TEST_SUITE_P(Devices, MenuScreenshots,
                         ::testing::Values(Device{480, 320, "SD"}, Device{1024, 768, "HD"}),
                         [](const ::testing::TestParamInfo<Device>& info) {
                             return std::string(info.param.pictureSet) + "_" +
                                    std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
