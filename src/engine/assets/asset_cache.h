// AssetCache: the engine's cache of procedural assets (meshes, textures and audio clips made
// from parameters), so each scene load and each builder asking for the same box, checker or
// tone shares one copy. The procedural makers (Mesh::box and the others, Texture::solid,
// checker and gradient, the synth clips) go through the running engine's cache when it has
// one, and make a fresh asset otherwise.
//
// The cache keeps what it made after its last user let go (a later scene asking again gets it
// at once) until unload_unused(): the platform's low-memory warning, through
// Device::unload_unused_assets(). That frees every cached asset nothing refers to any more,
// returns the freed heap to the system where the C library can, and logs one line of figures.
// A renderer's GPU copies follow the leases (see AssetShelf): they go when the last user does,
// and the window's renderer sweeps them at once after an unload.
#pragma once

#include <cstddef>
#include <string>

#include "engine/assets/asset_shelf.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/service.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace bt {

class AssetCache : public Service {
public:
    // The running engine's cache; null without an engine or when none was installed.
    static AssetCache* current();

    template <typename Make>
    MeshPtr mesh(const std::string& key, Make&& make) {
        return meshes_.get(key, std::forward<Make>(make));
    }
    template <typename Make>
    TexturePtr texture(const std::string& key, Make&& make) {
        return textures_.get(key, std::forward<Make>(make));
    }
    template <typename Make>
    AudioClipPtr clip(const std::string& key, Make&& make) {
        return clips_.get(key, std::forward<Make>(make));
    }

    struct Figures {
        AssetTally meshes, textures, clips;
        AssetTally total() const {
            AssetTally t = meshes;
            t += textures;
            t += clips;
            return t;
        }
    };
    Figures held() const;    // everything cached
    Figures unused() const;  // what nothing outside the cache refers to

    // Frees the unused assets and logs the figures; what was freed.
    Figures unload_unused();
    int unloads() const { return unloads_; }

private:
    AssetShelf<Mesh> meshes_;
    AssetShelf<Texture> textures_;
    AssetShelf<AudioClip> clips_;
    int unloads_ = 0;
};

}  // namespace bt
