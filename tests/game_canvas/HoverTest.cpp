// The mouse pointer over the main menu's buttons, through the desktop host's
// input path: the button under it shows its pressed look, nothing is pressed
// until the button is clicked. Screenshot: <build>/screenshots/hover_mainmenu_play.png.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "app/ScreenGraph.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/platform/HostInput.h"
#include "engine/platform/PngWriter.h"
#include "game_app/GameAppFixture.h"
#include "menus/MainMenu.h"
#include "settings/UserSettings.h"

using engine::Vec2;

namespace {

// Context, frame and input all use this one size, so a window pixel is also a frame pixel.
constexpr int kWidth = 1920, kHeight = 1080;

class HoverTest : public gameapptest::GameAppFixture {
  protected:
    void SetUp() override {
        GameAppFixture::SetUp();
        context_ = gameapptest::glContext(kWidth, kHeight);
        ASSERT_NE(context_, nullptr);
        engine::GLView::getInstance()->setFrameSize(kWidth, kHeight);
        // Fixed settings, so that neither the intro nor another language changes the menu under
        // test.
        UserSettings::sharedInstance()->setIntroShown(true);
        UserSettings::sharedInstance()->setLanguage("en");
        ASSERT_TRUE(app_.applicationDidFinishLaunching());
        drawFrames();
        // The input needs the window size to turn event pixels into the fractions its converter
        // takes.
        input_.setWindowSize(kWidth, kHeight);
        director()->replaceScene(ScreenGraph::build(ScreenId::MainMenu));
        step(framesFor(0.5f));
    }
    // The pointer at a canvas point, as SDL reports it in window pixels.
    void motion(Vec2 canvas) {
        // Goes from canvas to pixels here so that the input path has to come back the other way,
        // as it does with a real mouse.
        const Vec2 px = engine::GLView::getInstance()->convertCanvasToFramePixel(canvas);
        // The braces zero the whole event, so the fields not set below hold no leftovers.
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        // SDL carries whole pixels; dropping the fraction moves the point by less than one pixel,
        // which does not matter at a button's centre.
        e.motion.x = static_cast<Sint32>(px.x);
        e.motion.y = static_cast<Sint32>(px.y);
        input_.handleEvent(e);
    }
    void click(Vec2 canvas) {
        const Vec2 px = engine::GLView::getInstance()->convertCanvasToFramePixel(canvas);
        // A click is a press and a release at the same point. The casts give both SDL constants
        // one type, which the list needs.
        for (Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<Sint32>(px.x);
            e.button.y = static_cast<Sint32>(px.y);
            input_.handleEvent(e);
        }
    }
    // The menu must have at least one child. A first child that is not a menu item gives null,
    // which the test asserts against.
    static engine::MenuItem* firstItem(const engine::Menu* menu) {
        return dynamic_cast<engine::MenuItem*>(menu->getChildren()[0]);
    }
    // The middle in the node's own coordinates, (100, 40) for a 200 by 80 button, taken through
    // its transform so that the position and scale of its parents count too.
    static Vec2 centre(const engine::Node* node) {
        const engine::Size s = node->getContentSize();
        return node->nodeToWorldTransform().apply(Vec2(s.width / 2, s.height / 2));
    }
    void shoot(const std::string& name) {
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        ASSERT_TRUE(context_->readFramebuffer(rgba, w, h));
        const std::string dir = std::string(HS_BINARY_DIR) + "/screenshots";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(engine::PngWriter::write(dir + "/" + name + ".png", rgba.data(), w, h, false, false));
    }

    engine::GLContext* context_ = nullptr;
    GameApplication app_;
    // Receives the pointer as fractions of the window: 0.5 across a frame 1920 wide is pixel 960,
    // which is then converted to the canvas. The frame size is read at each call, so it need not
    // be set when this member is built.
    engine::HostInput input_{[](float fx, float fy) {
        const engine::Size frame = engine::GLView::getInstance()->getFrameSize();
        return engine::GLView::getInstance()->convertFramePixelToCanvas(Vec2(fx * frame.width, fy * frame.height));
    }};
};

TEST_F(HoverTest, TheButtonUnderThePointerLooksPressedAndOnlyAClickPressesIt) {
    auto* menu = ScreenGraph::running()->screenAs<MainMenu>();
    ASSERT_NE(menu, nullptr);
    engine::MenuItem* play = firstItem(menu->playMenu());
    engine::MenuItem* settings = firstItem(menu->settingsMenu());
    ASSERT_NE(play, nullptr);
    ASSERT_NE(settings, nullptr);

    struct Step {
        const char* where;
        Vec2 at;
        // The one item that should look pressed; null means neither.
        const engine::MenuItem* lit;
    } steps[] = {
        {"over play", centre(play), play},
        {"over settings", centre(settings), settings},
        {"over the backdrop", Vec2(40, 40), nullptr},
        {"over play again", centre(play), play},
    };
    // The order matters: moving straight from play to settings shows that the first button lets
    // go, the backdrop clears both, and the last step leaves play lit for the screenshot.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.where);
        motion(s.at);
        step(framesFor(0.5f));
        // With lit null both comparisons are false, so both buttons must be unselected.
        EXPECT_EQ(play->isSelected(), s.lit == play);
        EXPECT_EQ(settings->isSelected(), s.lit == settings);
        ASSERT_EQ(ScreenGraph::running()->screenId(), ScreenId::MainMenu) << "hovering pressed a button";
    }
    shoot("hover_mainmenu_play");

    click(centre(play));
    // Steps are needed for the change of scene that the click sets off to take place.
    step(2);
    EXPECT_EQ(ScreenGraph::running()->screenId(), ScreenId::SelectMode);
}

}  // namespace
