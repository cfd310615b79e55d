// Reads and checks content/sounds.json: the voices, the tunes and the effects the game plays.
// Every number has its range, every voice its kind, every part names a voice of the list and
// spells its notes as NOTE[+NOTE...][:STEPS] (C4, F#3, Bb2; x for the voice's own pitch; r for
// a rest), a looping tune has a bass, a harmony, a melody and a percussion part, and the parts of
// a tune are equally long. A wrong value throws a ContentError naming the file, the field path
// and the value.
#pragma once

#include <filesystem>

#include "engine/audio/sound_book.h"

namespace bt {

synth::SoundBook read_sounds(const std::filesystem::path& file);

}  // namespace bt
