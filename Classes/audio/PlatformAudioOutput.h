// PlatformAudioOutput: the game's sound output on the engine's AudioPlayer
// (one music track, preloaded short effects).
#pragma once

#include "audio/AudioOutput.h"

class PlatformAudioOutput : public AudioOutput {
  public:
    static PlatformAudioOutput* shared();

    void preloadBackgroundMusic(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() override;
    void preloadEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;
    unsigned playEffect(const std::string& file) override;
    void setVolumes(float music, float effects) override;
    void end() override;
};
