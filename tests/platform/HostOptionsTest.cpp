// The desktop host's command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/HostOptions.h"

namespace {

using engine::HostOptions;

// Feeds argument lists straight to the option parser and reads the resulting fields, with a fresh
// HostOptions for each parse so that no value carries over. The cases run from a full command
// line, through the defaults and the options that change more than their own field, to a table of
// refused input.
TEST(HostOptions, ReadsEveryOption) {
    HostOptions o;
    std::string error;
    ASSERT_TRUE(o.parse({"--size", "1024x768", "--fullscreen", "--resources", "/data/res", "--headless",
                         "--screenshot", "shot.png", "--frames", "5"},
                        &error))
        << error;
    EXPECT_EQ(o.width, 1024);
    EXPECT_EQ(o.height, 768);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.resourceRoot, "/data/res");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.screenshotPath, "shot.png");
    EXPECT_EQ(o.frames, 5);
    EXPECT_TRUE(o.usesFixedStep());
    EXPECT_TRUE(o.sizeGiven);
}

TEST(HostOptions, DefaultsAndWhatImpliesTheFixedStep) {
    HostOptions plain;
    ASSERT_TRUE(plain.parse(std::vector<std::string>{}, nullptr));
    EXPECT_EQ(plain.width, 960);
    EXPECT_EQ(plain.height, 640);
    EXPECT_EQ(plain.frames, 0);
    EXPECT_FALSE(plain.usesFixedStep()) << "a normal window runs on the real clock";
    // Width and height read 960 and 640 here without being asked for, so only this flag tells a
    // default size from a chosen one.
    EXPECT_FALSE(plain.sizeGiven) << "a game may put back the size it saved";
    EXPECT_EQ(plain.x, HostOptions::kCentred);

    HostOptions shot;
    ASSERT_TRUE(shot.parse({"--screenshot", "a.png", "--size", "480X320"}, nullptr));
    // No --frames was given: asking for a screenshot lifts the count from its default 0 to 60.
    EXPECT_EQ(shot.frames, 60);
    EXPECT_EQ(shot.width, 480);
    EXPECT_TRUE(shot.usesFixedStep());

    HostOptions fixed;
    ASSERT_TRUE(fixed.parse({"--fixed-step"}, nullptr));
    EXPECT_TRUE(fixed.usesFixedStep());
}

TEST(HostOptions, RejectsBadValuesWithAMessage) {
    // Each row must fail on its own. Zero is refused as a typed frame count although it is the
    // default.
    const std::vector<std::vector<std::string>> bad = {
        {"--size"},
        {"--size", "800"},
        {"--size", "0x480"},
        {"--size", "-800x480"},
        {"--size", "800x480px"},
        {"--size", "99999x480"},
        {"--frames", "0"},
        {"--frames", "ten"},
        {"--frames"},
        {"--screenshot"},
        {"--resources", ""},
        {"--windowed"},
    };
    for (const auto& args : bad) {
        std::string text;
        for (const auto& a : args) text += a + " ";
        SCOPED_TRACE(text);
        HostOptions o;
        std::string error;
        EXPECT_FALSE(o.parse(args, &error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
