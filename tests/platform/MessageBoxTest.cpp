// The message box: captured through the hook, logged, and never blocking a
// headless run.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/MessageBox.h"
#include "support/LogCapture.h"

namespace {

using engine::MessageBox;

// Covers two ways a message can be shown without a system box: handed to an installed hook, or
// only logged under SDL's offscreen video driver. Both tests capture the log around the calls,
// since a line is expected there either way.
TEST(MessageBox, HookReceivesTheMessageInsteadOfTheSystemBox) {
    struct Shown {
        std::string title, message;
        MessageBox::Kind kind;
    };
    std::vector<Shown> shown;
    // The hook writes to a local vector by reference, so the previous one has to go back before
    // this test returns.
    MessageBox::Hook previous =
        MessageBox::setHook([&](const std::string& t, const std::string& m, MessageBox::Kind k) {
            shown.push_back({t, m, k});
        });
    testsupport::LogCapture log;
    // show takes the message first and the title second, while the hook receives the title first.
    MessageBox::show("Progress could not be saved.", "Hollowstrike", MessageBox::Kind::Error);
    MessageBox::show("Hello", "Info");
    MessageBox::setHook(std::move(previous));

    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, "Hollowstrike");
    EXPECT_EQ(shown[0].message, "Progress could not be saved.");
    EXPECT_EQ(shown[0].kind, MessageBox::Kind::Error);
    EXPECT_EQ(shown[1].kind, MessageBox::Kind::Information);
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].tag, "MessageBox");
    EXPECT_NE(log.lines()[0].message.find("Progress could not be saved."), std::string::npos);
}

TEST(MessageBox, HeadlessShowOnlyLogsAndReturns) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // Stops the test under any other driver, where the call below could open a real box and wait
    // for a click.
    ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "offscreen");
    testsupport::LogCapture log;
    MessageBox::show("A box nobody can dismiss would hang the run", "Headless");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    EXPECT_EQ(log.warningCount(), 0u);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].message.find("Headless"), std::string::npos);
}

}  // namespace
