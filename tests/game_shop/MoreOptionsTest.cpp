// The options beyond the settings' switches, the keyboard editor and the
// scores, as a player uses them: volumes by their step buttons and by a drag
// on the bar, heard at once and stored only when let go; every switch stored
// and back after a restart; keys bound through real key events, a key used
// twice or kept by the window refused with a line naming why; every button
// reached by the keyboard focus; and the scores the leaderboard bridge keeps.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "bridges/GameCenterHandler.h"
#include "engine/io/KeyValueStore.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemToggle.h"
#include "engine/nodes/MenuNavigator.h"
#include "engine/platform/ControlInput.h"
#include "game_shop/ShopFixture.h"
#include "input/ControlBindings.h"
#include "menus/KeyBindingsScreen.h"
#include "menus/MainMenu.h"
#include "menus/MoreOptions.h"
#include "menus/Scores.h"
#include "menus/Settings.h"
#include "support/LogCapture.h"
#include "text/LocalizedStrings.h"
#include "widgets/MenuItemSpriteLabel.h"
#include "widgets/VolumeSlider.h"

using engine::ControlEvent;
using engine::ControlInput;
using shoptest::ShopFixture;

namespace {

// Press and release differ in kind and value: 1 while held, 0 when let go.
ControlEvent key(const std::string& name, bool pressed = true) {
    ControlEvent e;
    e.device = ControlEvent::Device::Keyboard;
    e.kind = pressed ? ControlEvent::Kind::Pressed : ControlEvent::Kind::Released;
    e.name = name;
    e.value = pressed ? 1.f : 0.f;
    return e;
}

// A key pressed and let go, as the host delivers it; true when something took the press.
bool press(const std::string& name) {
    // Only the answer to the press is returned. The release is still delivered, so that no key is
    // left held down for the next step of a test.
    const bool used = ControlInput::deliver(key(name));
    ControlInput::deliver(key(name, false));
    return used;
}

// A pad button pressed and let go, or a trigger pulled and let go, as the host delivers them.
bool pressPad(const std::string& name) {
    ControlEvent e;
    e.device = ControlEvent::Device::Gamepad;
    e.name = name;
    e.deviceId = 3;
    // The two triggers arrive as axes: pulled to 0.8 and then back to 0, with the same kind both
    // times. Every other name is sent as a button, as Pressed and then Released. Callers can
    // therefore name any control without knowing which sort it is.
    const bool trigger = name == "lefttrigger" || name == "righttrigger";
    e.kind = trigger ? ControlEvent::Kind::Axis : ControlEvent::Kind::Pressed;
    e.value = trigger ? 0.8f : 1.f;
    const bool used = ControlInput::deliver(e);
    e.kind = trigger ? ControlEvent::Kind::Axis : ControlEvent::Kind::Released;
    e.value = 0.f;
    ControlInput::deliver(e);
    return used;
}

class MoreOptionsTest : public ShopFixture {
  protected:
    void SetUp() override {
        ShopFixture::SetUp();
        launch();
        // Set before the menus are opened, so that their labels are built in English, the language
        // the tests compare them with.
        store()->setLanguage("en");
        // As a player comes: the main menu, the settings, "More Options".
        open(ScreenId::MainMenu);
        tapButton(screen<MainMenu>()->settingsMenu());
        step(1);
        ASSERT_NE(screen<Settings>(), nullptr);
        tapItem(screen<Settings>()->moreOptionsButton());
        step(1);
        ASSERT_NE(more(), nullptr);
    }
    static MoreOptions* more() { return screen<MoreOptions>(); }
    // The keyboard and the gamepad editor share this class, so finding it does not tell which one
    // is open; openPad() checks the screen's id as well.
    static KeyBindingsScreen* keys() { return screen<KeyBindingsScreen>(); }
    void openKeys() {
        tapItem(more()->keyboardButton());
        step(1);
        ASSERT_NE(keys(), nullptr);
    }
    void openPad() {
        tapItem(more()->gamepadButton());
        step(1);
        ASSERT_EQ(runningId(), ScreenId::PadBindings);
        ASSERT_NE(keys(), nullptr);
    }
};

TEST_F(MoreOptionsTest, VolumesStepAndDragAreHeardAtOnceStoredWhenLetGoAndSurviveARestart) {
    VolumeSlider* music = more()->musicSlider();
    VolumeSlider* sounds = more()->soundsSlider();
    EXPECT_EQ(music->value(), 100);
    EXPECT_FLOAT_EQ(audio.musicVolume, 1.f);

    tapItem(more()->stepButton(0));  // music down
    // Two steps of 10 bring 100 down to 80. A step button stores its value at once, unlike a drag
    // on the bar, which waits for the release.
    tapItem(more()->stepButton(0));
    EXPECT_EQ(store()->musicVolume(), 80);
    EXPECT_FLOAT_EQ(audio.musicVolume, 0.8f);
    EXPECT_EQ(music->label()->getString(), "Music: 80");
    tapItem(more()->stepButton(1));  // music up
    EXPECT_EQ(store()->musicVolume(), 90);
    // Three more steps from 90 would add up to 120; the volume has to stop at 100.
    for (int i = 0; i < 3; ++i) tapItem(more()->stepButton(1));
    EXPECT_EQ(store()->musicVolume(), 100) << "never past 100";

    // A drag along the sound bar: heard while moving, stored once let go.
    const engine::Vec2 left = sounds->convertToWorldSpace(engine::Vec2(0, sounds->barSize().height / 2));
    const engine::Vec2 quarter = left + engine::Vec2(sounds->barSize().width / 4, 0);
    engine::TouchDispatcher* touches = director()->getTouchDispatcher();
    audio.clearEffects();
    touches->touchesBegan({{1, left + engine::Vec2(sounds->barSize().width / 2, 0)}});
    // The finger goes down in the middle and slides to a quarter, so the sound must follow the
    // move, not just the first touch. The store must still hold 100 until the finger lifts.
    touches->touchesMoved({{1, quarter}});
    EXPECT_NEAR(audio.effectsVolume, 0.25f, 0.02f);
    EXPECT_EQ(store()->effectsVolume(), 100) << "not stored while the bar moves";
    touches->touchesEnded({{1, quarter}});
    EXPECT_NEAR(store()->effectsVolume(), 25, 1);
    // Played once, on release, so that the player hears the chosen loudness; no sound may repeat
    // while the bar moves.
    EXPECT_EQ(audio.timesPlayed("fx_level_button.ogg"), 1) << "a sound at the new loudness";
    // Keeps the value actually stored, since the release point may round to one off 25; the checks
    // after the restart compare with this one.
    const int effects = store()->effectsVolume();
    // A press far below the bar is not the bar's.
    tap(left + engine::Vec2(10, -200));
    EXPECT_EQ(store()->effectsVolume(), effects);

    // The switch still mutes: the volume stays as it was.
    store()->setPlaySounds(false);
    // A handle of 0 means that nothing was played. The switch silences effects by itself and does
    // not touch the stored volume.
    EXPECT_EQ(AudioEngine::sharedInstance()->playFXSound("fx_level_button.ogg"), 0u);
    store()->setPlaySounds(true);

    restart();
    EXPECT_EQ(store()->musicVolume(), 100);
    EXPECT_EQ(store()->effectsVolume(), effects);
    // Checked before any options screen is opened, so the loudness must come from the start of the
    // program and not from building the sliders.
    EXPECT_NEAR(audio.effectsVolume, effects / 100.f, 1e-4) << "applied at the start";
    open(ScreenId::MoreOptions);
    EXPECT_EQ(more()->soundsSlider()->value(), effects);
}

TEST_F(MoreOptionsTest, AStoredVolumeOutsideTheRangeIsClampedWithALogLine) {
    // Written past the settings object, straight into the key store, because it is the reading
    // side that has to cope with such values: 250 becomes 100 and -3 becomes 0.
    engine::KeyValueStore::getInstance()->setIntegerForKey("MUSIC_VOLUME", 250);
    engine::KeyValueStore::getInstance()->setIntegerForKey("EFFECTS_VOLUME", -3);
    testsupport::LogCapture log;
    // Drops the settings already loaded so that the bad values are read afresh. The log capture is
    // opened first, otherwise the warnings could pass before anyone listens.
    UserSettings::resetForTests();
    EXPECT_EQ(store()->musicVolume(), 100);
    EXPECT_EQ(store()->effectsVolume(), 0);
    EXPECT_TRUE(log.hasWarning({"MUSIC_VOLUME"}));
    EXPECT_TRUE(log.hasWarning({"EFFECTS_VOLUME"}));
}

TEST_F(MoreOptionsTest, EverySwitchIsStoredAndOpensOnTheStoredStateAfterARestart) {
    struct Case {
        const char* what;
        // Each case holds a way to find its toggle instead of the toggle itself, because the
        // restart builds a new screen and pointers from the first one would no longer be valid.
        std::function<engine::MenuItemToggle*(MoreOptions*)> toggle;
        std::function<bool()> stored;
        bool before;
    };
    const Case cases[] = {
        {"window", &MoreOptions::windowToggle, [] { return store()->fullscreen(); }, false},
        {"aim assist", &MoreOptions::aimAssistToggle, [] { return store()->aimAssist(); }, true},
        {"rumble", &MoreOptions::rumbleToggle, [] { return store()->rumble(); }, true},
        {"reduced effects", &MoreOptions::reducedEffectsToggle, [] { return store()->reducedEffects(); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.stored(), c.before);
        // Index 0 is the on state, so the index runs opposite to the stored value: a switch that
        // is on expects 0 and one that is off expects 1.
        EXPECT_EQ(c.toggle(more())->getSelectedIndex(), c.before ? 0u : 1u) << "index 0 is on";
        tapItem(c.toggle(more()));
        EXPECT_EQ(c.stored(), !c.before);
    }
    // After the restart both the stored value and the toggle's index must be the reverse of the
    // starting state, so a switch that falls back to its default on loading is caught here.
    restart();
    open(ScreenId::MoreOptions);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.stored(), !c.before);
        EXPECT_EQ(c.toggle(more())->getSelectedIndex(), c.before ? 1u : 0u);
    }
}

