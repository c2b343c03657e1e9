// The audio player on SDL's disk audio driver: the mixed output lands in a raw
// file, so the tests read back what a speaker would have played.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/audio/AudioPlayer.h"
#include "engine/io/FileUtils.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;
using engine::AudioPlayer;

namespace {

// The player opens 44.1 kHz, 16-bit stereo with 1024-frame buffers.
constexpr std::size_t kBytesPerSecond = 44100 * 2 * 2;
// 1024 frames of two channels and two bytes each make 4096 bytes, about 23 ms of sound.
constexpr std::size_t kBufferBytes = 1024 * 2 * 2;

// Writes a mono 16-bit sine tone behind a 44-byte header. The length in frames is seconds times
// rate, cut to a whole number: 0.5 s gives 22050 frames and 44100 bytes of samples.
void writeToneWav(const fs::path& path, double seconds, double hz) {
    const std::uint32_t rate = 44100;
    const std::uint32_t frames = static_cast<std::uint32_t>(seconds * rate);
    std::ofstream out(path, std::ios::binary);
    // The two helpers write the bytes in host order, which matches WAV's little-endian fields on a
    // little-endian machine.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data chunk's header make 36, plus two bytes per sample.
    u32(36 + frames * 2);
    out.write("WAVEfmt ", 8);
    // Length of the format chunk's body, which the six fields up to the bits per sample fill
    // exactly.
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate * 2);  // byte rate
    u16(2);         // block align
    u16(16);        // bits per sample
    out.write("data", 4);
    u32(frames * 2);
    for (std::uint32_t i = 0; i < frames; ++i) {
        // The peak of 12000 stays well below the 16-bit limit of 32767, so the tone itself cannot
        // overflow the cast.
        auto s = static_cast<std::int16_t>(12000 * std::sin(2 * M_PI * hz * i / rate));
        u16(static_cast<std::uint16_t>(s));
    }
}

// An Ogg Vorbis tone made with oggenc, the encoder the content build uses.
bool writeToneOgg(const fs::path& path, double seconds) {
    fs::path wav = path;
    // The tone is first written beside the target under the same stem, and stays there until the
    // test directory is removed.
    wav.replace_extension(".wav");
    writeToneWav(wav, seconds, 440);
    // The fixed stream serial replaces oggenc's random one. The quotes keep paths with spaces
    // together, and the error output is dropped because a failure is reported through the return
    // value.
    std::string cmd = "oggenc -Q -s 7 -o '" + path.string() + "' '" + wav.string() + "' 2>/dev/null";
    return std::system(cmd.c_str()) == 0 && fs::exists(path);
}

