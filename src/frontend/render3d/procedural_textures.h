// Procedural textures the renderer makes for surfaces that come without one: the sky's cloud
// cover and the grass of a terrain that has no material. Built once, from value noise.
#pragma once

#include "engine/render/texture.h"

namespace bt::frontend {

// A lat-long map (u around the sky, v from the nadir to the zenith); alpha is the cloud cover.
TexturePtr make_cloud_texture(int width, int height);
// Tileable green with light and dark speckles.
TexturePtr make_grass_texture(int size);

}  // namespace bt::frontend
