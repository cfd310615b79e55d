// The GPU cache uploads each engine asset once and lets go of the GL objects of dead ones.
#include "frontend/render3d/gpu_cache.h"

#include "gl_fixture.h"

using namespace render3d_test;

namespace {
class GpuCacheTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(GlContext::get().ok()) << GlContext::get().error(); }
    bt::frontend::GpuCache cache;
};
}  // namespace

TEST_F(GpuCacheTest, OneUploadPerMeshWhileItLives) {
    bt::MeshPtr box = bt::Mesh::box(glm::vec3(1));
    bt::MeshPtr ball = bt::Mesh::sphere(1, 8, 4);
    const bt::frontend::GpuMesh* first = cache.mesh(box);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->triangles, 12);
    EXPECT_EQ(first->index_count, 36);
    EXPECT_EQ(cache.mesh(box), first);
    EXPECT_EQ(cache.mesh(bt::MeshPtr(box)), first);  // another handle to the same mesh
    ASSERT_NE(cache.mesh(ball), nullptr);
    EXPECT_EQ(cache.mesh_count(), 2u);
    EXPECT_EQ(cache.mesh(nullptr), nullptr);
    EXPECT_EQ(cache.mesh(std::make_shared<bt::Mesh>()), nullptr);  // empty: nothing to draw

    box.reset();
    cache.sweep();
    EXPECT_EQ(cache.mesh_count(), 1u);
    EXPECT_NE(cache.mesh(ball), nullptr);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GpuCacheTest, IndicesOutsideTheVerticesAreDropped) {
    auto bad = std::make_shared<bt::Mesh>("Bad");
    bad->positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    bad->normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    bad->uvs = {{0, 0}, {1, 0}, {0, 1}};
    bad->indices = {0, 1, 2, 0, 2, 7};
    const bt::frontend::GpuMesh* gpu = cache.mesh(bad);
    ASSERT_NE(gpu, nullptr);
    EXPECT_EQ(gpu->triangles, 1);
    EXPECT_FALSE(gpu->bounds.empty());  // taken from the positions when the mesh had none
}

TEST_F(GpuCacheTest, TexturesAreSharedAndFreed) {
    bt::TexturePtr coat = bt::Texture::checker("Coat", 8, 8, 2, {1, 0, 0, 1}, {0, 0, 1, 1});
    const GLuint name = cache.texture(coat);
    EXPECT_NE(name, 0u);
    EXPECT_EQ(cache.texture(coat), name);
    EXPECT_EQ(cache.texture(nullptr), 0u);
    EXPECT_EQ(cache.texture_count(), 1u);
    coat.reset();
    cache.sweep();
    EXPECT_EQ(cache.texture_count(), 0u);
}

// Passes look textures up after binding their own units (the surfaces bind the shadow map on
// unit 2 first): an upload must not take that binding away.
TEST_F(GpuCacheTest, AnUploadLeavesTheBindingsItFound) {
    GLuint held = 0;
    glGenTextures(1, &held);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, held);
    EXPECT_NE(cache.texture(bt::Texture::checker("New", 4, 4, 1, {1, 1, 1, 1}, {0, 0, 0, 1})), 0u);
    GLint unit = 0, bound = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(unit, GL_TEXTURE2);
    EXPECT_EQ(static_cast<GLuint>(bound), held);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glDeleteTextures(1, &held);

    GLuint vao = 0, buffer = 0;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &buffer);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    EXPECT_NE(cache.mesh(bt::Mesh::box(glm::vec3(1))), nullptr);
    GLint bound_vao = 0, bound_buffer = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &bound_vao);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound_buffer);
    EXPECT_EQ(static_cast<GLuint>(bound_vao), vao);
    EXPECT_EQ(static_cast<GLuint>(bound_buffer), buffer);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &buffer);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
