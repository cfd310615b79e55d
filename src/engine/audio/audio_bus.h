// AudioBus: which of the mix's two buses a voice plays on. The music bus ducks under the
// effects, and each bus has its own volume in the player's sound settings.
#pragma once

namespace bt {

enum class AudioBus { Effects, Music };

}  // namespace bt
