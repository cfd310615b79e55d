// The audio service object as the menu scene lays it out: seven channel children (the seventh
// plays the event effects), the listener on the service's own object, the rendered clips and
// the effects assigned.
#pragma once

#include "engine/core/scene.h"
#include "game/core/GameSounds.h"

class SoundManager_Script;

SoundManager_Script& build_sound_manager(bt::Scene& scene, const GameSounds& sounds);
