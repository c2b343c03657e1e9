/*
 * Decides whether and when sounds reach the output, which does the actual playing. Music starts
 * pass through startMusic(), which checks the track, the player's switch and whether something is
 * already playing; effects are checked against their own switch at the moment they play. A screen
 * normally enters through startScreenAudio(), which replaces the track and the list of preloaded
 * effects together. Volumes take a separate path: applyVolumes() combines a preview, if there is
 * one, with the stored settings and sends both levels to the output.
 */
#include "audio/AudioEngine.h"

#include <algorithm>

#include "audio/AudioOutput.h"
#include "audio/PlatformAudioOutput.h"
#include "settings/UserSettings.h"

namespace {
AudioEngine* gInstance = nullptr;
}

AudioEngine* AudioEngine::sharedInstance() {
    if (!gInstance) {
        gInstance = new AudioEngine();
        // Sends the stored volumes before the caller can play anything, so the first sound already
        // has the player's loudness.
        gInstance->applyVolumes();
    }
    return gInstance;
}

void AudioEngine::resetForTests() {
    if (gInstance) gInstance->release();
    gInstance = nullptr;
}

void AudioEngine::setOutput(AudioOutput* output) {
    output_ = output;
    // A newly set output knows nothing of the current levels, so they are sent again at once.
    applyVolumes();
}

AudioOutput* AudioEngine::output() const {
    return output_ ? output_ : static_cast<AudioOutput*>(PlatformAudioOutput::shared());
}

void AudioEngine::setBackgroundMusic(const std::string& file) {
    currentMusic_ = file;
}

bool AudioEngine::currentBackgroundMusicIs(const std::string& file) const {
    if (currentMusic_.empty()) return false;
    // Compares only the first file.size() characters: the current track "menu_a.ogg" matches
    // "menu", but a current "menu" does not match "menu_a.ogg". An empty file matches whenever a
    // track is set.
    return currentMusic_.compare(0, file.size(), file) == 0;
}

void AudioEngine::preloadBackgroundMusic() {
    if (!currentMusic_.empty()) output()->preloadBackgroundMusic(currentMusic_);
}

void AudioEngine::startMusic(bool loop) {
    if (currentMusic_.empty()) return;
    if (!UserSettings::sharedInstance()->playBGM()) return;
    if (output()->isBackgroundMusicPlaying()) return;
    output()->playBackgroundMusic(currentMusic_, loop);
}

void AudioEngine::playBackgroundMusic() {
    startMusic(true);
}

void AudioEngine::playBackgroundMusicWithoutLoop() {
    startMusic(false);
}

void AudioEngine::stopBackgroundMusic() {
    if (output()->isBackgroundMusicPlaying()) output()->stopBackgroundMusic();
}

void AudioEngine::pauseBackgroundMusic() {
    if (output()->isBackgroundMusicPlaying()) output()->pauseBackgroundMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    if (!UserSettings::sharedInstance()->playBGM()) return;
    if (!output()->isBackgroundMusicPlaying()) output()->resumeBackgroundMusic();
}

bool AudioEngine::startScreenAudio(const std::string& music, const std::vector<std::string>& effects,
                                   bool keepSharedMusic) {
    // A shared track is kept only while it still plays (or music is off): a
    // menu that stopped it on the way to a level that then failed to load
    // would otherwise come back silent.
    const bool stillOn = output()->isBackgroundMusicPlaying() || !UserSettings::sharedInstance()->playBGM();
    // All three conditions are needed to leave things alone. With the same track current but
    // stopped and music switched on, the call goes on and starts it again.
    if (keepSharedMusic && currentBackgroundMusicIs(music) && stillOn) return false;
    unloadAllFXSounds();
    setBackgroundMusic(music);
    preloadBackgroundMusic();
    // Starts nothing if another track is still playing: the new name is then current, but the old
    // sound goes on. Callers stop the music before changing tracks.
    playBackgroundMusic();
    for (const std::string& effect : effects) preloadFXSound(effect);
    return true;
}

void AudioEngine::preloadFXSound(const std::string& file) {
    // Duplicates are not filtered: a file preloaded twice is listed twice and unloaded twice.
    preloadedEffects_.push_back(file);
    output()->preloadEffect(file);
}

void AudioEngine::unloadAllFXSounds() {
    // Swap first: the list is empty even if unloading leads back here.
    std::vector<std::string> effects;
    effects.swap(preloadedEffects_);
    for (const std::string& effect : effects) output()->unloadEffect(effect);
}

unsigned AudioEngine::playFXSound(const std::string& file) {
    if (!UserSettings::sharedInstance()->playSounds()) return 0;
    return output()->playEffect(file);
}

void AudioEngine::toggleSoundOnOff() {
    UserSettings* settings = UserSettings::sharedInstance();
    settings->setPlaySounds(!settings->playSounds());
}

void AudioEngine::toggleBGMOnOff() {
    UserSettings* settings = UserSettings::sharedInstance();
    // The setting is flipped first because playBackgroundMusic() reads it. Switching off keeps
    // currentMusic_, so switching on again can start the same track from here.
    settings->setPlayBGM(!settings->playBGM());
    if (settings->playBGM()) {
        playBackgroundMusic();
    } else {
        stopBackgroundMusic();
    }
}

void AudioEngine::setMusicVolume(int volume, bool store) {
    // A stored call also ends the preview; otherwise the old preview value would keep overriding
    // the setting in applyVolumes().
    previewMusic_ = store ? -1 : volume;
    if (store) UserSettings::sharedInstance()->setMusicVolume(volume);
    applyVolumes();
}

void AudioEngine::setEffectsVolume(int volume, bool store) {
    previewEffects_ = store ? -1 : volume;
    if (store) UserSettings::sharedInstance()->setEffectsVolume(volume);
    applyVolumes();
}

void AudioEngine::applyVolumes() {
    const UserSettings* settings = UserSettings::sharedInstance();
    auto level = [](int preview, int stored) {
        // Zero is a real preview (silence), and only a negative value means none. With a maximum
        // of 100, a preview of 130 is capped to 100 and gives 1.0, while no preview and a stored
        // 40 give 0.4.
        const int v = preview >= 0 ? std::min(preview, UserSettings::kMaxVolume) : stored;
        return static_cast<float>(v) / static_cast<float>(UserSettings::kMaxVolume);
    };
    output()->setVolumes(level(previewMusic_, settings->musicVolume()),
                         level(previewEffects_, settings->effectsVolume()));
}

void AudioEngine::end() {
    unloadAllFXSounds();
    stopBackgroundMusic();
    currentMusic_.clear();
    // Comes last, since the unloading and stopping above still need a running player.
    output()->end();
}
