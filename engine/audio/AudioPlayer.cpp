/*
 * Plays one music track and a pool of overlapping effects through SDL_mixer. Play and preload
 * calls first pass ensureDevice, which opens the device on first use and remembers the outcome in
 * device_; stop, pause and volume calls only look at that state and never open anything. Loaders
 * resolve a name to a path, cache the result and record names that failed, so a bad file is looked
 * up and logged once. Effect ids are tied to mixer channels through channelEffect_, whose index is
 * the channel number. end() releases it all and returns to the closed state.
 */
#include "engine/audio/AudioPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <cmath>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace engine {

namespace {

constexpr const char* kTag = "Audio";
constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kBufferSamples = 1024;  // ~23 ms at 44.1 kHz: low latency for shots
constexpr int kEffectChannels = 32;   // automatic weapons overlap many short shots

// The negated comparison is what catches NaN: every comparison with NaN is false, so v < 0 would
// let it through to the integer conversion in mixerVolume.
float clampVolume(float v) {
    if (!(v >= 0.f)) return 0.f;  // also NaN
    return v > 1.f ? 1.f : v;
}

// Maps 0..1 onto the mixer's integer scale, where MIX_MAX_VOLUME is 128: 0.5 gives 64, and 1.7 is
// clamped first and gives 128.
int mixerVolume(float v) {
    return static_cast<int>(std::lround(clampVolume(v) * MIX_MAX_VOLUME));
}

// ALSA writes its own lines to stderr when it finds no sound card (a dozen of
// them for one missing device); the game reports the failure itself, in one
// line. SDL loads ALSA at run time, so it is reached the same way: the handle
// stays open, so SDL's later dlopen gets this same instance with the handler set.
// A page has no ALSA, and a dlopen there aborts it (no dynamic linking).
#ifndef __EMSCRIPTEN__
void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
#endif

void quietAlsa() {
#ifndef __EMSCRIPTEN__
    static bool done = false;
    if (done) return;
    // Set before the library is opened, so a missing library is not tried again, even when the
    // device is closed and reopened.
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set) set(&ignoreAlsaMessage);
#endif
}

}  // namespace

// Nothing deletes the instance, so the device and the loaded sounds are released by end() and not
// by static destruction at exit.
AudioPlayer* AudioPlayer::getInstance() {
    static AudioPlayer* instance = new AudioPlayer();  // lives until the process ends
    return instance;
}

// --- device ---

bool AudioPlayer::ensureDevice() {
    if (device_ == DeviceState::Open) return true;
    // A failed open is remembered, which keeps later calls cheap and the log to one line. Only
    // end() resets this state and allows another attempt.
    if (device_ == DeviceState::Unavailable) return false;

    // Must come before SDL starts audio, because probing for a sound card is what makes ALSA
    // print.
    quietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWarning(kTag, "no sound device (%s): playing without sound", SDL_GetError());
        device_ = DeviceState::Unavailable;
        return false;
    }
    sdlAudioStarted_ = true;
    // Mix_Init returns the decoders that are ready, so the Ogg bit is tested by itself. Its
    // absence is not fatal: the device still opens and WAV files still play.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
        logWarning(kTag, "Ogg Vorbis decoder unavailable (%s)", Mix_GetError());
    }
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kOutputChannels, kBufferSamples) != 0) {
        logWarning(kTag, "no sound device (%s): playing without sound", Mix_GetError());
        Mix_Quit();
        // Undoes the steps above in reverse. Clearing the flag below keeps end() from shutting the
        // subsystem down a second time.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdlAudioStarted_ = false;
        device_ = DeviceState::Unavailable;
        return false;
    }
    int channels = Mix_AllocateChannels(kEffectChannels);
    // Sized from the count the mixer actually granted, so each valid channel number is also a
    // valid index here; 0 marks a channel without an effect id.
    channelEffect_.assign(static_cast<std::size_t>(channels), 0u);
    // Volumes set while the device was closed were only stored, so they are applied now. Channel
    // -1 means every channel.
    Mix_Volume(-1, mixerVolume(effectsVolume_));
    Mix_VolumeMusic(mixerVolume(musicVolume_));
    device_ = DeviceState::Open;
    logInfo(kTag, "audio device open on driver '%s'", SDL_GetCurrentAudioDriver());
    return true;
}

