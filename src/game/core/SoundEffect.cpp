/*
 * Plays a clip with small random changes of pitch and level, both drawn from one generator that
 * every effect shares.
 */
#include "game/core/SoundEffect.h"

#include <random>

#include "engine/audio/audio_source.h"

namespace {
// Its own generator: the sounds' draws must not move the game's random sequence.
std::minstd_rand& wobble() {
    // The fixed seed gives the same sequence of draws in every run.
    static std::minstd_rand rng(19);
    return rng;
}
float drawn_pitch(float spread) {
    return spread > 0 ? 1 + std::uniform_real_distribution<float>(-spread, spread)(wobble()) : 1.0f;
}
// Only lowers the level: a spread of 0.2 gives 0.8 to 1, while 0 gives exactly 1 and uses up no
// draw.
float drawn_level(float spread) {
    return spread > 0 ? 1 - std::uniform_real_distribution<float>(0.0f, spread)(wobble()) : 1.0f;
}
}  // namespace

void SoundEffect::play(bt::AudioSource& source) const {
    source.clip = clip;
    source.set_pitch(drawn_pitch(pitch_spread));
    source.set_volume(drawn_level(level_spread));
    source.play();
}

void SoundEffect::play_one_shot(bt::AudioSource& source) const {
    if (!clip) return;
    source.set_pitch(drawn_pitch(pitch_spread));
    source.play_one_shot(clip, drawn_level(level_spread));
}
