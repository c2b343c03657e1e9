// AudioEngine: the single way the game plays music and sound effects. It sits
// on the sound player and adds the player's music and sound switches (read
// from UserSettings at every call, so a change in the options applies at
// once), the current screen's music track and the effects preloaded for the
// current screen, so that they can all be unloaded when the screen changes.
//
// Screens that start audio when they open go through startScreenAudio: menus
// that share a track keep it playing without a restart and without reloading
// effects; the game board always starts its own music and effects. A screen
// that leaves for a level or an end screen stops the music first, since a new
// track is never started over one that is playing.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"

class AudioOutput;

class AudioEngine : public engine::Ref {
  public:
    static AudioEngine* sharedInstance();
    // Drops the instance (and any test output); the next sharedInstance()
    // starts afresh with no music and no effects.
    static void resetForTests();

    // Where sounds go: the engine's player unless a test sets its recorder
    // (not owned; null restores the engine's player).
    void setOutput(AudioOutput* output);

    // --- music of the current screen ---
    // Only remembers the track; nothing is loaded or played. Empty = none.
    void setBackgroundMusic(const std::string& file);
    const std::string& backgroundMusic() const { return currentMusic_; }
    // True when a track is set and its name starts with file.
    bool currentBackgroundMusicIs(const std::string& file) const;
    void preloadBackgroundMusic();
    // Starts the current track, looping, when music is switched on and no
    // track is playing now (a playing track is never restarted or replaced).
    void playBackgroundMusic();
    void playBackgroundMusicWithoutLoop();
    void stopBackgroundMusic();
    void pauseBackgroundMusic();   // the app goes to the background
    void resumeBackgroundMusic();  // the app is back: resumes a paused track if music is on

    // The audio a screen starts when it opens. With keepSharedMusic, when the
    // screen's track is already the current one and still playing (or music
    // is off) nothing happens and false is returned, so the music goes on
    // across screens that share it. Otherwise
    // the previous screen's effects are unloaded, the track is made current,
    // preloaded and played, the screen's effects are preloaded, and true is
    // returned.
    bool startScreenAudio(const std::string& music, const std::vector<std::string>& effects,
                          bool keepSharedMusic = true);

    // --- effects ---
    void preloadFXSound(const std::string& file);
    void unloadAllFXSounds();
    const std::vector<std::string>& preloadedEffects() const { return preloadedEffects_; }
    // Plays the effect once when sounds are switched on; the player's id, or
    // 0 when nothing plays.
    unsigned playFXSound(const std::string& file);

    // --- switches ---
    void toggleSoundOnOff();
    // Also starts or stops the current track to match.
    void toggleBGMOnOff();

    // --- volumes (0..100, kept in UserSettings; the switches above still mute) ---
    // With store false (a bar being dragged) the loudness changes but the
    // store keeps the last stored value until a stored call.
    void setMusicVolume(int volume, bool store = true);
    void setEffectsVolume(int volume, bool store = true);
    // Hands the stored volumes to the output (done when the engine starts and
    // whenever the output changes).
    void applyVolumes();

    // Unloads the effects, stops the music, forgets the track and shuts the
    // player down.
    void end();

  private:
    AudioEngine() = default;
    ~AudioEngine() override = default;

    AudioOutput* output() const;
    void startMusic(bool loop);

    std::string currentMusic_;
    std::vector<std::string> preloadedEffects_;
    AudioOutput* output_ = nullptr;
    int previewMusic_ = -1;  // a volume heard but not stored yet; -1 none
    int previewEffects_ = -1;
};
