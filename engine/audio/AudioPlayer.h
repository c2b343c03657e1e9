// AudioPlayer: the engine's simple audio player over SDL2_mixer. One music
// track at a time (streamed from its file) and any number of short effects
// (decoded once into memory and mixed on a pool of channels).
//
// Contracts:
// - Names are resolved through FileUtils (search paths, then the resource
//   root). Ogg Vorbis and WAV are read; other formats SDL2_mixer knows work too.
// - The audio device is opened on first use. When no device can be opened the
//   player logs that once and carries on silently: every call is safe, nothing
//   plays, playEffect returns 0 and isBackgroundMusicPlaying is false.
// - A file that cannot be found or decoded is skipped with one log line (per
//   name, until it is unloaded or the player ends); nothing plays.
// - Effect ids are never 0; 0 means "nothing is playing". When every channel
//   is busy the oldest effect gives way to the new one.
// - Stopping the music keeps its data loaded, so playing it again is instant.
// - Volumes are 0..1 (clamped) and survive end() and the device reopening.
// - Main thread only.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

struct _Mix_Music;
struct Mix_Chunk;

namespace engine {

class AudioPlayer {
  public:
    static AudioPlayer* getInstance();

    // --- music ---
    void preloadBackgroundMusic(const std::string& file);
    // Loads the file if it is not the loaded track and plays it from the start.
    void playBackgroundMusic(const std::string& file, bool loop = true);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();  // only a paused track resumes
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying() const;  // playing and not paused
    float getBackgroundMusicVolume() const { return musicVolume_; }
    void setBackgroundMusicVolume(float volume);

    // --- effects ---
    void preloadEffect(const std::string& file);
    void unloadEffect(const std::string& file);  // stops the channels playing it
    // Returns the effect's id, or 0 when nothing plays.
    unsigned playEffect(const std::string& file, bool loop = false);
    void stopEffect(unsigned id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    float getEffectsVolume() const { return effectsVolume_; }
    void setEffectsVolume(float volume);

    // Stops everything, frees every sound and closes the device. The next call
    // opens it again (tests switch audio drivers this way).
    void end();
    // True once a device is open (opens it if that was not tried yet).
    bool isAudioAvailable();

  private:
    AudioPlayer() = default;
    ~AudioPlayer() = default;
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    enum class DeviceState { Closed, Open, Unavailable };

    bool ensureDevice();
    _Mix_Music* loadMusic(const std::string& file);
    Mix_Chunk* loadEffect(const std::string& file);
    void freeMusic();
    int channelOfEffect(unsigned id) const;
    unsigned nextEffectId();

    DeviceState device_ = DeviceState::Closed;
    bool sdlAudioStarted_ = false;

    _Mix_Music* music_ = nullptr;
    std::string musicName_;  // the name the loaded track was asked by
    std::map<std::string, Mix_Chunk*> effects_;
    std::set<std::string> failedNames_;    // names already reported as unusable
    std::vector<unsigned> channelEffect_;  // id of the effect last started on each channel
    unsigned lastEffectId_ = 0;

    float musicVolume_ = 1.f;
    float effectsVolume_ = 1.f;
};

}  // namespace engine