// Gives each test its own directory of tones and a player whose output goes to a file there. The
// player is a singleton, so SetUp and TearDown both call end() to keep a device opened under one
// driver setting from reaching the next test. The helpers measure time by the bytes the device has
// written instead of by the clock: a test makes a call, waits for the file to grow, and looks for
// samples that are not zero.
class AudioPlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name together keep test processes that run side by side from sharing
        // a directory.
        dir_ = fs::temp_directory_path() / ("hs_audio_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        output_ = (dir_ / "speaker.raw").string();
        // Closes any device left open before the driver variables change, since SDL reads them
        // when audio is opened.
        AudioPlayer::getInstance()->end();
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
        engine::FileUtils::getInstance()->setResourceRoot(dir_.string());
        engine::FileUtils::getInstance()->setSearchPaths({});
        if (!writeToneOgg(dir_ / "fx_tone.ogg", 0.5) || !writeToneOgg(dir_ / "bgm_loop.ogg", 0.5) ||
            !writeToneOgg(dir_ / "bgm_short.ogg", 0.1)) {
            // Skipping in SetUp leaves the test body out, but GoogleTest still runs TearDown, so
            // the directory is removed in this case too.
            GTEST_SKIP() << "oggenc (vorbis-tools) is not installed";
        }
    }
    void TearDown() override {
        // The device has to be closed before its output file is deleted. The dummy driver is then
        // chosen so that later tests in this process do not go on writing to disk.
        AudioPlayer::getInstance()->end();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // A file that does not exist yet counts as 0 bytes, so waiting may begin before the device has
    // opened.
    std::size_t outputSize() const {
        std::error_code ec;
        auto n = fs::file_size(output_, ec);
        return ec ? 0 : static_cast<std::size_t>(n);
    }
    // Waits (with a generous limit) until the device has written `bytes` more.
    std::size_t waitForOutput(std::size_t bytes) const {
        const std::size_t target = outputSize() + bytes;
        auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Once the limit has passed the wait simply returns. A file that is still too short then
        // shows up in the length check of soundIn.
        while (outputSize() < target && std::chrono::steady_clock::now() < limit) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return outputSize();
    }
    // True when some sample in [from, from + length) of the output is not zero.
    bool soundIn(std::size_t from, std::size_t length) const {
        std::ifstream in(output_, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(from));
        std::string bytes(length, '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(length));
        // After a short read the rest of the buffer is still zero, so missing output fails here
        // and is not mistaken for sound.
        EXPECT_EQ(static_cast<std::size_t>(in.gcount()), length) << "output shorter than expected";
        // Looking at bytes is enough: a 16-bit sample is zero exactly when both its bytes are, so
        // the alignment of the range does not matter.
        for (char c : bytes) {
            if (c != 0) return true;
        }
        return false;
    }
    // Output produced after a call: skips the buffers that may have been mixed
    // before the call took effect, then looks at the next quarter second.
    bool soundAfterNow() const {
        // The window opens 8192 bytes past the current end and is 44100 bytes long, so it covers
        // roughly 0.05 s to 0.30 s after the call. That lies well inside a half-second tone.
        const std::size_t start = outputSize() + 2 * kBufferBytes;
        const std::size_t window = kBytesPerSecond / 4;
        // Waits for the skipped part and the window together, so that the whole range exists
        // before it is read.
        waitForOutput(2 * kBufferBytes + window);
        return soundIn(start, window);
    }

    fs::path dir_;
    std::string output_;
};

TEST_F(AudioPlayerTest, EffectsAreHeardUntilStoppedAndFollowTheVolume) {
    AudioPlayer* audio = AudioPlayer::getInstance();
    ASSERT_TRUE(audio->isAudioAvailable());
    EXPECT_FALSE(soundAfterNow()) << "the device should start silent";

    unsigned once = audio->playEffect("fx_tone.ogg");
    EXPECT_NE(once, 0u);
    EXPECT_TRUE(soundAfterNow());

    unsigned looped = audio->playEffect("fx_tone.ogg", true);
    EXPECT_NE(looped, 0u);
    EXPECT_NE(looped, once);
    audio->setEffectsVolume(0.f);
    EXPECT_FALSE(soundAfterNow()) << "volume 0 mutes the effects";
    audio->setEffectsVolume(1.f);
    EXPECT_TRUE(soundAfterNow());
    audio->stopEffect(looped);
    // Silence here also needs the first, unlooped tone to be over. The three checks since it began
    // each waited for about 0.3 s of output, which is longer than its 0.5 s.
    EXPECT_FALSE(soundAfterNow()) << "the looping effect plays on after stopEffect";

    audio->playEffect("fx_tone.ogg", true);
    // The id of the effect just started is not kept, so this shows that stopping all effects
    // reaches a looping one without it.
    audio->stopAllEffects();
    EXPECT_FALSE(soundAfterNow());
}

TEST_F(AudioPlayerTest, MusicPausesResumesAndStops) {
    AudioPlayer* audio = AudioPlayer::getInstance();
    audio->playBackgroundMusic("bgm_loop.ogg", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(soundAfterNow());

    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_FALSE(soundAfterNow()) << "pause should silence the music";

    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(soundAfterNow());

    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_FALSE(soundAfterNow()) << "stop should silence the music";
    audio->resumeBackgroundMusic();
    EXPECT_FALSE(soundAfterNow()) << "a stopped track must not resume";

    // The loop has run past its half-second length several times by now; a
    // stopped track plays again from its kept data.
    audio->playBackgroundMusic("bgm_loop.ogg", true);
    EXPECT_TRUE(soundAfterNow());
}

TEST_F(AudioPlayerTest, MusicPlayedOnceEndsByItself) {
    AudioPlayer* audio = AudioPlayer::getInstance();
    audio->playBackgroundMusic("bgm_short.ogg", false);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // 88200 bytes are half a second of output, and the track must be reported as finished without
    // any call to stop it.
    waitForOutput(kBytesPerSecond / 2);  // five times the track's length
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_FALSE(soundAfterNow());
}

TEST_F(AudioPlayerTest, EveryEffectGetsAChannelWhenAllAreBusy) {
    AudioPlayer* audio = AudioPlayer::getInstance();
    unsigned previous = 0;
    for (int i = 0; i < 100; ++i) {
        // The effects loop, so none of them frees a channel by ending; later calls must still
        // return a valid id.
        unsigned id = audio->playEffect("fx_tone.ogg", true);
        ASSERT_NE(id, 0u) << "effect " << i << " got no channel";
        // Compares neighbouring ids, so a new effect cannot be confused with the one started just
        // before it.
        ASSERT_NE(id, previous);
        previous = id;
    }
    audio->stopEffect(previous);
    audio->stopAllEffects();
    EXPECT_FALSE(soundAfterNow());
}

TEST_F(AudioPlayerTest, UnusableFilesAreSkippedWithOneLogLine) {
    {
        // The inner block closes the stream, which puts the junk on disk before the player tries
        // to load it.
        std::ofstream junk(dir_ / "fx_junk.ogg", std::ios::binary);
        // Starts with the Ogg capture pattern, so the file looks right in its first four bytes and
        // fails when the rest is read.
        junk << "OggS but not really an Ogg Vorbis stream";
    }
    struct Case {
        const char* file;
        const char* fault;
    };
    for (const Case& c : {Case{"fx_missing.ogg", "not found"}, Case{"fx_junk.ogg", "cannot load"}}) {
        SCOPED_TRACE(c.file);
        AudioPlayer* audio = AudioPlayer::getInstance();
        testsupport::LogCapture log;
        EXPECT_EQ(audio->playEffect(c.file), 0u);
        EXPECT_TRUE(log.hasWarning({"Audio", c.file, c.fault}));
        // Clearing the log separates the first report from what follows: neither playing nor
        // preloading the same file again may add a warning.
        log.clear();
        EXPECT_EQ(audio->playEffect(c.file), 0u);
        audio->preloadEffect(c.file);
        EXPECT_FALSE(log.hasWarning({"Audio", c.file})) << "reported more than once";

        audio->playBackgroundMusic(c.file, true);
        EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    }
    // A bad track leaves the good one that was playing alone.
    AudioPlayer* audio = AudioPlayer::getInstance();
    audio->playBackgroundMusic("bgm_loop.ogg", true);
    audio->playBackgroundMusic("fx_missing.ogg", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(soundAfterNow());
}

TEST_F(AudioPlayerTest, WithoutADeviceThePlayerIsSilentAndSafe) {
    // SetUp has already closed the player, so this driver name is the one in force when the calls
    // below first need a device.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    AudioPlayer* audio = AudioPlayer::getInstance();
    testsupport::LogCapture log;
    EXPECT_FALSE(audio->isAudioAvailable());
    EXPECT_EQ(audio->playEffect("fx_tone.ogg"), 0u);
    audio->preloadEffect("fx_tone.ogg");
    audio->playBackgroundMusic("bgm_loop.ogg", true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    audio->resumeBackgroundMusic();
    audio->stopAllEffects();
    audio->unloadEffect("fx_tone.ogg");
    // Every kind of call above was made without a device, and together they may leave just one
    // warning.
    EXPECT_EQ(log.warningCount(), 1u) << "the missing device is reported once";

    // Volumes set meanwhile apply once a device opens.
    audio->setBackgroundMusicVolume(0.f);
    // Ends the failed state so that the next call tries to open a device again, now with the disk
    // driver. The volume set just before has to survive this.
    audio->end();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    audio->playBackgroundMusic("bgm_loop.ogg", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // The track counts as playing while its output is silent, which shows that volume 0 was
    // applied; raising the volume then brings the sound back.
    EXPECT_FALSE(soundAfterNow());
    audio->setBackgroundMusicVolume(1.f);
    EXPECT_TRUE(soundAfterNow());
}

}  // namespace
