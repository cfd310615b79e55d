/*
 * Builds drawn objects from a mesh and a material. solid_box() goes through mesh_object() and adds
 * a collider, so both place objects the same way.
 */
#include "scenes/builder/world_builder.h"

#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"

namespace bt::build {

MaterialPtr colour_material(std::string name, const Color& colour) {
    // A new material on each call, so recolouring one box leaves the others alone.
    auto m = std::make_shared<Material>(std::move(name));
    m->color = colour;
    return m;
}

GameObject& mesh_object(Scene& scene, GameObject* parent, std::string name, MeshPtr mesh, MaterialPtr material,
                        const glm::vec3& local_position) {
    // `scene` is used only when there is no parent; the position is then relative to the scene's
    // origin.
    GameObject& o = parent ? parent->create_child(std::move(name)) : scene.create_object(std::move(name));
    o.transform().set_local_position(local_position);
    auto& r = o.add_component<MeshRenderer>();
    r.mesh = std::move(mesh);
    r.material = std::move(material);
    return o;
}

GameObject& solid_box(Scene& scene, GameObject* parent, std::string name, const glm::vec3& position,
                      const glm::vec3& size, const Color& colour) {
    // `name` is copied for both the object and the material; moving it into one could leave the
    // other empty.
    GameObject& o = mesh_object(scene, parent, name, Mesh::box(size), colour_material(name, colour), position);
    o.add_component<BoxCollider>().size = size;
    return o;
}

}  // namespace bt::build
