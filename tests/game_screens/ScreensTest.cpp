// The intro, the main menu and the loading screen on the real content: the
// intro's timeline and music, skipping it, the menu's layout, music and keys,
// and the loading screen handing over to the board.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/GameApplication.h"
#include "app/ScreenGraph.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/MenuNavigator.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/HostInput.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/KeypadDispatcher.h"
#include "engine/runtime/TouchDispatcher.h"
#include "engine/scene/Scene.h"
#include "game_app/GameAppFixture.h"
#include "menus/Loading.h"
#include "menus/MainMenu.h"
#include "menus/Splash.h"
#include "settings/UserSettings.h"
#include "support/LogCapture.h"
#include "text/LocalizedStrings.h"

using engine::Vec2;
using Calls = std::vector<std::string>;

namespace {

// Drives the real screens frame by frame and reads back what they did. Most tests launch the
// application, move the clock with step() or run(), send input as touches, keys or pad buttons,
// and then look at the running scene, the sprite frame cache and the list of recorded music and
// sound calls. Input acts at once, but a change of scene shows only after a further frame, so a
// step follows before the new screen is examined. Screens further on are stood in for by factories
// put into ScreenGraph, so a test can see that a button led there without building the real
// screen.
class ScreensTest : public gameapptest::GameAppFixture {
  protected:
    // Launches the game on a frame of the given size (the intro is running after it).
    void launch(float width = 1024, float height = 768) {
        // The frame size has to be set before the launch, because the launch works out the canvas
        // and the picture set from it. A failed assertion below leaves only this helper; the
        // calling test carries on.
        engine::GLView::getInstance()->setFrameSize(width, height);
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        step(1);
        ASSERT_NE(splash(), nullptr);
    }
    // Gives null when no scene runs, when the scene is empty, or when its first child is of
    // another type. Comparing the result with null therefore also answers which screen is up. It
    // relies on the screen's layer being the scene's first child.
    template <class T>
    static T* screen() {
        engine::Scene* scene = director()->getRunningScene();
        if (!scene || scene->getChildrenCount() == 0) return nullptr;
        return dynamic_cast<T*>(scene->getChildren()[0]);
    }
    static Splash* splash() { return screen<Splash>(); }
    static MainMenu* mainMenu() { return screen<MainMenu>(); }
    // Advances the clock by seconds, a frame at a time.
    static void run(float seconds) { step(framesFor(seconds)); }
    // Begin and end carry the same touch id and point with no frame between them, so a button's
    // callback has already run when this returns, while a scene it asked for is not running yet.
    static void tap(Vec2 p) {
        director()->getTouchDispatcher()->touchesBegan({{1, p}});
        director()->getTouchDispatcher()->touchesEnded({{1, p}});
    }
    // Null means that the frame is not cached, which the tests use both ways: to prove that a
    // sheet was loaded and that it was dropped again.
    static engine::SpriteFrame* frame(const char* name) {
        return engine::SpriteFrameCache::getInstance()->findSpriteFrame(name);
    }
    static engine::Size win() { return director()->getWinSize(); }
    // A key pressed and released through the desktop host's input path.
    void key(SDL_Keycode sym) {
        // Down and up are sent back to back within one frame. The event is zeroed first, so the
        // fields not set here, such as the repeat count and the modifiers, read as a plain first
        // press.
        for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = sym;
            input.handleEvent(e);
        }
    }
    // Same pattern as key(), for a controller: the button goes into cbutton, whose field is a
    // Uint8, hence the cast.
    void padButton(SDL_GameControllerButton button) {
        for (Uint32 type : {Uint32(SDL_CONTROLLERBUTTONDOWN), Uint32(SDL_CONTROLLERBUTTONUP)}) {
            SDL_Event e{};
            e.type = type;
            e.cbutton.button = static_cast<Uint8>(button);
            input.handleEvent(e);
        }
    }
    // Starts the game again from nothing, as the next launch would.
    void relaunch() {
        // The order matters: the running scene goes first, then the caches it used, then the audio
        // engine. The recorder has to be attached again before launch(), or the intro's first
        // music calls would be missed. User settings are not touched here.
        engine::Director::resetForTests();
        clearCaches();
        AudioEngine::resetForTests();
        AudioEngine::sharedInstance()->setOutput(&audio);
        launch();
    }

