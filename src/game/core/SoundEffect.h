// SoundEffect: an effect clip and how far each play may stray from it, so a repeat never
// sounds quite the same: the pitch by up to +-pitch_spread, the level down by up to level_spread.
#pragma once

#include "engine/audio/audio_clip.h"

namespace bt {
class AudioSource;
}

struct SoundEffect {
    bt::AudioClipPtr clip;
    float pitch_spread = 0;
    float level_spread = 0;

    // Sets the source's clip and plays it from the start, at a pitch and level drawn afresh.
    void play(bt::AudioSource& source) const;
    // Over whatever the source plays, as a one-shot at a fresh pitch and level.
    void play_one_shot(bt::AudioSource& source) const;
};
