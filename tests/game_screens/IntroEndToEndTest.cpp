// The start of the game end to end, on the built resource tree and a real GL
// window: launch at a phone size ("SD" pictures) and a tablet size ("HD"),
// play the intro on the virtual clock into the main menu, and write what the
// screen shows at each step as PNG files under <build>/screenshots/.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "audio/AudioEngine.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/nodes/MenuNavigator.h"
#include "engine/platform/PngWriter.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "game_app/GameAppFixture.h"
#include "menus/MainMenu.h"
#include "menus/Splash.h"
#include "support/LogCapture.h"

namespace {

struct Device {
    int width, height;
    const char* pictureSet;
};

class IntroEndToEnd : public gameapptest::GameAppFixture, public ::testing::WithParamInterface<Device> {
  protected:
    void SetUp() override {
        GameAppFixture::SetUp();
        const Device& d = GetParam();
        engine::GLContext* context = gameapptest::glContext(d.width, d.height);
        ASSERT_NE(context, nullptr);
        engine::Size drawable = context->getDrawableSize();
        engine::GLView::getInstance()->setFrameSize(drawable.width, drawable.height);
        drawFrames();
        AudioEngine::sharedInstance()->setOutput(nullptr);  // the engine's player, on SDL's dummy driver
        std::filesystem::create_directories(shotDir());
    }
    void TearDown() override {
        AudioEngine::sharedInstance()->stopBackgroundMusic();
        engine::AudioPlayer::getInstance()->end();
        GameAppFixture::TearDown();
    }

    static std::string shotDir() { return std::string(HS_BINARY_DIR) + "/screenshots"; }

    // Writes the window as <build>/screenshots/<name>_<set>_<w>x<h>.png and
    // returns how many pixels are not black.
    int screenshot(const std::string& name) {
        const Device& d = GetParam();
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(gameapptest::glContext(d.width, d.height)->readFramebuffer(rgba, w, h));
        std::string path = shotDir() + "/" + name + "_" + d.pictureSet + "_" + std::to_string(d.width) + "x" +
                           std::to_string(d.height) + ".png";
        EXPECT_TRUE(engine::PngWriter::write(path, rgba.data(), w, h, false, false)) << path;
        int lit = 0;
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
            lit += (rgba[i] | rgba[i + 1] | rgba[i + 2]) > 16;
        return lit;
    }
    template <class T>
    static T* screen() {
        engine::Scene* scene = director()->getRunningScene();
        return scene && scene->getChildrenCount() ? dynamic_cast<T*>(scene->getChildren()[0]) : nullptr;
    }
    // Steps frames until the clock since launch reaches t seconds.
    void runTo(float t) {
        while (elapsed_ + 1e-4f < t) {
            step(1);
            elapsed_ += gameapptest::kFrame;
        }
    }

    GameApplication app;

  private:
    float elapsed_ = 0;
};

TEST_P(IntroEndToEnd, TheIntroPlaysIntoTheMainMenuWithTheRightPictures) {
    const Device& d = GetParam();
    const std::string set = d.pictureSet;
    for (const char* music : {"bgm_intro.ogg", "bgm_mainMenu.ogg"})
        EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(music))
            << music << " missing from the tree";

    testsupport::LogCapture log;  // every picture, frame, font glyph and sound the screens name exists
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths().front(), set);
    runTo(1.f / 60);
    ASSERT_NE(screen<Splash>(), nullptr);

    // Every picture the intro drew came from the chosen set.
    bool fromSet = false, fromOther = false;
    const std::string other = set == "SD" ? "/HD/" : "/SD/";
    for (const std::string& key : engine::TextureCache::getInstance()->keys()) {
        fromSet = fromSet || key.find("/" + set + "/intro.png") != std::string::npos;
        fromOther = fromOther || key.find(other) != std::string::npos;
    }
    EXPECT_TRUE(fromSet) << "the intro's sheet page was not loaded from " << set;
    EXPECT_FALSE(fromOther);

    runTo(1.2f);  // the logo, faded in
    EXPECT_GT(screenshot("intro_1_logo"), 1000);
    runTo(5.f);  // the first story picture with its caption
    EXPECT_GT(screenshot("intro_2_story"), 10000);
    runTo(11.f);  // the second caption alone
    EXPECT_GT(screenshot("intro_3_caption"), 100);
    runTo(13.5f);  // the second story picture
    EXPECT_GT(screenshot("intro_4_survivor"), 10000);
    EXPECT_NE(screen<Splash>(), nullptr);

    runTo(14.4f);
    ASSERT_NE(screen<MainMenu>(), nullptr) << "the intro ended in the main menu";
    EXPECT_EQ(AudioEngine::sharedInstance()->backgroundMusic(), "bgm_mainMenu.ogg");
    runTo(15.f);  // the logo has dropped in
    EXPECT_GT(screenshot("mainmenu"), 10000);
    // The keyboard focus, as a player without a mouse sees it: the second
    // arrow press reaches the settings button, in a menu of its own.
    engine::MenuNavigator::getInstance()->move(engine::MenuNavigator::Direction::Down);
    engine::MenuNavigator::getInstance()->move(engine::MenuNavigator::Direction::Down);
    step(1);
    EXPECT_GT(screenshot("mainmenu_focus_settings"), 10000);

    for (const auto& line : log.lines())
        EXPECT_LT(line.level, engine::LogLevel::Warning) << line.tag << ": " << line.message;
}

INSTANTIATE_TEST_SUITE_P(Devices, IntroEndToEnd,
                         ::testing::Values(Device{480, 320, "SD"}, Device{1024, 768, "HD"}),
                         [](const ::testing::TestParamInfo<Device>& info) {
                             return std::string(info.param.pictureSet) + "_" +
                                    std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
