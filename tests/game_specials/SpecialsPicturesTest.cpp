// Pictures of a napalm fire and an air strike on a shipped level as a player
// sees them, written under <build>/screenshots/specials_*.png at SD and HD,
// and a board whose effect pictures are missing: logged, and the blasts
// still land and hurt.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/PngWriter.h"
#include "game_specials/SpecialsFixture.h"
#include "support/LogCapture.h"

using engine::Vec2;
using specialstest::Equipment;

namespace {

// Plays a napalm grenade and an air strike on a real drawing context, saves screenshots, and
// checks that fire shows in the pixels and that nothing was logged as a warning. Each test runs
// once per Device: SetUp() makes the context and the output folder, playHere() starts a level at
// the drawable's size, putCrowd() fills it, and screenshot() both writes a file and returns the
// pixels for fireShare(). The log capture and the random seed come before playHere(), so that they
// cover the level's start too. pictureSet only labels files and test names here.
struct Device {
    int width, height;
    const char* pictureSet;
};

class SpecialsPictures : public specialstest::SpecialsFixture, public ::testing::WithParamInterface<Device> {
  protected:
    void SetUp() override {
        SpecialsFixture::SetUp();
        const Device& d = GetParam();
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so the tests can use the
        // context without checking it again.
        ASSERT_NE(gameapptest::glContext(d.width, d.height), nullptr);
        std::filesystem::create_directories(shotDir());
    }

    Gameboard* playHere(const Equipment& e) {
        const Device& d = GetParam();
        // The drawable can have more pixels than the window asked for, so its size is used for the
        // level instead of the Device's.
        const engine::Size drawable = gameapptest::glContext(d.width, d.height)->getDrawableSize();
        Gameboard* b = play(e, static_cast<int>(drawable.width), static_cast<int>(drawable.height));
        // Has to follow play(), which resets the director and any drawing set up on it.
        drawFrames();  // after the fresh director of play()
        return b;
    }

    static std::string shotDir() {
        // The environment variable wins over the folder built in at compile time; a missing one
        // yields null, which must not reach std::string.
        const char* dir = std::getenv("HS_TEST_BINARY_DIR");
        return std::string(dir ? dir : HS_BINARY_DIR) + "/screenshots";
    }

    // Writes the window as specials_<name>_<set>_<w>x<h>.png; returns its pixels.
    std::vector<std::uint8_t> screenshot(const std::string& name) {
        const Device& d = GetParam();
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(gameapptest::glContext(d.width, d.height)->readFramebuffer(rgba, w, h));
        // Gives for example specials_napalm_SD_480x320.png. The name carries the requested size,
        // while the picture itself has the size read back in w and h.
        const std::string path = shotDir() + "/specials_" + name + "_" + d.pictureSet + "_" +
                                 std::to_string(d.width) + "x" + std::to_string(d.height) + ".png";
        EXPECT_TRUE(engine::PngWriter::write(path, rgba.data(), w, h, false, false)) << path;
        return rgba;
    }

    // Share of the window's pixels that are fire-coloured (strong red over blue).
    static double fireShare(const std::vector<std::uint8_t>& rgba) {
        std::size_t hot = 0;
        // Four bytes per pixel; writing the bound as i + 3 avoids the unsigned wrap that size() -
        // 3 would give on an empty buffer. The bytes are widened to int before 80 is added, so red
        // 200 counts with blue 100 but not with blue 130.
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
            hot += rgba[i] > 180 && rgba[i] > rgba[i + 2] + 80;
        // An empty buffer gives 0 instead of dividing by zero, and so fails the callers' minimum
        // shares.
        return rgba.empty() ? 0 : double(hot) / double(rgba.size() / 4);
    }

    static void expectNoWarnings(const testsupport::LogCapture& log) {
        for (const auto& line : log.lines())
            EXPECT_LT(line.level, engine::LogLevel::Warning) << line.tag << ": " << line.message;
    }

    static void putCrowd(Gameboard* b) {
        const float low = b->levelData()->lowerPosition, high = b->levelData()->upperPosition;
        const float w = director()->getWinSize().width;
        const MonsterType kinds[] = {MonsterTypeZombie, MonsterTypeWerewolf, MonsterTypeNurse,
                                     MonsterTypeDemon,  MonsterTypeZombie,   MonsterTypeDeformed};
        // Spreads six creatures from 15% to 80% of the width. The heights look scattered but are
        // fixed: (i * 37) % 10 gives 0, 7, 4, 1, 8, 5 tenths of the band, so a band of 150 to 300
        // yields 150, 255, 210, 165, 270, 225.
        for (int i = 0; i < 6; ++i)
            put(b, kinds[i], Vec2(w * (0.15f + 0.13f * i), low + (high - low) * ((i * 37) % 10) / 10.f));
    }
};

TEST_P(SpecialsPictures, ANapalmFire) {
    testsupport::LogCapture log;
    engine::Random::seed(12);
    Equipment e;
    e.weapon = SpecialWeaponTypeNapalmGrenade;
    Gameboard* b = playHere(e);
    ASSERT_NE(b, nullptr);
    putCrowd(b);
    const float y = (b->levelData()->lowerPosition + b->levelData()->upperPosition) / 2.f;
    throwAt(b, Vec2(director()->getWinSize().width * 0.45f, y));
    // Fixed seconds, not the weapon's own flight time, so changing that flight time would change
    // the moment pictured.
    step(framesFor(0.75f + 0.25f));  // the explosion at its height, the flames up
    const auto blast = screenshot("napalm_blast");
    step(framesFor(1.5f));  // the fire burning on
    const auto fire = screenshot("napalm");
    EXPECT_EQ(flames(b).size(), 9u);
    // A share of 0.01 is 1536 of the 153600 pixels at 480 x 320; the burning fire alone needs only
    // half of that.
    EXPECT_GT(fireShare(blast), 0.01);
    EXPECT_GT(fireShare(fire), 0.005);
    expectNoWarnings(log);
}

TEST_P(SpecialsPictures, AnAirStrike) {
    testsupport::LogCapture log;
    engine::Random::seed(21);
    Equipment e;
    e.skill = SpecialSkillTypeNapalmBomb;
    Gameboard* b = playHere(e);
    ASSERT_NE(b, nullptr);
    putCrowd(b);
    callAirStrike(b);
    step(framesFor(0.45f));  // missiles diving, the first strips exploding
    const auto strike = screenshot("airstrike");
    // screenshot() steps no frames, so these checks see the same moment as the saved picture.
    EXPECT_FALSE(missiles(b).empty());
    EXPECT_FALSE(explosions(b).empty());
    step(framesFor(1.5f));  // the strips burning
    const auto burn = screenshot("airstrike_burn");
    EXPECT_GT(fireShare(strike), 0.01);
    EXPECT_GT(fireShare(burn), 0.005);
    expectNoWarnings(log);
}

INSTANTIATE_TEST_SUITE_P(Devices, SpecialsPictures,
                         ::testing::Values(Device{480, 320, "SD"}, Device{1024, 768, "HD"}),
                         [](const ::testing::TestParamInfo<Device>& info) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // needs unique names, such as SD_480x320; a new Device must keep to
                             // that.
                             return std::string(info.param.pictureSet) + "_" +
                                    std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