TEST_F(MoreOptionsTest, TheKeyboardFocusReachesEveryButtonOfTheNewScreens) {
    // Every item reachable from the first focus by the arrow keys: a search
    // over the moves, each path replayed from a fresh focus.
    auto reachAll = [](const std::vector<engine::Menu*>& menus) {
        using D = engine::MenuNavigator::Direction;
        engine::MenuNavigator* nav = engine::MenuNavigator::getInstance();
        // Replays a path from a cleared focus, so that where a path ends depends only on its moves
        // and not on what was focused before.
        auto follow = [nav](const std::vector<D>& path) {
            nav->clearFocus();
            nav->move(D::Down);  // the first command only focuses
            for (D d : path) nav->move(d);
            return nav->getFocusedItem();
        };
        std::map<engine::MenuItem*, std::vector<D>> paths{{follow({}), {}}};
        std::vector<std::vector<D>> queue{{}};
        while (!queue.empty()) {
            // Paths are taken from the back, so the search goes deep first. The order does not
            // matter here, as only whether an item can be reached is asked.
            const std::vector<D> path = queue.back();
            queue.pop_back();
            for (D d : {D::Up, D::Down, D::Left, D::Right}) {
                std::vector<D> longer = path;
                longer.push_back(d);
                // The insertion succeeds only the first time an item is reached, so each item is
                // expanded once and the search ends even though the focus can move in circles. A
                // move that ends with no focus is ignored.
                if (engine::MenuItem* at = follow(longer); at && paths.emplace(at, longer).second)
                    queue.push_back(longer);
            }
        }
        std::size_t missing = 0;
        for (engine::Menu* m : menus)
            for (engine::Node* n : m->getChildren())
                if (auto* i = dynamic_cast<engine::MenuItem*>(n); i && !paths.count(i)) {
                    ++missing;
                    ADD_FAILURE() << "not reached: the item at " << i->getPosition().x << ", "
                                  << i->getPosition().y;
                }
        return missing;
    };
    EXPECT_EQ(reachAll({more()->backMenu(), more()->optionsMenu()}), 0u) << "more options";
    openKeys();
    EXPECT_EQ(reachAll({keys()->backMenu(), keys()->bindingsMenu()}), 0u) << "key bindings";
    // The key editor is on top at this point, and openPad() needs the options screen to tap its
    // gamepad button.
    open(ScreenId::MoreOptions);
    openPad();
    EXPECT_EQ(reachAll({keys()->backMenu(), keys()->bindingsMenu()}), 0u) << "gamepad bindings";
}