bool AudioPlayer::isAudioAvailable() {
    return ensureDevice();
}

// Sounds are halted and freed while the mixer is still open, and only then are the mixer and SDL
// audio closed. Clearing failedNames_ gives files that failed another chance after reopening, and
// the stored volumes are left as they are.
void AudioPlayer::end() {
    if (device_ == DeviceState::Open) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        freeMusic();
        for (auto& entry : effects_) Mix_FreeChunk(entry.second);
        effects_.clear();
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (sdlAudioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudioStarted_ = false;
    channelEffect_.clear();
    failedNames_.clear();
    device_ = DeviceState::Closed;
}

// --- music ---

Mix_Music* AudioPlayer::loadMusic(const std::string& file) {
    if (music_ && musicName_ == file) return music_;
    if (failedNames_.count(file)) return nullptr;
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) {
        logWarning(kTag, "music '%s' not found: skipped", file.c_str());
        failedNames_.insert(file);
        return nullptr;
    }
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (!music) {
        logWarning(kTag, "cannot load music '%s' (%s): skipped", file.c_str(), Mix_GetError());
        failedNames_.insert(file);
        return nullptr;
    }
    freeMusic();
    music_ = music;
    musicName_ = file;
    return music_;
}

void AudioPlayer::freeMusic() {
    if (music_) Mix_FreeMusic(music_);  // halts it first when it is playing
    music_ = nullptr;
    musicName_.clear();
}

void AudioPlayer::preloadBackgroundMusic(const std::string& file) {
    if (ensureDevice()) loadMusic(file);  // replacing the loaded track stops it
}

void AudioPlayer::playBackgroundMusic(const std::string& file, bool loop) {
    if (!ensureDevice()) return;
    Mix_Music* music = loadMusic(file);
    if (!music) return;
    // Mix_PlayMusic counts complete plays, so 1 plays the track once and -1 repeats it without
    // end. Mix_PlayChannel in playEffect counts extra repeats instead, so there 0 means once.
    if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
        logWarning(kTag, "cannot play music '%s' (%s)", file.c_str(), Mix_GetError());
    }
}

void AudioPlayer::stopBackgroundMusic() {
    if (device_ == DeviceState::Open) Mix_HaltMusic();
}

void AudioPlayer::pauseBackgroundMusic() {
    if (device_ == DeviceState::Open && Mix_PlayingMusic()) Mix_PauseMusic();
}

void AudioPlayer::resumeBackgroundMusic() {
    if (device_ == DeviceState::Open && Mix_PlayingMusic() && Mix_PausedMusic()) Mix_ResumeMusic();
}

void AudioPlayer::rewindBackgroundMusic() {
    if (device_ == DeviceState::Open && Mix_PlayingMusic()) Mix_RewindMusic();
}

bool AudioPlayer::isBackgroundMusicPlaying() const {
    // Mix_PlayingMusic still reports a paused track as playing, hence the separate pause test.
    return device_ == DeviceState::Open && Mix_PlayingMusic() && !Mix_PausedMusic();
}

void AudioPlayer::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    if (device_ == DeviceState::Open) Mix_VolumeMusic(mixerVolume(musicVolume_));
}

// --- effects ---

Mix_Chunk* AudioPlayer::loadEffect(const std::string& file) {
    auto found = effects_.find(file);
    // The map owns the chunks; callers get a borrowed pointer that lasts until unloadEffect or
    // end().
    if (found != effects_.end()) return found->second;
    if (failedNames_.count(file)) return nullptr;
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) {
        logWarning(kTag, "effect '%s' not found: skipped", file.c_str());
        failedNames_.insert(file);
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        logWarning(kTag, "cannot load effect '%s' (%s): skipped", file.c_str(), Mix_GetError());
        failedNames_.insert(file);
        return nullptr;
    }
    effects_.emplace(file, chunk);
    return chunk;
}

