// SoundBook: the game's music and effects as note data: the voices, the tunes (music and
// jingles) and the effects, each effect a short tune with how much its pitch and level may
// wander from one play to the next.
#pragma once

#include <map>
#include <string>

#include "engine/audio/sequencer.h"

namespace bt::synth {

struct EffectData {
    Tune tune;
    float pitch_spread = 0;  // each play's pitch is 1 +- up to this
    float level_spread = 0;  // each play's level is 1 - up to this
};

struct SoundBook {
    VoiceList voices;
    std::map<std::string, Tune> tunes;
    std::map<std::string, EffectData> effects;
};

}  // namespace bt::synth