TEST_F(MoreOptionsTest, KeysAreBoundByKeyEventsAndAKeyUsedTwiceOrKeptIsRefusedWithALine) {
    openKeys();
    KeyBindingsScreen* screen = keys();
    // Fire's second key becomes G.
    tapItem(screen->slotButton(ControlAction::Fire, 1));
    EXPECT_TRUE(screen->isCapturing());
    EXPECT_EQ(screen->slotButton(ControlAction::Fire, 1)->getLabel()->getString(), "...");
    EXPECT_TRUE(press("G"));
    EXPECT_FALSE(screen->isCapturing());
    EXPECT_EQ(screen->slotButton(ControlAction::Fire, 1)->getLabel()->getString(), "G");
    // Loads the bindings anew, so this holds only if the new key was saved as soon as it was
    // pressed, without leaving the screen.
    EXPECT_EQ(ControlBindings::load().actionFor(InputDevice::Key, "G"), ControlAction::Fire);

    struct Refusal {
        const char* key;
        std::string line;
    };
    const Refusal refusals[] = {
        {"Space", "Space is already used for \"Fire\""},     // fire's first key
        {"W", "W is already used for \"Aim up\""},           // another action's second slot
        {"F11", "F11 belongs to the window and the menus"},  // the window's
        {"Return", "Return belongs to the window and the menus"},
    };
    // One capture has to last through all four refusals, since a refused key explains itself and
    // keeps waiting. The slot is empty before and must still be empty afterwards.
    tapItem(screen->slotButton(ControlAction::Pause, 1));
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.key);
        press(r.key);
        EXPECT_EQ(screen->messageLabel()->getString(), r.line);
        EXPECT_TRUE(screen->isCapturing()) << "still waiting for a usable key";
    }
    EXPECT_EQ(ControlBindings::load().name(ControlAction::Pause, InputDevice::Key, 1), "");
    // Escape gives up without binding and without leaving the screen.
    press("Escape");
    // During a capture Escape is taken by the capture and does not act as the way back, so the
    // screen's id must be unchanged.
    EXPECT_FALSE(screen->isCapturing());
    EXPECT_EQ(runningId(), ScreenId::KeyBindings);
    // Backspace empties a slot.
    tapItem(screen->slotButton(ControlAction::SpecialSkill, 1));
    // Also ends the wait, but stores an empty name for the slot. The restart below checks that the
    // emptied slot does not fall back to its default key.
    press("Backspace");
    EXPECT_EQ(ControlBindings::load().name(ControlAction::SpecialSkill, InputDevice::Key, 1), "");
    EXPECT_EQ(screen->slotButton(ControlAction::SpecialSkill, 1)->getLabel()->getString(), "-");
    restart();
    EXPECT_EQ(ControlBindings::load().name(ControlAction::Fire, InputDevice::Key, 1), "G");
    EXPECT_EQ(ControlBindings::load().name(ControlAction::SpecialSkill, InputDevice::Key, 1), "");
    open(ScreenId::KeyBindings);
    EXPECT_EQ(keys()->slotButton(ControlAction::Fire, 1)->getLabel()->getString(), "G");
    tapItem(keys()->defaultsButton());
    // Compares the whole set of bindings. This screen has changed only keys so far, so after the
    // reset nothing may differ from the defaults.
    EXPECT_EQ(ControlBindings::load(), ControlBindings::defaults());
    EXPECT_EQ(keys()->slotButton(ControlAction::Fire, 1)->getLabel()->getString(), "J");
    EXPECT_TRUE(backKey());
    step(1);
    EXPECT_EQ(runningId(), ScreenId::MoreOptions);
}

