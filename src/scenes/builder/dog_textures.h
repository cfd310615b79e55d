// The dogs' coats: one procedural texture per dog, made from the coat colour in content, and
// the material every dog model shares (Dog_material_set swaps its textures).
#pragma once

#include <vector>

#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "scenes/content/game_content.h"

namespace bt::build {

// Entry i is dog i's coat: a checker of its colour and a darker shade of it, named "Coat <name>".
std::vector<TexturePtr> make_dog_textures(const GameContent& content);
MaterialPtr make_dog_material();

}  // namespace bt::build
