/*
 * Uploads meshes and textures to GL on the first request and returns the same GL objects on later
 * ones. A look-up by address is trusted only after same_owner confirms the entry belongs to the
 * asset passed in; otherwise the old GL objects are deleted and the asset is uploaded anew. The
 * death of an asset frees nothing by itself: its GL objects wait for sweep(), clear(), the
 * destructor or a look-up at the same address. Uploading and freeing both call GL, so the context
 * has to be current.
 */
#include "frontend/render3d/gpu_cache.h"

#include <vector>

namespace bt::frontend {

namespace {
// The same asset, or a new one that happens to live where a dead one did.
template <typename T>
bool same_owner(const std::weak_ptr<T>& entry, const std::shared_ptr<T>& asset) {
    // When neither side orders before the other, both share one control block. The weak_ptr keeps
    // a dead asset's block allocated, so a new asset at the same address has a different block and
    // fails this test.
    return !entry.expired() && !entry.owner_before(asset) && !asset.owner_before(entry);
}
}  // namespace

GpuCache::~GpuCache() { clear(); }

// The returned pointer refers into the map. Later insertions leave it valid, since unordered_map
// never moves its elements, but it dangles once sweep(), clear() or a replacement erases the
// entry. A hit compares the owner only, not the mesh's contents.
const GpuMesh* GpuCache::mesh(const MeshPtr& mesh) {
    if (!mesh || mesh->empty()) return nullptr;
    auto it = meshes_.find(mesh.get());
    if (it != meshes_.end()) {
        if (same_owner(it->second.owner, mesh)) return &it->second.gpu;
        // GpuMesh holds bare GL names and has no destructor, so erasing the entry without this
        // would leak its three GL objects.
        release(it->second.gpu);
        meshes_.erase(it);
    }
    MeshEntry& entry = meshes_[mesh.get()];
    entry.owner = mesh;
    entry.gpu = upload(*mesh);
    return &entry.gpu;
}

GLuint GpuCache::texture(const TexturePtr& texture) {
    if (!texture) return 0;
    auto it = textures_.find(texture.get());
    if (it != textures_.end()) {
        if (same_owner(it->second.owner, texture)) return it->second.name;
        glDeleteTextures(1, &it->second.name);
        textures_.erase(it);
    }
    TextureEntry& entry = textures_[texture.get()];
    entry.owner = texture;
    // Only the GL name is kept, so callers hold a plain number that stops being valid when the
    // entry is freed.
    entry.name = upload(*texture);
    // RGBA8 and its mipmaps, a third more.
    entry.bytes = static_cast<std::size_t>(texture->width()) * static_cast<std::size_t>(texture->height()) * 4 * 4 / 3;
    return entry.name;
}

GpuCache::Swept GpuCache::sweep() {
    Swept swept;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.owner.expired()) {
            ++swept.meshes;
            swept.bytes += it->second.gpu.bytes;
            release(it->second.gpu);
            // Erasing invalidates the iterator, so the loop goes on from the one erase returns and
            // advances by itself only for live entries.
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.owner.expired()) {
            ++swept.textures;
            swept.bytes += it->second.bytes;
            glDeleteTextures(1, &it->second.name);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    return swept;
}

std::size_t GpuCache::bytes() const {
    std::size_t total = 0;
    for (const auto& [key, entry] : meshes_) total += entry.gpu.bytes;
    for (const auto& [key, entry] : textures_) total += entry.bytes;
    return total;
}

void GpuCache::clear() {
    for (auto& [key, entry] : meshes_) release(entry.gpu);
    for (auto& [key, entry] : textures_) glDeleteTextures(1, &entry.name);
    meshes_.clear();
    textures_.clear();
}

// Zeroes the names after deleting them; GL ignores name 0, so releasing the same GpuMesh twice
// does nothing more.
void GpuCache::release(GpuMesh& gpu) {
    glDeleteVertexArrays(1, &gpu.vao);
    glDeleteBuffers(1, &gpu.vertices);
    glDeleteBuffers(1, &gpu.indices);
    gpu = GpuMesh{};
}

GpuMesh GpuCache::upload(const Mesh& mesh) {
    // Interleaved: position, normal, uv. Missing normals or uvs (a malformed mesh) read as +y and 0.
    std::vector<float> data;
    data.reserve(mesh.positions.size() * 8);
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const glm::vec3& p = mesh.positions[i];
        const glm::vec3 n = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
        const glm::vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0);
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    // Indices past the vertices would read outside the buffer: drop those triangles.
    std::vector<std::uint32_t> indices;
    indices.reserve(mesh.indices.size());
    const std::size_t count = mesh.positions.size();
    // Adding 2 to t, rather than subtracting 2 from the unsigned size, keeps a list of fewer than
    // three indices from wrapping round. One or two left over at the end are dropped: 7 indices
    // give t = 0 and 3.
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        if (a < count && b < count && c < count) indices.insert(indices.end(), {a, b, c});
    }

    // The vertex array and buffer bound before are put back afterwards, as for textures.
    GLint previous_vao = 0, previous_buffer = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &previous_vao);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &previous_buffer);
    GpuMesh gpu;
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vertices);
    glGenBuffers(1, &gpu.indices);
    glBindVertexArray(gpu.vao);
    // Has to be bound before the attribute pointers are set, because each glVertexAttribPointer
    // records the array buffer bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    // The element buffer binding is stored in the vertex array, so it is made while gpu.vao is
    // bound and needs no restoring afterwards.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    // 32 bytes a vertex: position at byte 0, normal at 12, uv at 24. It must match the order in
    // which the floats were pushed above.
    constexpr GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
    glBindVertexArray(static_cast<GLuint>(previous_vao));
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(previous_buffer));
    gpu.index_count = static_cast<GLsizei>(indices.size());
    // Counted from the indices that were kept, not from the mesh's own. A quad of 4 vertices and 6
    // indices takes 4 * 32 + 6 * 4 = 152 bytes and has 2 triangles.
    gpu.bytes = data.size() * sizeof(float) + indices.size() * sizeof(std::uint32_t);
    gpu.triangles = static_cast<long>(indices.size() / 3);
    gpu.bounds = mesh.bounds;
    if (gpu.bounds.empty())  // bounds not recalculated after an edit: take them from the positions
        for (const glm::vec3& p : mesh.positions) gpu.bounds.encapsulate(p);
    return gpu;
}

GLuint GpuCache::upload(const Texture& texture) {
    // A look-up can come in the middle of a pass, with the active unit holding what the pass
    // bound there (the shadow map's unit, say): that binding is put back afterwards.
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.pixels().data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    return name;
}

}  // namespace bt::frontend