    GameApplication app;
    // Turns a position given as fractions of the window into canvas points. Window y grows
    // downwards and canvas y upwards, hence the flip: (0.5, 0.25) becomes (480, 480). The tests
    // here send only keys and pad buttons through it.
    engine::HostInput input{[](float fx, float fy) { return Vec2(fx * 960.f, (1.f - fy) * 640.f); }};
};

// Walks the timeline in steps that stop just before and just after a change, so both a late and an
// early switch fail. The logo lasts to about 3 s, the first story picture to 9.5 s, the second
// caption alone to 12.5 s, and the second picture to about 14.3 s.
TEST_F(ScreensTest, TheIntroShowsTheLogoThenTheStoryThenTheMainMenu) {
    launch();
    // take() hands over the recorded calls and empties the list, so a later take() sees only what
    // happened since this one.
    EXPECT_EQ(audio.take(), (Calls{"preloadMusic bgm_intro.ogg", "playMusic bgm_intro.ogg once"}));
    Splash* intro = splash();
    engine::Sprite* picture = intro->picture();
    engine::Label* caption = intro->caption();
    ASSERT_NE(frame("logo.png"), nullptr) << "intro.plist did not load";
    EXPECT_TRUE(picture->isFrameDisplayed(frame("logo.png")));
    // A 1024x768 frame gives a 960x720 canvas, so this is its centre; the caption sits 180 lower.
    EXPECT_EQ(picture->getPosition(), Vec2(480, 360));
    EXPECT_EQ(caption->getPosition(), Vec2(480, 180));
    EXPECT_FLOAT_EQ(caption->getWidth(), 960 - 50);
    EXPECT_FALSE(caption->isVisible());
    EXPECT_FALSE(director()->getDepthTest());
    EXPECT_TRUE(ShadersHandler::shadersLoaded());

    run(0.3f);
    EXPECT_EQ(picture->getOpacity(), 255) << "faded in";
    run(2.65f);  // 2.95 s
    EXPECT_TRUE(picture->isFrameDisplayed(frame("logo.png")));
    // The fade is not quite over at 2.95 s, so a small remainder is allowed instead of demanding
    // zero.
    EXPECT_LT(picture->getOpacity(), 20) << "faded out";

    run(0.1f);  // 3.05 s
    EXPECT_TRUE(picture->isFrameDisplayed(frame("intro1.png")));
    // The story picture is fully opaque right after the switch, although the same sprite had just
    // been faded out for the logo.
    EXPECT_EQ(picture->getOpacity(), 255);
    EXPECT_TRUE(caption->isVisible());
    EXPECT_EQ(caption->getString(), LocalizedStrings::getLocalizedString("splash1"));

    run(6.4f);  // 9.45 s
    EXPECT_TRUE(picture->isVisible());
    run(0.1f);  // 9.55 s
    EXPECT_FALSE(picture->isVisible());
    EXPECT_TRUE(caption->isVisible());
    EXPECT_EQ(caption->getString(), LocalizedStrings::getLocalizedString("splash2"));

    run(3.f);  // 12.55 s
    // The intro has let go of its caption by now, so the local caption pointer must not be used
    // from here on.
    EXPECT_EQ(intro->caption(), nullptr);
    EXPECT_TRUE(picture->isVisible());
    EXPECT_TRUE(picture->isFrameDisplayed(frame("intro2.png")));

    run(1.7f);  // 14.25 s
    // Comparing with the first pointer shows that it is still the same intro and not one started
    // anew.
    EXPECT_EQ(splash(), intro);
    EXPECT_TRUE(audio.take().empty()) << "no other music during the intro";
    run(0.1f);  // 14.35 s: the main menu has taken over
    EXPECT_NE(mainMenu(), nullptr);
    EXPECT_TRUE(UserSettings::sharedInstance()->introShown());
    Calls calls = audio.take();
    // Guards the indexing below. Only the first and third calls are pinned down; the one between
    // them is left open.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0], "stopMusic");
    EXPECT_EQ(calls[2], "playMusic bgm_mainMenu.ogg loop");
}

