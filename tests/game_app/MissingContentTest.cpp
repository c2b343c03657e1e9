// A resource tree without its picture folder: the player is told in a message
// box what is missing and where the game looked, and the launch fails (the
// host then exits with a non-zero code).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "GameAppFixture.h"
#include "app/GameApplication.h"
#include "engine/platform/MessageBox.h"

using MissingContentTest = gameapptest::GameAppFixture;

TEST_F(MissingContentTest, AMissingPictureFolderIsToldAndTheLaunchFails) {
    std::string dir = (std::filesystem::temp_directory_path() / "hs-no-hd-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    std::filesystem::create_directories(dir + "/SD");
    std::filesystem::create_directories(dir + "/Shaders");
    engine::FileUtils::getInstance()->setResourceRoot(dir);
    std::string shown;
    engine::MessageBox::Kind kind = engine::MessageBox::Kind::Information;
    auto previous = engine::MessageBox::setHook(
        [&](const std::string&, const std::string& message, engine::MessageBox::Kind k) {
            shown = message;
            kind = k;
        });
    engine::GLView::getInstance()->setFrameSize(1024, 768);  // the HD set
    GameApplication app;
    EXPECT_FALSE(app.applicationDidFinishLaunching());
    EXPECT_NE(app.exitCode(), 0);
    EXPECT_NE(shown.find("missing"), std::string::npos) << shown;
    EXPECT_NE(shown.find(dir + "/HD"), std::string::npos) << shown;
    EXPECT_EQ(kind, engine::MessageBox::Kind::Error);
    EXPECT_EQ(director()->getRunningScene(), nullptr) << "no black screen left running";
    engine::MessageBox::setHook(previous);
    std::filesystem::remove_all(dir);
}
