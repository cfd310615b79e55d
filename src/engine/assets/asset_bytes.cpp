/*
 * Estimates an asset's CPU memory as the object itself plus the buffers its name and arrays have
 * reserved.
 */
#include "engine/assets/asset_bytes.h"

#include "engine/audio/audio_clip.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace bt {

namespace {
// Uses capacity, not size, because reserved room takes memory too: 60 four-byte items in room for
// 100 count as 400 bytes.
template <typename V>
std::size_t bytes_of(const V& v) {
    return v.capacity() * sizeof(typename V::value_type);
}
}  // namespace

std::size_t asset_bytes(const Mesh& mesh) {
    return sizeof(Mesh) + mesh.name.capacity() + bytes_of(mesh.positions) + bytes_of(mesh.normals) +
           bytes_of(mesh.uvs) + bytes_of(mesh.indices);
}

std::size_t asset_bytes(const Texture& texture) {
    return sizeof(Texture) + texture.name().capacity() + bytes_of(texture.pixels());
}

std::size_t asset_bytes(const AudioClip& clip) {
    return sizeof(AudioClip) + clip.name().capacity() + bytes_of(clip.samples());
}

}  // namespace bt