// The seen flag decides whether a touch counts. The first half plays with it cleared, the second
// relies on the first having set it, so the two halves cannot be swapped.
TEST_F(ScreensTest, ATouchSkipsTheIntroOnlyOnceItHasBeenSeen) {
    UserSettings::sharedInstance()->setIntroShown(false);
    launch();
    run(1.f);
    tap(Vec2(100, 100));
    run(0.5f);
    ASSERT_NE(splash(), nullptr) << "the first time the intro plays to the end";
    // An ignored touch must not mark the intro as seen; only reaching the menu does that.
    EXPECT_FALSE(UserSettings::sharedInstance()->introShown());
    // Together with the 1.5 s already run this makes 14.5 s, just past the end of the intro at
    // about 14.3 s.
    run(13.f);
    ASSERT_NE(mainMenu(), nullptr);
    EXPECT_TRUE(UserSettings::sharedInstance()->introShown());

    // The next start: a touch during the logo goes straight to the menu.
    engine::Director::resetForTests();
    // The settings are kept across this restart, which is what makes the intro count as seen in
    // the second launch.
    clearCaches();
    AudioEngine::resetForTests();
    AudioEngine::sharedInstance()->setOutput(&audio);
    launch();
    run(1.f);
    // Drops the calls made by the launch, so that the first one left is the skip's own.
    audio.take();
    tap(Vec2(100, 100));
    step(1);
    EXPECT_NE(mainMenu(), nullptr);
    Calls calls = audio.take();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0], "stopMusic") << "the intro music stops";
    EXPECT_NE(std::find(calls.begin(), calls.end(), "playMusic bgm_mainMenu.ogg loop"), calls.end());
    // Nothing of the intro is left to fire later.
    run(15.f);
    // 15 s is longer than the whole intro, so a timed step that had survived the skip would have
    // run by now and replaced the menu.
    EXPECT_NE(mainMenu(), nullptr);
}

// Whenever the intro is skipped, and however, none of its pictures (the
// sheet page, its frames, the caption font's page) is cached once the main
// menu shows.
TEST_F(ScreensTest, SkippingTheIntroAtAnyMomentLeavesNoIntroPictureCached) {
    enum class Skip { Tap, Key, PadButton };
    struct Case {
        float at;  // seconds into the intro
        Skip by;
    };
    // The moments cover the logo while it fades in (0.05 to 0.2 s), the logo later on (1 and 2.5
    // s), the first story picture (5 s), the second caption alone (10 s) and the second picture
    // (13 s). What is loaded and which steps are pending differs between these.
    const Case cases[] = {{0.1f, Skip::Tap},       {0.2f, Skip::Key},       {1.f, Skip::Tap},
                          {2.5f, Skip::Key},       {5.f, Skip::Tap},        {10.f, Skip::Key},
                          {13.f, Skip::PadButton}, {0.05f, Skip::PadButton}};
    for (const Case& c : cases) {
        SCOPED_TRACE("skipped at " + std::to_string(c.at) + " s by " +
                     (c.by == Skip::Tap   ? "a tap"
                      : c.by == Skip::Key ? "a key"
                                          : "a pad button"));
        // A fresh start for each case, so pictures cached by an earlier one cannot affect the
        // result.
        relaunch();
        run(c.at);
        // The intro must still be running here, or the menu found below would prove nothing about
        // the skip.
        ASSERT_NE(splash(), nullptr);
        if (c.by == Skip::Tap)
            tap(Vec2(100, 100));
        else if (c.by == Skip::Key)
            key(SDLK_a);
        else
            padButton(SDL_CONTROLLER_BUTTON_X);
        // One frame is enough to bring the menu up; the caches are examined a frame after that.
        step(2);
        ASSERT_NE(mainMenu(), nullptr);
        for (const char* name : {"logo.png", "intro1.png", "intro2.png"})
            EXPECT_EQ(frame(name), nullptr) << name << " is still cached";
        for (const std::string& texture : engine::TextureCache::getInstance()->keys()) {
            // Keys are paths that include the picture set's folder, so only the tail is matched.
            // The leading slash keeps a longer file name that merely ends in intro.png from
            // matching.
            EXPECT_EQ(texture.find("/intro.png"), std::string::npos) << texture;
            EXPECT_EQ(texture.find("/splashFont"), std::string::npos) << texture;
        }
        // The counterpart to the checks above: emptying the whole cache would pass those but fail
        // here.
        EXPECT_NE(frame("mainMenu.png"), nullptr) << "the menu's own pictures stay";
    }
}

