// The game's music and effects, rendered at start from the note data in content/sounds.json so
// the game needs no sound files: a track for each scene, the end jingles, and an effect for each
// event by name ("coin", "crate", "call_Wolf", ...).
#pragma once

#include <map>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/sound_book.h"
#include "game/core/SoundEffect.h"

struct GameSounds {
    bt::AudioClipPtr menu_music, game_music, farm_music, click, level_failed, level_completed;
    std::map<std::string, SoundEffect> effects;

    // The effect of that name; a silent one (logged once a name) when there is none.
    const SoundEffect& effect(const std::string& name) const;

    static GameSounds make(const bt::synth::SoundBook& book);
};
