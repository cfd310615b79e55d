// The game's six clips, synthesised at start so the game needs no sound files.
#pragma once

#include "engine/audio/audio_clip.h"

struct GameSounds {
    bt::AudioClipPtr menu_music, game_music, click, level_failed, level_completed, hit;
    static GameSounds make();
};