// A player without a mouse: a key skips the intro (once it has been seen),
// the arrows reach both buttons of the main menu and Enter presses them.
TEST_F(ScreensTest, KeysSkipTheIntroAndReachPlayAndSettingsOnTheMainMenu) {
    // The settings flag is cleared before the launch so that the first key press meets an intro
    // that has not been seen.
    UserSettings::sharedInstance()->setIntroShown(false);
    launch();
    run(0.5f);
    key(SDLK_SPACE);
    step(1);
    ASSERT_NE(splash(), nullptr) << "the first time no key skips the intro";
    // Back is not handled either while the intro may not be skipped.
    EXPECT_EQ(director()->getKeypadDispatcher()->dispatchBackClicked(), false);

    // The flag changes while the intro is already running and the next key obeys it, so it is read
    // at the key press and not remembered from the start.
    UserSettings::sharedInstance()->setIntroShown(true);
    key(SDLK_RETURN);
    step(1);
    MainMenu* menu = mainMenu();
    ASSERT_NE(menu, nullptr);

    engine::MenuNavigator* keys = engine::MenuNavigator::getInstance();
    engine::MenuItem* play = static_cast<engine::MenuItem*>(menu->playMenu()->getChildren()[0]);
    engine::MenuItem* settings = static_cast<engine::MenuItem*>(menu->settingsMenu()->getChildren()[0]);
    key(SDLK_DOWN);
    // With nothing focused yet, an arrow only reveals the focus on the first item; it takes a
    // second press to move on.
    EXPECT_EQ(keys->getFocusedItem(), play) << "the first arrow shows the focus on PLAY";
    key(SDLK_DOWN);
    EXPECT_EQ(keys->getFocusedItem(), settings);
    EXPECT_TRUE(settings->isSelected());
    EXPECT_FALSE(play->isSelected());
    key(SDLK_UP);
    EXPECT_EQ(keys->getFocusedItem(), play);

    // Enter on PLAY and on the settings button leads to their screens.
    for (ScreenId target : {ScreenId::SelectMode, ScreenId::Settings}) {
        // A new menu for each target puts the focus back to nothing, so the count of arrow presses
        // starts over: one for PLAY, two for settings.
        director()->replaceScene(MainMenu::scene());
        step(1);
        engine::Scene* next = nullptr;
        ScreenGraph::replaceForTests(target,
                                     [&next](const ScreenArgs&) { return next = engine::Scene::create(); });
        key(SDLK_DOWN);
        if (target == ScreenId::Settings) key(SDLK_DOWN);
        key(SDLK_RETURN);
        step(1);
        ASSERT_NE(next, nullptr) << "Enter did not lead on";
        EXPECT_EQ(director()->getRunningScene(), next);
    }
    // The two buttons have different sounds, so one of each also proves that neither press was
    // delivered twice or to the wrong button.
    EXPECT_EQ(audio.timesPlayed("fx_skull_button.ogg"), 1);
    EXPECT_EQ(audio.timesPlayed("fx_level_button.ogg"), 1);
}

TEST_F(ScreensTest, TheMainMenuLaysOutItsButtonsAndLogoOnTheCanvas) {
    launch(1024, 768);  // a 960x720 canvas: layouts move up by 40
    director()->replaceScene(MainMenu::scene());
    step(1);
    MainMenu* menu = mainMenu();
    ASSERT_NE(menu, nullptr);
    // Checked first because the button sizes used below come from this sheet.
    ASSERT_NE(frame("menuButtonPlay.png"), nullptr) << "menus.plist did not load";

    auto* play = dynamic_cast<engine::MenuItemSprite*>(menu->playMenu()->getChildren()[0]);
    ASSERT_NE(play, nullptr);
    float w = play->getContentSize().width;
    // The button's right edge keeps 18 points from the canvas edge and the menu sits at the
    // button's centre, hence half the width.
    EXPECT_FLOAT_EQ(menu->playMenu()->getPositionX(), 960 - 18 - w / 2);
    // The layout is written for a height of 640. The canvas is 720 high, and half of the extra 80
    // points is added, giving 330 here.
    EXPECT_FLOAT_EQ(menu->playMenu()->getPositionY(), 40 + 290);
    auto* settings = dynamic_cast<engine::MenuItemSprite*>(menu->settingsMenu()->getChildren()[0]);
    ASSERT_NE(settings, nullptr);
    EXPECT_FLOAT_EQ(menu->settingsMenu()->getPositionX(), 960 - 18 - settings->getContentSize().width / 2);
    EXPECT_FLOAT_EQ(menu->settingsMenu()->getPositionY(), 40 + 115);

    // The logo drops from scale 3 into the top-right corner in half a second.
    engine::Sprite* logo = nullptr;
    // The logo is recognised by the picture it shows, not by its place among the children, so
    // adding nodes to the menu does not upset the test.
    for (engine::Node* child : menu->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (sprite && sprite->isFrameDisplayed(frame("logoHS.png"))) logo = sprite;
    }
    ASSERT_NE(logo, nullptr);
    engine::Size size = logo->getContentSize();
    EXPECT_FLOAT_EQ(logo->getPositionX(), 960 - size.width / 2 - 10);
    // The content size leaves the scale out, so this is the resting place with a 10 point margin,
    // and it holds even while the logo is still enlarged.
    EXPECT_FLOAT_EQ(logo->getPositionY(), 720 - size.height / 2 - 10);
    // One frame into the drop the scale has barely left 3; a logo placed at its final size at once
    // would fail here.
    EXPECT_GT(logo->getScale(), 2.5f);
    run(0.5f);
    EXPECT_FLOAT_EQ(logo->getScale(), 1.f);
    EXPECT_EQ(logo->getOpacity(), 255);
}

