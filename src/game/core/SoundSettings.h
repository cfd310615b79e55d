// The player's sound settings: sound on or off and the music and effects volumes, in steps of
// 0..kSteps, kept in the settings store under their own keys and applied to the audio service.
#pragma once

#include "engine/audio/audio_service.h"
#include "engine/store/settings_store.h"

struct SoundSettings {
    static constexpr const char* kOnKey = "sound_on";            // 1 or 0
    static constexpr const char* kMusicKey = "music_volume";     // 0..kSteps
    static constexpr const char* kEffectsKey = "effects_volume";  // 0..kSteps
    static constexpr int kSteps = 10;
    static constexpr float kStepDb = 3;  // each step below the top is 3 dB quieter; 0 is silent

    bool on = true;
    int music = kSteps;
    int effects = kSteps;

    // Values out of range (a hand-edited store) are brought within it.
    static SoundSettings load(const bt::SettingsStore& store);
    void save(bt::SettingsStore& store) const;
    void apply(bt::AudioService& audio) const;
    static float gain(int step);
};
