// Soak: every shipped level and twenty endless levels from fixed seeds play
// 90 s of virtual time at SD and HD, with random equipment and random touches
// on the pad and the three buttons, drawing now and then. Nothing may crash,
// and nothing may be reported missing or broken along the way.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/audio/AudioPlayer.h"
#include "engine/base/Random.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"
#include "game_board/BoardFixture.h"
#include "support/LogCapture.h"
#include "weapons/EquipmentTypes.h"

using engine::Vec2;

namespace {

constexpr float kPlaySeconds = 90.f;
constexpr int kDrawEvery = 90;  // frames: a picture every 1.5 s of play

struct SoakCase {
    const char* name;
    int width, height;
    int stage;  // -1: endless
};

class BoardSoak : public boardtest::BoardFixture, public ::testing::WithParamInterface<SoakCase> {
  protected:
    void SetUp() override {
        BoardFixture::SetUp();
        const SoakCase& c = GetParam();
        engine::GLContext* context = gameapptest::glContext(c.width, c.height);
        ASSERT_NE(context, nullptr);
        AudioEngine::sharedInstance()->setOutput(nullptr);  // the real player: missing sounds are reported
    }
    void TearDown() override {
        AudioEngine::sharedInstance()->stopBackgroundMusic();
        engine::AudioPlayer::getInstance()->end();
        BoardFixture::TearDown();
    }

    // Our own generator for the input, so the game's draws stay its own.
    std::uint32_t next() {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(state_ >> 33);
    }

    // Random touches: steer with the pad, press and release the buttons.
    void randomInput(HeadUpDisplay* hud) {
        const std::uint32_t r = next() % 100;
        if (r < 20) {
            const engine::Rect pad = hud->getControlPad()->getBoundingBox();
            const Vec2 p(pad.origin.x + static_cast<float>(next() % 1000) / 1000.f * pad.size.width,
                         pad.origin.y + static_cast<float>(next() % 1000) / 1000.f * pad.size.height);
            touch(1, p, padDown_ ? 1 : 0);
            padDown_ = true;
        } else if (r < 24 && padDown_) {
            touch(1, Vec2(0, 0), 2);
            padDown_ = false;
        } else if (r < 34) {
            const int which = static_cast<int>(next() % 3);
            engine::Sprite* button = which == 0   ? hud->getShootButton()
                                     : which == 1 ? hud->getSpecialWeaponButton()
                                                  : hud->getSpecialSkillButton();
            const Vec2 at = centreOf(button);
            touch(2 + which, at, 0);
            if (next() % 3) touch(2 + which, at, 2);  // sometimes held until a later release
        } else if (r < 40) {
            for (int id = 2; id <= 4; ++id) touch(id, Vec2(0, 0), 2);
        }
    }

    void equipAtRandom() {
        UserSettings* s = UserSettings::sharedInstance();
        s->setDefaultWeapon(1 + static_cast<int>(next() % 6));
        s->setDefaultWeaponUpgrade(static_cast<int>(next() % 4));
        s->setDefaultSpecialWeapon(static_cast<int>(next() % 6));
        s->setDefaultSpecialWeaponUpgrade(static_cast<int>(next() % 4));
        s->setDefaultSpecialSkill(static_cast<int>(next() % 4));
        s->setDefaultSpecialSkillUpgrade(static_cast<int>(next() % 4));
    }

    // Plays one level for the soak's time (or until it ends); returns the
    // problems reported on the way.
    void play(int stage, int level, const std::string& what) {
        SCOPED_TRACE(what);
        engine::Director::resetForTests();
        equipAtRandom();
        const SoakCase& c = GetParam();
        testsupport::LogCapture log;
        Gameboard* b = startLevel(stage, level, c.width, c.height);
        ASSERT_NE(b, nullptr) << "the level did not start";
        skipSentences(b);
        padDown_ = false;
        // A level that ends early is played again (through its retry
        // button) until the soak's time is spent.
        const int frames = framesFor(kPlaySeconds);
        for (int f = 0; f < frames; ++f) {
            if (b->getState() == StatePlaying && !b->getPauseMenu() && f % 4 == 0) randomInput(b->getHud());
            director()->stepFrame(gameapptest::kFrame);
            if (f % kDrawEvery == 0)
                engine::Renderer::getInstance()->drawScene(director()->getRunningScene());
            if (b->getState() == StatePlaying) ++played_;
            if (b->getState() == StateFinished) {
                for (int id = 1; id <= 4; ++id) touch(id, Vec2(0, 0), 2);
                padDown_ = false;
                ++endings_;
                b->retryPlay(nullptr);
                step(framesFor(0.2f));
                b = board();
                ASSERT_NE(b, nullptr) << "the retried level did not start";
                skipSentences(b);
            }
        }
        for (int id = 1; id <= 4; ++id) touch(id, Vec2(0, 0), 2);
        step(framesFor(1.f));
        for (const testsupport::LogCapture::Line& line : log.lines())
            EXPECT_LT(line.level, engine::LogLevel::Warning) << line.tag << ": " << line.message;
    }

    std::uint64_t state_ = 0x5eed;
    long played_ = 0;  // frames in play, over all levels
    int endings_ = 0;
    bool padDown_ = false;
};

TEST_P(BoardSoak, PlaysWithRandomInputAndReportsNothingMissing) {
    const SoakCase& c = GetParam();
    if (c.stage >= 0) {
        for (int level = 0; level < 20; ++level)
            play(c.stage, level, "level " + std::to_string(c.stage + 1) + "-" + std::to_string(level + 1));
        std::printf("%s: %ld frames in play, %d endings\n", c.name, played_, endings_);
        return;
    }
    for (int seed = 1; seed <= 20; ++seed) {
        engine::Random::seed(static_cast<std::uint64_t>(seed));
        UserSettings::sharedInstance()->setCurrentEndlessMode(seed);
        UserSettings::sharedInstance()->setEndlessModeStage(-1);
        UserSettings::sharedInstance()->setEndlessModeLevel(-1);
        play(-1, -1, "endless level " + std::to_string(seed));
    }
    std::printf("%s: %ld frames in play, %d endings\n", c.name, played_, endings_);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, BoardSoak,
    ::testing::Values(SoakCase{"SD_stage1", 480, 320, 0}, SoakCase{"SD_stage2", 480, 320, 1},
                      SoakCase{"SD_stage3", 480, 320, 2}, SoakCase{"SD_stage4", 480, 320, 3},
                      SoakCase{"HD_stage1", 1024, 768, 0}, SoakCase{"HD_stage2", 1024, 768, 1},
                      SoakCase{"HD_stage3", 1024, 768, 2}, SoakCase{"HD_stage4", 1024, 768, 3},
                      SoakCase{"SD_endless", 480, 320, -1}, SoakCase{"HD_endless", 1024, 768, -1}),
    [](const ::testing::TestParamInfo<SoakCase>& info) { return std::string(info.param.name); });

}  // namespace
