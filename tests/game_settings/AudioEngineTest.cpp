// The audio control: which track plays when, the music and sound switches,
// the music shared by menu screens, and effects preloaded per screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/AudioEngine.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/io/FileUtils.h"
#include "game_settings/GameServicesFixture.h"

using gametest::GameServicesFixture;
using Calls = std::vector<std::string>;

namespace {

const std::vector<std::string> kMenuEffects = {"fx_skull_button.ogg", "fx_level_button.ogg"};

class AudioEngineTest : public GameServicesFixture {
  protected:
    AudioEngine* sound() { return AudioEngine::sharedInstance(); }
};

TEST_F(AudioEngineTest, MenuMusicKeepsPlayingAcrossMenusAndALevelStartsItsOwn) {
    // Main menu opens.
    EXPECT_TRUE(sound()->startScreenAudio("bgm_mainMenu.ogg", kMenuEffects));
    EXPECT_EQ(audio.take(),
              (Calls{"preloadMusic bgm_mainMenu.ogg", "playMusic bgm_mainMenu.ogg loop",
                     "preloadEffect fx_skull_button.ogg", "preloadEffect fx_level_button.ogg"}));

    // Stage selection, level selection and back to the main menu share the track:
    // no restart, no effect reload.
    EXPECT_FALSE(sound()->startScreenAudio("bgm_mainMenu.ogg", {"fx_level_button.ogg"}));
    EXPECT_FALSE(sound()->startScreenAudio("bgm_mainMenu.ogg", kMenuEffects));
    EXPECT_TRUE(audio.take().empty());
    EXPECT_EQ(sound()->preloadedEffects(), kMenuEffects);

    // Leaving for a level: the menu stops the music, the board starts its own.
    sound()->stopBackgroundMusic();
    EXPECT_TRUE(sound()->startScreenAudio("bgm_graveyard.ogg", {"fx_rifle.ogg", "fx_reload.ogg"}, false));
    EXPECT_EQ(audio.take(),
              (Calls{"stopMusic", "unloadEffect fx_skull_button.ogg", "unloadEffect fx_level_button.ogg",
                     "preloadMusic bgm_graveyard.ogg", "playMusic bgm_graveyard.ogg loop",
                     "preloadEffect fx_rifle.ogg", "preloadEffect fx_reload.ogg"}));
    EXPECT_EQ(sound()->backgroundMusic(), "bgm_graveyard.ogg");

    // A board restarted on the same level reloads even though the track matches.
    sound()->stopBackgroundMusic();
    audio.take();
    EXPECT_TRUE(sound()->startScreenAudio("bgm_graveyard.ogg", {"fx_rifle.ogg"}, false));
    EXPECT_EQ(audio.track, "bgm_graveyard.ogg");
    EXPECT_TRUE(audio.playing);
}

// A menu stops its track on the way to a level; when the level cannot be
// loaded the main menu comes back with the same track name, and must play it
// again rather than keep a silence.
TEST_F(AudioEngineTest, AStoppedSharedTrackStartsAgainWhenItsScreenReturns) {
    sound()->startScreenAudio("bgm_mainMenu.ogg", kMenuEffects);
    sound()->stopBackgroundMusic();
    audio.take();
    EXPECT_TRUE(sound()->startScreenAudio("bgm_mainMenu.ogg", kMenuEffects));
    EXPECT_TRUE(audio.playing);
    EXPECT_EQ(audio.track, "bgm_mainMenu.ogg");
    EXPECT_EQ(sound()->preloadedEffects(), kMenuEffects);
}

TEST_F(AudioEngineTest, APlayingTrackIsNeverRestartedOrReplaced) {
    sound()->setBackgroundMusic("bgm_mainMenu.ogg");
    sound()->playBackgroundMusic();
    sound()->setBackgroundMusic("bgm_intro.ogg");
    sound()->playBackgroundMusic();
    sound()->playBackgroundMusicWithoutLoop();
    EXPECT_EQ(audio.take(), (Calls{"playMusic bgm_mainMenu.ogg loop"}));

    sound()->stopBackgroundMusic();
    sound()->playBackgroundMusicWithoutLoop();
    EXPECT_EQ(audio.take(), (Calls{"stopMusic", "playMusic bgm_intro.ogg once"}));
}

TEST_F(AudioEngineTest, MusicSwitchGatesPlayAndResumeAndToggleActsAtOnce) {
    settings()->setPlayBGM(false);
    sound()->setBackgroundMusic("bgm_mainMenu.ogg");
    sound()->playBackgroundMusic();
    sound()->playBackgroundMusicWithoutLoop();
    sound()->resumeBackgroundMusic();
    EXPECT_TRUE(audio.take().empty());

    sound()->toggleBGMOnOff();
    EXPECT_TRUE(settings()->playBGM());
    EXPECT_TRUE(store()->getBoolForKey("PLAY_BGM", false));
    EXPECT_EQ(audio.take(), (Calls{"playMusic bgm_mainMenu.ogg loop"}));

    sound()->toggleBGMOnOff();
    EXPECT_FALSE(settings()->playBGM());
    EXPECT_EQ(audio.take(), (Calls{"stopMusic"}));
    EXPECT_FALSE(audio.playing);
}

TEST_F(AudioEngineTest, BackgroundPausesAndForegroundResumesOnlyAPausedTrack) {
    sound()->pauseBackgroundMusic();  // nothing playing: nothing to pause
    EXPECT_TRUE(audio.take().empty());

    sound()->startScreenAudio("bgm_mainMenu.ogg", {});
    audio.take();
    sound()->resumeBackgroundMusic();  // already playing
    sound()->pauseBackgroundMusic();
    sound()->resumeBackgroundMusic();
    EXPECT_EQ(audio.take(), (Calls{"pauseMusic", "resumeMusic"}));
    EXPECT_TRUE(audio.playing && !audio.paused);

    // Music switched off while away: the track stays paused.
    sound()->pauseBackgroundMusic();
    settings()->setPlayBGM(false);
    sound()->resumeBackgroundMusic();
    EXPECT_EQ(audio.take(), (Calls{"pauseMusic"}));
    EXPECT_TRUE(audio.paused);
}

TEST_F(AudioEngineTest, SoundSwitchGatesEffects) {
    EXPECT_NE(sound()->playFXSound("fx_rifle.ogg"), 0u);
    sound()->toggleSoundOnOff();
    EXPECT_FALSE(settings()->playSounds());
    EXPECT_FALSE(store()->getBoolForKey("PLAY_SOUNDS", true));
    EXPECT_EQ(sound()->playFXSound("fx_rifle.ogg"), 0u);
    EXPECT_EQ(audio.timesPlayed("fx_rifle.ogg"), 1);

    // The switch is read at every call, also when changed behind the audio control.
    settings()->setPlaySounds(true);
    EXPECT_NE(sound()->playFXSound("fx_reload.ogg"), 0u);
}

TEST_F(AudioEngineTest, CurrentMusicMatchesByPrefix) {
    EXPECT_FALSE(sound()->currentBackgroundMusicIs("bgm_mainMenu.ogg"));  // no music set
    EXPECT_FALSE(sound()->currentBackgroundMusicIs(""));
    sound()->setBackgroundMusic("bgm_mainMenu.ogg");
    EXPECT_TRUE(sound()->currentBackgroundMusicIs("bgm_mainMenu.ogg"));
    EXPECT_TRUE(sound()->currentBackgroundMusicIs("bgm_mainMenu"));
    EXPECT_FALSE(sound()->currentBackgroundMusicIs("bgm_intro.ogg"));
    EXPECT_FALSE(sound()->currentBackgroundMusicIs("bgm_mainMenu.ogg.old"));
}

TEST_F(AudioEngineTest, NoTrackSetPlaysNothing) {
    sound()->preloadBackgroundMusic();
    sound()->playBackgroundMusic();
    EXPECT_TRUE(audio.take().empty());
}

TEST_F(AudioEngineTest, EndUnloadsStopsAndForgetsTheTrack) {
    sound()->startScreenAudio("bgm_mainMenu.ogg", kMenuEffects);
    audio.take();
    sound()->end();
    EXPECT_EQ(audio.take(), (Calls{"unloadEffect fx_skull_button.ogg", "unloadEffect fx_level_button.ogg",
                                   "stopMusic", "end"}));
    EXPECT_TRUE(sound()->backgroundMusic().empty());
    EXPECT_TRUE(sound()->preloadedEffects().empty());

    // The next menu starts from scratch.
    EXPECT_TRUE(sound()->startScreenAudio("bgm_mainMenu.ogg", kMenuEffects));
}

// The same protocol on the engine's own player (dummy audio driver).
TEST_F(AudioEngineTest, EnginePlayerPlaysAndStopsTheScreenTrack) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(storePath()).parent_path();
    const std::string wav = (dir / "tone.wav").string();
    const std::string ogg = (dir / "bgm_test.ogg").string();
    std::string make =
        "python3 -c \"import wave,struct,math;w=wave.open('" + wav +
        "','wb');w.setnchannels(1);w.setsampwidth(2);w.setframerate(22050);"
        "w.writeframes(b''.join(struct.pack('<h',int(8000*math.sin(i/9))) for i in range(22050)))\""
        " && oggenc -Q -s 3 -o '" +
        ogg + "' '" + wav + "' 2>/dev/null";
    if (std::system(make.c_str()) != 0 || !fs::exists(ogg)) GTEST_SKIP() << "oggenc is not installed";

    engine::FileUtils::getInstance()->setResourceRoot(dir.string());
    engine::FileUtils::getInstance()->setSearchPaths({});
    sound()->setOutput(nullptr);
    if (!engine::AudioPlayer::getInstance()->isAudioAvailable()) GTEST_SKIP() << "no audio device";

    sound()->startScreenAudio("bgm_test.ogg", {});
    EXPECT_TRUE(engine::AudioPlayer::getInstance()->isBackgroundMusicPlaying());
    sound()->toggleBGMOnOff();
    EXPECT_FALSE(engine::AudioPlayer::getInstance()->isBackgroundMusicPlaying());
    sound()->end();
}

}  // namespace
