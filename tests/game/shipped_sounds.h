// The game's sounds as the shipped content makes them, rendered once per test binary.
#pragma once

#include "game/core/GameSounds.h"
#include "scenes/content/content_loader.h"
#include "scenes/content/sound_loader.h"

inline const GameSounds& shipped_sounds() {
    static const GameSounds sounds = GameSounds::make(bt::read_sounds(bt::shipped_content_dir() / "sounds.json"));
    return sounds;
}
