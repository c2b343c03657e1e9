/*
 * Forwards each request of the audio interface to the engine's single AudioPlayer and keeps no
 * state of its own. The switches, the current track and the effect list are handled by the caller,
 * so nothing is filtered here.
 */
#include "audio/PlatformAudioOutput.h"

#include "engine/audio/AudioPlayer.h"

using engine::AudioPlayer;

PlatformAudioOutput* PlatformAudioOutput::shared() {
    // Constructed on the first call and kept until the program exits; callers share this one
    // object and must not delete it.
    static PlatformAudioOutput output;
    return &output;
}

void PlatformAudioOutput::preloadBackgroundMusic(const std::string& file) {
    AudioPlayer::getInstance()->preloadBackgroundMusic(file);
}

void PlatformAudioOutput::playBackgroundMusic(const std::string& file, bool loop) {
    AudioPlayer::getInstance()->playBackgroundMusic(file, loop);
}

void PlatformAudioOutput::stopBackgroundMusic() {
    AudioPlayer::getInstance()->stopBackgroundMusic();
}

void PlatformAudioOutput::pauseBackgroundMusic() {
    AudioPlayer::getInstance()->pauseBackgroundMusic();
}

void PlatformAudioOutput::resumeBackgroundMusic() {
    AudioPlayer::getInstance()->resumeBackgroundMusic();
}

bool PlatformAudioOutput::isBackgroundMusicPlaying() {
    return AudioPlayer::getInstance()->isBackgroundMusicPlaying();
}

void PlatformAudioOutput::preloadEffect(const std::string& file) {
    AudioPlayer::getInstance()->preloadEffect(file);
}

void PlatformAudioOutput::unloadEffect(const std::string& file) {
    AudioPlayer::getInstance()->unloadEffect(file);
}

unsigned PlatformAudioOutput::playEffect(const std::string& file) {
    // The fixed false keeps to the interface's promise that an effect plays once per call.
    return AudioPlayer::getInstance()->playEffect(file, false);
}

void PlatformAudioOutput::setVolumes(float music, float effects) {
    // The levels arrive already scaled to 0..1 and are passed on unchanged, music and effects
    // separately.
    AudioPlayer::getInstance()->setBackgroundMusicVolume(music);
    AudioPlayer::getInstance()->setEffectsVolume(effects);
}

void PlatformAudioOutput::end() {
    AudioPlayer::getInstance()->end();
}