TEST_F(ScreensTest, TheMenuMusicKeepsPlayingWhenTheMenuIsOpenedAgain) {
    launch();
    director()->replaceScene(MainMenu::scene());
    step(1);
    EXPECT_EQ(AudioEngine::sharedInstance()->backgroundMusic(), "bgm_mainMenu.ogg");
    audio.take();

    // Back from the settings screen: a new main menu, the same track.
    director()->replaceScene(MainMenu::scene());
    step(1);
    // Asking for the track that is already playing must cause no call at all, not even a stop and
    // restart, which would be heard as a jump.
    EXPECT_TRUE(audio.take().empty());
    EXPECT_TRUE(audio.playing);

    // Back from a level, whose music replaced it: the menu music starts again.
    AudioEngine::sharedInstance()->stopBackgroundMusic();
    AudioEngine::sharedInstance()->setBackgroundMusic("bgm_graveyard.ogg");
    director()->replaceScene(MainMenu::scene());
    step(1);
    Calls calls = audio.take();
    // Searched for instead of indexed, since stopping the menu track and starting the level's
    // track are recorded ahead of it.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "playMusic bgm_mainMenu.ogg loop"), calls.end());
}

TEST_F(ScreensTest, TheMenuButtonsLeadOnAndStayWhileTheirScreensAreMissing) {
    launch();
    // As if the settings and the selection screens were not in the game.
    ScreenGraph::replaceForTests(ScreenId::Settings, nullptr);
    // A null factory makes ScreenGraph treat the screen as absent.
    ScreenGraph::replaceForTests(ScreenId::SelectMode, nullptr);
    director()->replaceScene(MainMenu::scene());
    step(1);
    MainMenu* menu = mainMenu();
    // The positions are copied, because this menu is replaced later while the same spots are
    // tapped on its successors, which are laid out alike.
    engine::Vec2 playAt = menu->playMenu()->getPosition();
    engine::Vec2 settingsAt = menu->settingsMenu()->getPosition();

    {
        // The capture lives only in this block, so the warning must come from this tap.
        testsupport::LogCapture log;
        tap(settingsAt);
        step(1);
        EXPECT_EQ(mainMenu(), menu);
        EXPECT_TRUE(log.hasWarning({"settings"}));
    }
    EXPECT_EQ(audio.timesPlayed("fx_level_button.ogg"), 1);

    // Without the selection screens, play goes to the level the player is up
    // to: the first one without stars.
    UserSettings::sharedInstance()->setStarsForLevel(0, 0, 2);
    // Level 0 has two stars from the line above and level 1 is now open without any, so play
    // should pick stage 0, level 1.
    UserSettings::sharedInstance()->setLevelLockedValue(0, 1, false);
    tap(playAt);
    step(1);
    EXPECT_EQ(audio.timesPlayed("fx_skull_button.ogg"), 1);
    Loading* loading = screen<Loading>();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->stage(), 0);
    EXPECT_EQ(loading->level(), 1);

    // Once the screens exist the buttons replace the menu with them.
    struct Target {
        const char* what;
        Vec2 button;
        ScreenId screen;
    };
    for (const Target& t : {Target{"mode selection", playAt, ScreenId::SelectMode},
                            Target{"settings", settingsAt, ScreenId::Settings}}) {
        SCOPED_TRACE(t.what);
        director()->replaceScene(MainMenu::scene());
        step(1);
        // This pointer is still good right after the tap, because the old scene is replaced only
        // in the next frame.
        MainMenu* current = mainMenu();
        engine::Scene* next = nullptr;
        ScreenGraph::replaceForTests(t.screen,
                                     [&next](const ScreenArgs&) { return next = engine::Scene::create(); });
        tap(t.button);
        // Checked before the next step, so the children must go during the tap itself and not as
        // part of the scene change.
        EXPECT_EQ(current->getChildrenCount(), 0u) << "the menu clears itself first";
        step(1);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(director()->getRunningScene(), next);
    }
}

