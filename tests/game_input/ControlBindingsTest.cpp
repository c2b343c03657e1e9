// The desktop's bindings: what the store text keeps, what a damaged entry
// falls back to, and the refusals of a key used twice or reserved.
#include <gtest/gtest.h>

#include <string>

#include "game_settings/GameServicesFixture.h"
#include "input/ControlBindings.h"
#include "settings/UserSettings.h"
#include "support/LogCapture.h"

namespace {

using Result = ControlBindings::BindResult;

class ControlBindingsTest : public gametest::GameServicesFixture {};

TEST_F(ControlBindingsTest, RebindingsSurviveARestartThroughTheStore) {
    ControlBindings b = ControlBindings::defaults();
    ASSERT_EQ(b.bind(ControlAction::Fire, InputDevice::Key, 0, "Left Ctrl"), Result::Bound);
    ASSERT_EQ(b.bind(ControlAction::Pause, InputDevice::Key, 1, ";"),
              Result::Bound);  // a separator of the text
    ASSERT_EQ(b.bind(ControlAction::SpecialSkill, InputDevice::Pad, 1, ""), Result::Bound);
    b.save();

    UserSettings::resetForTests();
    const ControlBindings again = ControlBindings::load();
    EXPECT_EQ(again, b);
    EXPECT_EQ(again.actionFor(InputDevice::Key, "Left Ctrl"), ControlAction::Fire);
    EXPECT_EQ(again.actionFor(InputDevice::Key, ";"), ControlAction::Pause);
    EXPECT_FALSE(again.actionFor(InputDevice::Key, "Space").has_value());
    EXPECT_FALSE(again.actionFor(InputDevice::Pad, "rightshoulder").has_value());
    EXPECT_EQ(again.actionFor(InputDevice::Pad, "righttrigger"), ControlAction::Fire);
}

TEST_F(ControlBindingsTest, AKeyUsedTwiceOrReservedIsRefusedAndNothingChanges) {
    ControlBindings b = ControlBindings::defaults();
    ControlAction holder = ControlAction::Pause;
    EXPECT_EQ(b.bind(ControlAction::Fire, InputDevice::Key, 1, "W", &holder), Result::InUse);
    EXPECT_EQ(holder, ControlAction::AimUp);
    EXPECT_EQ(b.bind(ControlAction::Pause, InputDevice::Key, 0, "Escape"), Result::Reserved);
    EXPECT_EQ(b.bind(ControlAction::Pause, InputDevice::Key, 0, "F11"), Result::Reserved);
    EXPECT_EQ(b.bind(ControlAction::Pause, InputDevice::Key, 0, "  "), Result::Invalid);
    EXPECT_EQ(b.bind(ControlAction::Pause, InputDevice::Key, 2, "M"), Result::Invalid);
    EXPECT_EQ(b, ControlBindings::defaults());
    // The same key on a pad name is another device: no clash.
    EXPECT_EQ(b.bind(ControlAction::Pause, InputDevice::Pad, 1, "a", &holder), Result::InUse);
    EXPECT_EQ(b.bind(ControlAction::Pause, InputDevice::Key, 1, "a"), Result::Bound);
    // The pad's back buttons and its system button are the menus' and the system's.
    for (const char* kept : {"b", "back", "guide"})
        EXPECT_EQ(b.bind(ControlAction::Fire, InputDevice::Pad, 1, kept), Result::Reserved) << kept;
    EXPECT_EQ(b.bind(ControlAction::Fire, InputDevice::Pad, 1, "leftshoulder"), Result::Bound);
    EXPECT_EQ(b.bind(ControlAction::Pause, InputDevice::Pad, 0, "leftshoulder", &holder), Result::InUse);
    EXPECT_EQ(holder, ControlAction::Fire);
}

TEST_F(ControlBindingsTest, ADamagedEntryFallsBackToItsDefaultsWithALogLine) {
    struct Case {
        const char* text;
        const char* logged;  // a piece of the warning, or null for none
        ControlAction action;
        const char* key;  // the key (or pad control) the action then has in its first slot
        InputDevice device = InputDevice::Key;
    };
    const Case cases[] = {
        {"fire=key:X", nullptr, ControlAction::Fire, "X"},
        {"fire=mouse:X", "damaged", ControlAction::Fire, "Space"},
        {"fire=key:", "damaged", ControlAction::Fire, "Space"},
        {"fire=key:%4", "damaged", ControlAction::Fire, "Space"},
        {"fire=key:A|key:B|key:C", "damaged", ControlAction::Fire, "Space"},
        {"fire=key:Escape", "damaged", ControlAction::Fire, "Space"},
        {"jump=key:X;fire=key:Y", "names no action", ControlAction::Fire, "Y"},
        // Two actions holding one key: nothing of the text is kept.
        {"fire=key:X;pause=key:X", "two actions", ControlAction::Fire, "Space"},
        {"\x01garbage", "names no action", ControlAction::Pause, "P"},
        {"specialskill=pad:leftshoulder", nullptr, ControlAction::SpecialSkill, "leftshoulder",
         InputDevice::Pad},
        {"pause=pad:guide", "damaged", ControlAction::Pause, "start", InputDevice::Pad},
        {"fire=pad:b|key:Space", "damaged", ControlAction::Fire, "righttrigger", InputDevice::Pad},
        {"fire=pad:x", "two actions", ControlAction::Fire, "righttrigger", InputDevice::Pad},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        UserSettings::sharedInstance()->setControlBindings(c.text);
        UserSettings::resetForTests();
        testsupport::LogCapture log;
        const ControlBindings b = ControlBindings::load();
        EXPECT_EQ(b.name(c.action, c.device, 0), c.key);
        if (c.logged)
            EXPECT_TRUE(log.hasWarning({"ControlBindings", c.logged}));
        else
            EXPECT_FALSE(log.hasWarning({"ControlBindings"}));
    }
}

}  // namespace
