// The memory an asset's data takes on the CPU, for the asset cache's figures.
#pragma once

#include <cstddef>

namespace bt {

class AudioClip;
class Mesh;
class Texture;

std::size_t asset_bytes(const Mesh& mesh);
std::size_t asset_bytes(const Texture& texture);
std::size_t asset_bytes(const AudioClip& clip);

}  // namespace bt
