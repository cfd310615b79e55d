/*
 * Builds coloured primitives from three shared unit-sized meshes, so a requested size is applied
 * directly as local scale. Both part and block draw their material from one cache keyed by colour.
 * A part is only drawn, while a block is a box that also gets a collider.
 */
#include "scenes/destruction/world_kit.h"

#include <cstdio>

#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"

namespace bt::build {

WorldKit::WorldKit()
    : box_(Mesh::box(glm::vec3(1.0f))), sphere_(Mesh::sphere(0.5f, 12, 8)), cylinder_(Mesh::cylinder(0.5f, 1.0f, 12)) {}

const MeshPtr& WorldKit::mesh(Shape shape) const {
    switch (shape) {
        case Shape::Sphere: return sphere_;
        case Shape::Cylinder: return cylinder_;
        case Shape::Box: break;
    }
    return box_;
}

// Objects of the same colour share one material, so changing it on one object recolours them all.
MaterialPtr WorldKit::material(uint32_t rgb) {
    MaterialPtr& m = materials_[rgb];
    if (!m) {
        char name[16];
        std::snprintf(name, sizeof name, "Paint %06X", static_cast<unsigned>(rgb & 0xFFFFFFu));
        m = std::make_shared<Material>(name, Shading::Lit);
        // Splits 0xRRGGBB into channels from 0 to 1: 0xFFEB3B gives 255, 235, 59, or about 1.0,
        // 0.92, 0.23.
        m->color = Color(static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                         static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f);
    }
    return m;
}

GameObject& WorldKit::part(GameObject& parent, std::string name, Shape shape, const glm::vec3& size,
                           const glm::vec3& position, uint32_t rgb, const glm::vec3& euler_degrees) {
    GameObject& o = parent.create_child(std::move(name));
    o.transform().set_local_position(position);
    o.transform().set_local_euler_angles(euler_degrees);
    // Children added under this object inherit the scale, so their sizes and positions are
    // fractions of it.
    o.transform().set_local_scale(size);
    auto& r = o.add_component<MeshRenderer>();
    r.mesh = mesh(shape);
    r.material = material(rgb);
    return o;
}

GameObject& WorldKit::block(GameObject& parent, std::string name, const glm::vec3& size, const glm::vec3& position,
                            uint32_t rgb) {
    GameObject& o = parent.create_child(std::move(name));
    o.transform().set_local_position(position);
    auto& r = o.add_component<MeshRenderer>();
    r.mesh = box_;
    r.material = material(rgb);
    o.transform().set_local_scale(size);  // the collider's unit box follows the scale
    o.add_component<BoxCollider>();
    return o;
}

}  // namespace bt::build
