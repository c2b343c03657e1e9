// AudioOutput: the sound player the game's audio control talks to. The game
// runs on the engine's player (PlatformAudioOutput); tests put a recorder in
// its place to see which track and effects were asked for.
#pragma once

#include <string>

class AudioOutput {
  public:
    virtual ~AudioOutput() = default;

    virtual void preloadBackgroundMusic(const std::string& file) = 0;
    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    // Playing and not paused.
    virtual bool isBackgroundMusicPlaying() = 0;

    virtual void preloadEffect(const std::string& file) = 0;
    virtual void unloadEffect(const std::string& file) = 0;
    // Plays the effect once; the player's id, 0 when nothing plays.
    virtual unsigned playEffect(const std::string& file) = 0;

    // Loudness of the music and of the effects, 0..1; outputs without a mixer ignore it.
    virtual void setVolumes(float music, float effects) {}

    // Stops everything and shuts the player down.
    virtual void end() = 0;
};