void AudioPlayer::preloadEffect(const std::string& file) {
    if (ensureDevice()) loadEffect(file);
}

void AudioPlayer::unloadEffect(const std::string& file) {
    // Forgetting an earlier failure lets the next play or preload try the file again, even though
    // no chunk was stored for it.
    failedNames_.erase(file);
    auto found = effects_.find(file);
    if (found == effects_.end()) return;
    // Channels using the chunk are halted before its memory is freed. Their ids are cleared too,
    // so a later stopEffect with an old id finds nothing.
    for (std::size_t ch = 0; ch < channelEffect_.size(); ++ch) {
        if (Mix_GetChunk(static_cast<int>(ch)) == found->second) {
            Mix_HaltChannel(static_cast<int>(ch));
            channelEffect_[ch] = 0;
        }
    }
    Mix_FreeChunk(found->second);
    effects_.erase(found);
}

unsigned AudioPlayer::nextEffectId() {
    // Unsigned overflow wraps to 0, which is reserved for "nothing is playing", so the id after
    // 4294967295 is 1.
    if (++lastEffectId_ == 0) lastEffectId_ = 1;
    return lastEffectId_;
}

unsigned AudioPlayer::playEffect(const std::string& file, bool loop) {
    if (!ensureDevice()) return 0;
    Mix_Chunk* chunk = loadEffect(file);
    if (!chunk) return 0;
    int loops = loop ? -1 : 0;
    int channel = Mix_PlayChannel(-1, chunk, loops);
    if (channel < 0) {
        // Every channel is busy: the oldest sound gives way.
        int oldest = Mix_GroupOldest(-1);
        if (oldest >= 0) {
            Mix_HaltChannel(oldest);
            channel = Mix_PlayChannel(oldest, chunk, loops);
        }
    }
    if (channel < 0 || static_cast<std::size_t>(channel) >= channelEffect_.size()) {
        logWarning(kTag, "cannot play effect '%s' (%s)", file.c_str(), Mix_GetError());
        return 0;
    }
    unsigned id = nextEffectId();
    // Overwriting the entry retires the id of the sound that used this channel before: if channel
    // 3 held id 7 and now gets 40, stopEffect(7) no longer matches and cannot cut off the new
    // sound.
    channelEffect_[static_cast<std::size_t>(channel)] = id;
    return id;
}

// Entries are not cleared when a sound ends by itself, so a match means the effect was the last
// one started on that channel, not that it is still audible.
int AudioPlayer::channelOfEffect(unsigned id) const {
    if (id == 0) return -1;
    for (std::size_t ch = 0; ch < channelEffect_.size(); ++ch) {
        if (channelEffect_[ch] == id) return static_cast<int>(ch);
    }
    return -1;
}

void AudioPlayer::stopEffect(unsigned id) {
    if (device_ != DeviceState::Open) return;
    int channel = channelOfEffect(id);
    if (channel < 0) return;  // finished long ago and its channel was reused
    Mix_HaltChannel(channel);
    channelEffect_[static_cast<std::size_t>(channel)] = 0;
}

void AudioPlayer::pauseAllEffects() {
    if (device_ == DeviceState::Open) Mix_Pause(-1);
}

void AudioPlayer::resumeAllEffects() {
    if (device_ == DeviceState::Open) Mix_Resume(-1);
}

void AudioPlayer::stopAllEffects() {
    if (device_ != DeviceState::Open) return;
    Mix_HaltChannel(-1);
    // Resets the ids but keeps the size, which playEffect uses as its upper bound for channel
    // numbers.
    channelEffect_.assign(channelEffect_.size(), 0u);
}

void AudioPlayer::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    if (device_ == DeviceState::Open) Mix_Volume(-1, mixerVolume(effectsVolume_));
}

}  // namespace engine
