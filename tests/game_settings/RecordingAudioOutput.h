// RecordingAudioOutput: a sound output that plays nothing and writes down
// every request, with a music track state like the real player's (playing,
// paused, stopped), so tests can see which track and effects the game asked for.
#pragma once

#include <string>
#include <vector>

#include "audio/AudioOutput.h"

namespace gametest {

class RecordingAudioOutput : public AudioOutput {
  public:
    void preloadBackgroundMusic(const std::string& file) override { log("preloadMusic " + file); }
    void playBackgroundMusic(const std::string& file, bool loop) override {
        log("playMusic " + file + (loop ? " loop" : " once"));
        track = file;
        playing = true;
        paused = false;
    }
    void stopBackgroundMusic() override {
        log("stopMusic");
        playing = false;
        paused = false;
    }
    void pauseBackgroundMusic() override {
        log("pauseMusic");
        if (playing) paused = true;
    }
    void resumeBackgroundMusic() override {
        log("resumeMusic");
        paused = false;
    }
    bool isBackgroundMusicPlaying() override { return playing && !paused; }
    void preloadEffect(const std::string& file) override { log("preloadEffect " + file); }
    void unloadEffect(const std::string& file) override { log("unloadEffect " + file); }
    unsigned playEffect(const std::string& file) override {
        log("playEffect " + file);
        effectsPlayed.push_back(file);
        return ++lastId;
    }
    // Kept, not logged: the volumes are applied whenever an output is set.
    void setVolumes(float music, float effects) override {
        musicVolume = music;
        effectsVolume = effects;
    }
    void end() override {
        log("end");
        playing = paused = false;
    }

    // Requests since the last take(), then forgets them.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(calls);
        return out;
    }
    // How many times an effect was played since the last clear.
    int timesPlayed(const std::string& file) const {
        int n = 0;
        for (const std::string& f : effectsPlayed) n += f == file;
        return n;
    }
    void clearEffects() { effectsPlayed.clear(); }

    std::vector<std::string> calls;
    std::vector<std::string> effectsPlayed;
    std::string track;
    bool playing = false;
    bool paused = false;
    unsigned lastId = 0;
    float musicVolume = -1.f;
    float effectsVolume = -1.f;

  private:
    void log(const std::string& line) { calls.push_back(line); }
};

}  // namespace gametest
