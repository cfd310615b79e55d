/*
 * Moves the sound settings between the store and the audio service, turning volume steps into
 * gains on the way.
 */
#include "game/core/SoundSettings.h"

#include <algorithm>
#include <cmath>

SoundSettings SoundSettings::load(const bt::SettingsStore& store) {
    SoundSettings s;
    // A store without these keys gives sound on and both volumes at the top.
    s.on = store.get_int(kOnKey, 1) != 0;
    s.music = std::clamp(store.get_int(kMusicKey, kSteps), 0, kSteps);
    s.effects = std::clamp(store.get_int(kEffectsKey, kSteps), 0, kSteps);
    return s;
}

void SoundSettings::save(bt::SettingsStore& store) const {
    store.set_int(kOnKey, on ? 1 : 0);
    store.set_int(kMusicKey, music);
    store.set_int(kEffectsKey, effects);
}

void SoundSettings::apply(bt::AudioService& audio) const {
    audio.set_sound_on(on);
    audio.set_bus_volume(bt::AudioBus::Music, gain(music));
    audio.set_bus_volume(bt::AudioBus::Effects, gain(effects));
}

float SoundSettings::gain(int step) {
    step = std::clamp(step, 0, kSteps);
    // Needed for real silence: the formula below would still give about 0.03 at step 0.
    if (step == 0) return 0;
    // Decibels to amplitude: step 8 is two steps down, so -6 dB, and 10^(-6/20) is about 0.5.
    return std::pow(10.0f, -kStepDb * static_cast<float>(kSteps - step) / 20.0f);
}
