// The builder of scene 0, the menu: its screens, the dog carousel with its stands, the wallet,
// the audio service, the consent component, the camera, lights and the turning sky.
#pragma once

#include "engine/core/engine.h"
#include "game/core/GameSounds.h"
#include "scenes/content/game_content.h"

// Registers the menu as build index 0. The content and sounds must outlive the engine's use
// of the builder (the app keeps both for the whole run).
void register_menu_scene(bt::Engine& engine, const bt::GameContent& content, const GameSounds& sounds);
