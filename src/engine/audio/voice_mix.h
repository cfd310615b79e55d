// VoiceMix: where a voice sits in the mix: its bus, and for a world sound its place beside
// the listener (pan, -1 left to 1 right) and the gain its distance leaves it.
#pragma once

#include "engine/audio/audio_bus.h"

namespace bt {

struct VoiceMix {
    AudioBus bus = AudioBus::Effects;
    float pan = 0;
    float gain = 1;
    bool operator==(const VoiceMix&) const = default;
};

}  // namespace bt