TEST_F(MoreOptionsTest, PadButtonsAreBoundByPadEventsAndAButtonUsedTwiceOrKeptIsRefusedWithALine) {
    // Keys of the player's own, which the pad's screen leaves alone.
    ControlBindings own = ControlBindings::defaults();
    ASSERT_EQ(own.bind(ControlAction::Fire, InputDevice::Key, 1, "G"), ControlBindings::BindResult::Bound);
    // Saved before the pad's screen opens, so that the last part of the test can tell whether that
    // screen's changes or its reset button overwrite the player's keys.
    own.save();
    openPad();
    KeyBindingsScreen* screen = keys();
    // The pad's screen has no row for aiming, yet the d-pad still counts as used for it: below,
    // dpup is refused on account of "Aim up".
    EXPECT_EQ(screen->nameLabel(ControlAction::AimUp), nullptr) << "the stick and the d-pad aim";
    ASSERT_NE(screen->slotButton(ControlAction::Pause, 1), nullptr);
    EXPECT_EQ(screen->slotButton(ControlAction::Fire, 0)->getLabel()->getString(), "RT");
    EXPECT_EQ(screen->slotButton(ControlAction::Pause, 0)->getLabel()->getString(), "Start");

    // Fire's second button becomes LB.
    tapItem(screen->slotButton(ControlAction::Fire, 1));
    ASSERT_TRUE(screen->isCapturing());
    EXPECT_EQ(screen->messageLabel()->getString(),
              "Press a gamepad button for \"Fire\"\nB cancels, Backspace clears");
    EXPECT_TRUE(pressPad("leftshoulder"));
    EXPECT_FALSE(screen->isCapturing());
    // The slot shows a short caption, LB, while the stored name stays leftshoulder, the one the
    // pad's events carry. Lookups have to use the stored name.
    EXPECT_EQ(screen->slotButton(ControlAction::Fire, 1)->getLabel()->getString(), "LB");
    EXPECT_EQ(ControlBindings::load().actionFor(InputDevice::Pad, "leftshoulder"), ControlAction::Fire);

    struct Refusal {
        const char* control;
        std::string line;
    };
    const Refusal refusals[] = {
        {"y", "Y is already used for \"Special skill\""},
        {"lefttrigger", "LT is already used for \"Special weapon\""},  // a trigger, pulled
        {"dpup", "D-pad up is already used for \"Aim up\""},
        {"guide", "Guide belongs to the window and the menus"},
    };
    tapItem(screen->slotButton(ControlAction::Pause, 1));
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.control);
        // A refused button still counts as taken, so it cannot also act on the menu behind the
        // capture.
        EXPECT_TRUE(pressPad(r.control));
        EXPECT_EQ(screen->messageLabel()->getString(), r.line);
        EXPECT_TRUE(screen->isCapturing()) << "still waiting for a usable button";
    }
    // The stick moves nothing while waiting; B gives up and stays on the screen.
    ControlEvent stick;
    stick.device = ControlEvent::Device::Gamepad;
    stick.kind = ControlEvent::Kind::Axis;
    stick.name = "leftx";
    stick.value = 1.f;
    // The push is swallowed without binding the stick and without ending the wait, so a stick that
    // is nudged or drifts cannot spoil a capture.
    EXPECT_TRUE(ControlInput::deliver(stick));
    EXPECT_TRUE(screen->isCapturing());
    // B plays the part on the pad that Escape plays on the keyboard: it ends the wait, leaves the
    // slot as it was and does not leave the screen.
    EXPECT_TRUE(pressPad("b"));
    EXPECT_FALSE(screen->isCapturing());
    EXPECT_EQ(runningId(), ScreenId::PadBindings);
    EXPECT_EQ(ControlBindings::load().name(ControlAction::Pause, InputDevice::Pad, 1), "");
    // Backspace on the keyboard empties a pad slot.
    tapItem(screen->slotButton(ControlAction::SpecialSkill, 1));
    // The capture for a pad slot listens to the keyboard as well, at least for clearing.
    EXPECT_TRUE(press("Backspace"));
    EXPECT_EQ(screen->slotButton(ControlAction::SpecialSkill, 1)->getLabel()->getString(), "-");

    restart();
    EXPECT_EQ(ControlBindings::load().name(ControlAction::Fire, InputDevice::Pad, 1), "leftshoulder");
    EXPECT_EQ(ControlBindings::load().name(ControlAction::SpecialSkill, InputDevice::Pad, 1), "");
    open(ScreenId::PadBindings);
    EXPECT_EQ(keys()->slotButton(ControlAction::Fire, 1)->getLabel()->getString(), "LB");
    tapItem(keys()->defaultsButton());
    const ControlBindings after = ControlBindings::load();
    // The defaults button brings back the pad's own defaults, a and rightshoulder, and must leave
    // the other device alone: the G saved at the start is still Fire's second key.
    EXPECT_EQ(after.name(ControlAction::Fire, InputDevice::Pad, 1), "a");
    EXPECT_EQ(after.name(ControlAction::SpecialSkill, InputDevice::Pad, 1), "rightshoulder");
    EXPECT_EQ(after.name(ControlAction::Fire, InputDevice::Key, 1), "G") << "the keys are not the pad's";
    EXPECT_TRUE(backKey());
    step(1);
    EXPECT_EQ(runningId(), ScreenId::MoreOptions);
}

