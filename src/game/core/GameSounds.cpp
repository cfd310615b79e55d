/*
 * Builds the six clips from note lists, a tone and a noise burst, so the tunes are edited here as
 * MIDI note numbers with one length per tune.
 */
#include "game/core/GameSounds.h"

#include <vector>

#include "engine/audio/synth.h"

namespace {
using bt::synth::Note;
// Every entry gets the same length. 69 becomes 440 Hz, while a negative number becomes 0 Hz and
// keeps its full length, so a rest holds its place in the rhythm.
std::vector<Note> melody(std::initializer_list<int> notes, float beat) {
    std::vector<Note> out;
    for (int n : notes) out.push_back({n < 0 ? 0.0f : bt::synth::midi_frequency(n), beat});
    return out;
}
}  // namespace

GameSounds GameSounds::make() {
    using bt::synth::Wave;
    GameSounds s;
    // A bouncy tune in C for the menu, a quicker one in G for the town; -1 is a rest.
    s.menu_music = bt::synth::sequence("menu music",
                                       melody({60, 64, 67, 72, 67, 64, 65, 69, 72, 69, 67, -1, 64, 62, 60, -1}, 0.25f),
                                       Wave::Triangle, 0.35f);
    s.game_music = bt::synth::sequence("game music",
                                       melody({67, 71, 74, 71, 72, 76, 74, 71, 69, 72, 71, 67, 66, 69, 67, -1}, 0.18f),
                                       Wave::Square, 0.2f);
    s.click = bt::synth::tone("click", Wave::Square, 1200, 0.04f, 0.3f);
    s.level_failed = bt::synth::sequence("level failed", melody({67, 63, 60, 55}, 0.25f), Wave::Triangle, 0.4f);
    s.level_completed =
        bt::synth::sequence("level completed", melody({60, 64, 67, 72, -1, 72}, 0.15f), Wave::Triangle, 0.4f);
    s.hit = bt::synth::noise_burst("hit", 0.18f, 0.6f, 7);
    return s;
}