TEST_F(ScreensTest, TheBackKeyOnTheMainMenuEndsTheApplication) {
    launch();
    director()->replaceScene(MainMenu::scene());
    step(1);
    EXPECT_TRUE(director()->getKeypadDispatcher()->dispatchBackClicked());
    // Back only asks for the end; the director carries it out with the next frame.
    step(1);
    EXPECT_TRUE(director()->isEnded());
}

TEST_F(ScreensTest, TheLoadingScreenIsDrawnBeforeTheBoardIsBuilt) {
    launch();
    std::vector<std::pair<int, int>> built;
    std::vector<std::uint64_t> builtAtFrame;
    // The factory captures the local lists by reference and notes the stage and level it was
    // given, so the test sees when the board is built and for what.
    ScreenGraph::replaceForTests(ScreenId::Gameboard, [&](const ScreenArgs& a) {
        built.emplace_back(a.stage, a.level);
        builtAtFrame.push_back(director()->getTotalFrames());
        return engine::Scene::create();
    });
    std::vector<std::string> drawn;  // the label text of each drawn frame
    // Runs for a drawn frame with the scene being drawn, which can be null or empty, hence the
    // guards before the cast.
    director()->setDrawHook([&](engine::Scene* scene) {
        auto* loading =
            scene && scene->getChildrenCount() ? dynamic_cast<Loading*>(scene->getChildren()[0]) : nullptr;
        drawn.push_back(loading ? "loading" : "other");
    });

    // An ordinary level and the pair -1, -1 must both reach the board factory unchanged.
    for (auto level : {std::make_pair(2, 7), std::make_pair(-1, -1)}) {
        SCOPED_TRACE(level.first);
        built.clear();
        builtAtFrame.clear();
        drawn.clear();
        director()->replaceScene(Loading::scene(level.first, level.second));
        step(1, 0.5f);  // a first frame longer than the pause
        EXPECT_TRUE(built.empty());
        // The 0.5 s frame is five times the pause of 0.1 s, yet the loading text has to be drawn
        // once before the board is built. Otherwise the player would look at the old screen during
        // the build.
        ASSERT_EQ(drawn, (std::vector<std::string>{"loading"}));
        step(1);
        ASSERT_EQ(built.size(), 1u);
        EXPECT_EQ(built[0], level);
        step(1);
        EXPECT_EQ(drawn.back(), "other");
    }

    // With ordinary frames it waits its tenth of a second.
    built.clear();
    director()->replaceScene(Loading::scene(0, 0));
    step(1);
    auto* loading = screen<Loading>();
    ASSERT_NE(loading, nullptr);
    auto* label = dynamic_cast<engine::Label*>(loading->getChildren()[0]);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), LocalizedStrings::getLocalizedString("loading"));
    EXPECT_EQ(label->getPosition(), Vec2(480, 360));
    // With the frame already stepped this is one short of 0.1 s, and the two steps below go one
    // past it. If 0.1 s is 6 frames, the checks fall after 5 and 7, leaving room for rounding.
    step(framesFor(0.1f) - 2);
    EXPECT_TRUE(built.empty());
    step(2);
    EXPECT_EQ(built.size(), 1u);
}

TEST_F(ScreensTest, WithoutABoardTheLoadingScreenReturnsToTheMainMenu) {
    launch();
    ScreenGraph::replaceForTests(ScreenId::Gameboard, nullptr);
    testsupport::LogCapture log;
    director()->replaceScene(Loading::scene(0, 3));
    // Covers the 0.1 s pause and the change of scene after it.
    run(0.2f);
    EXPECT_NE(mainMenu(), nullptr);
    EXPECT_TRUE(log.hasWarning({"stage 0, level 3"}));
}

}  // namespace