TEST_F(MoreOptionsTest, LeavingWhileWaitingForAKeyGivesTheKeysBack) {
    bool seen = false;
    // Puts a hook of the test's own in place before the capture begins. It marks the event as seen
    // and reports it as taken. The previous hook is kept for the end of the test.
    ControlInput::Hook previous = ControlInput::setHook([&seen](const ControlEvent&) { return seen = true; });
    openKeys();
    tapItem(keys()->slotButton(ControlAction::Fire, 0));
    ASSERT_TRUE(keys()->isCapturing());
    // Leaves in the middle of the wait. If the screen did not hand the input back when it goes,
    // the next key would still be sent to the capture and the flag would stay false.
    open(ScreenId::MainMenu);
    press("G");
    EXPECT_TRUE(seen) << "the hook before the capture is back";
    // The test's hook refers to a local variable, so it must be removed before the function
    // returns.
    ControlInput::setHook(previous);
}

class ScoresTest : public ShopFixture {
  protected:
    void SetUp() override {
        ShopFixture::SetUp();
        launch();
        store()->setLanguage("en");
    }
};

TEST_F(ScoresTest, TheBridgeKeepsTheBestAndTheLatestReportsAndTheScreenShowsThem) {
    const char* killed = GameCenterHandler::kMonstersKilled;
    // Four reports give three entries: the repeated 40 adds nothing, while the fall from 90 to 70
    // is recorded in the history without lowering the best.
    GameCenterHandler::reportScoreAt(40, killed, 1000);
    GameCenterHandler::reportScoreAt(40, killed, 1001);  // the same total: nothing new
    GameCenterHandler::reportScoreAt(90, killed, 1002);
    GameCenterHandler::reportScoreAt(70, killed, 1003);  // totals may fall after an erase
    GameCenterHandler::Board board = GameCenterHandler::localBoard(killed);
    EXPECT_EQ(board.best, 90);
    ASSERT_EQ(board.history.size(), 3u);
    EXPECT_EQ(board.history.back().score, 70);
    EXPECT_EQ(board.history.back().time, 1003);
    // Scores 100 to 119 follow the three older entries. With 110 in front and 119 at the end, ten
    // entries remain, so the earlier reports and the first ten of these have been dropped.
    for (int i = 0; i < 20; ++i) GameCenterHandler::reportScoreAt(100 + i, killed, 2000 + i);
    board = GameCenterHandler::localBoard(killed);
    EXPECT_EQ(board.history.size(), static_cast<std::size_t>(GameCenterHandler::kHistoryLength));
    EXPECT_EQ(board.history.front().score, 110) << "the oldest go first";
    EXPECT_EQ(board.best, 119);
    // Each board is kept under its own name, so reports on kills must not show up under stars.
    EXPECT_EQ(GameCenterHandler::localBoard(GameCenterHandler::kStarsObtained).best, 0);

    // From the main menu, through its button.
    open(ScreenId::MainMenu);
    tapButton(screen<MainMenu>()->scoresMenu());
    step(1);
    ASSERT_EQ(runningId(), ScreenId::Scores);
    // Label 0 belongs to the kills and label 1 to the stars, which has had no report and shows 0.
    EXPECT_EQ(screen<Scores>()->bestLabel(0)->getString(), "Best: 119");
    EXPECT_EQ(screen<Scores>()->bestLabel(1)->getString(), "Best: 0");
    EXPECT_TRUE(backKey());
    step(1);
    EXPECT_EQ(runningId(), ScreenId::MainMenu);

    restart();
    EXPECT_EQ(GameCenterHandler::localBoard(killed).best, 119) << "kept on this machine";
}

TEST_F(ScoresTest, ADamagedHistoryEntryIsSkippedWithALogLineAndDroppedByTheNextReport) {
    const char* stars = GameCenterHandler::kStarsObtained;
    // Entries are score@time joined by bars. The second has no separator at all and the fourth has
    // a time that is not a number, so 12@100 and 45@300 are the two that can be read. No best is
    // stored beside them.
    engine::KeyValueStore::getInstance()->setStringForKey(std::string("LEADERBOARD_HISTORY_") + stars,
                                                          "12@100|garbage|30@x|45@300");
    testsupport::LogCapture log;
    GameCenterHandler::Board board = GameCenterHandler::localBoard(stars);
    ASSERT_EQ(board.history.size(), 2u);
    EXPECT_EQ(board.best, 45) << "the best follows the history when none is stored";
    EXPECT_TRUE(log.hasWarning({"garbage"}));
    // The report writes the list again from the entries that could be read plus the new one, which
    // is how the damaged text leaves the store.
    GameCenterHandler::reportScoreAt(50, stars, 400);
    EXPECT_EQ(engine::KeyValueStore::getInstance()->getStringForKey(
                  std::string("LEADERBOARD_HISTORY_") + stars, ""),
              "12@100|45@300|50@400");
}

}  // namespace
