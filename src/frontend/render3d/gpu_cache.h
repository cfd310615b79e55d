// GpuCache: the GL buffers of the engine's meshes and the GL textures of its textures, made on
// first use and kept while the engine's asset lives. Entries are keyed by the asset's address
// and hold a weak_ptr to it, so an asset that died (or a new one at a dead one's address) is
// noticed; sweep() frees the GL objects of the dead ones. An asset from the engine's AssetCache
// counts as dead once its last user lets go (the weak_ptr watches the cache's lease), so its GL
// copy never outlasts the CPU asset being freed. A look-up that uploads leaves the active
// texture unit's binding, the vertex array and the array buffer bound as it found them.
#pragma once

#include <GLES3/gl3.h>

#include <cstddef>
#include <memory>
#include <unordered_map>

#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace bt::frontend {

struct GpuMesh {
    GLuint vao = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    GLsizei index_count = 0;
    long triangles = 0;
    Bounds bounds;   // object space
    std::size_t bytes = 0;  // of its two buffers
};

class GpuCache {
public:
    GpuCache() = default;
    ~GpuCache();
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;

    // Null for a null or empty mesh. The mesh's vertex array has positions at attribute 0,
    // normals at 1 and uvs at 2; the caller points attributes 3 and up at its instance data.
    const GpuMesh* mesh(const MeshPtr& mesh);
    // The texture's GL name, mipmapped and repeating; 0 for a null texture.
    GLuint texture(const TexturePtr& texture);

    // Frees what belongs to assets that no longer exist; what was freed.
    struct Swept {
        std::size_t meshes = 0, textures = 0, bytes = 0;
    };
    Swept sweep();
    void clear();

    std::size_t mesh_count() const { return meshes_.size(); }
    std::size_t texture_count() const { return textures_.size(); }
    std::size_t bytes() const;  // buffers and textures held (with their mipmaps)

private:
    struct MeshEntry {
        std::weak_ptr<const Mesh> owner;
        GpuMesh gpu;
    };
    struct TextureEntry {
        std::weak_ptr<const Texture> owner;
        GLuint name = 0;
        std::size_t bytes = 0;
    };

    static void release(GpuMesh& gpu);
    static GpuMesh upload(const Mesh& mesh);
    static GLuint upload(const Texture& texture);

    std::unordered_map<const Mesh*, MeshEntry> meshes_;
    std::unordered_map<const Texture*, TextureEntry> textures_;
};

}  // namespace bt::frontend
