/*
 * Builds a course marker from shared parts: an upright glowing ring inside a trigger box, a disc
 * on the ground, a dotted trail leading to it, and a separate one-shot burst of sparks. The
 * constructor makes the meshes and materials once, and every ring from the same factory draws with
 * them, so changing one of those materials recolours all its rings. Building a ring creates the
 * root and trigger first, then the look, the glow and the trail, and finally hands these to the
 * component that holds references to them. Rings and bursts are both returned inactive, so the
 * caller has to switch them on.
 */
#include "scenes/prefabs/checkpoint_ring.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/particles/particle_system.h"
#include "engine/physics/box_collider.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "game/destruction/CheckpointRing.h"
#include "game/destruction/LevelStepHook.h"
#include "game/destruction/LevelTaskHandler.h"

using namespace bt;

namespace {
constexpr Color kCore{0.25f, 0.9f, 1.0f, 1.0f};  // a bright cyan: light at dusk, clear on pale paving
constexpr Color kHaze{0.25f, 0.85f, 1.0f, 0.28f};
constexpr Color kFloor{0.25f, 0.85f, 1.0f, 0.30f};
constexpr Color kDots{0.45f, 0.95f, 1.0f, 0.80f};
// Must stay below the ring's radius, because the torus builder returns an empty mesh for a tube as
// wide as its ring.
constexpr float kHaloTube = 0.4f;
constexpr int kBeads = 4;  // sparks on the ring, which show it turning
constexpr float kBeadSize = 0.36f;
constexpr float kDiscDiameter = 3.2f;
constexpr float kTrailLead = 1.2f;  // metres clear of where the trail starts
constexpr float kTrailStop = 2.0f;  // metres clear of the ring

MaterialPtr material(const char* name, Shading shading, const Color& color) {
    auto m = std::make_shared<Material>(name, shading);
    m->color = color;
    return m;
}

MeshRenderer& draw(GameObject& o, const MeshPtr& mesh, const MaterialPtr& material) {
    auto& r = o.add_component<MeshRenderer>();
    r.mesh = mesh;
    r.material = material;
    // Light and haze: nothing to shade the ground with.
    r.cast_shadows = false;
    r.receive_shadows = false;
    return r;
}
}  // namespace

CheckpointRingFactory::CheckpointRingFactory()
    : ring_(torus(kRadius, kTube, 48, 10)),
      halo_(torus(kRadius, kHaloTube, 48, 12)),
      disc_(Mesh::cylinder(0.5f, 1.0f, 32)),
      dot_(Mesh::cylinder(0.5f, 1.0f, 10)),
      bead_(Mesh::sphere(0.5f, 10, 6)),
      core_(material("Checkpoint Ring", Shading::Unlit, kCore)),
      haze_(material("Checkpoint Halo", Shading::Transparent, kHaze)),
      floor_(material("Checkpoint Glow", Shading::Transparent, kFloor)),
      dots_(material("Checkpoint Trail", Shading::Transparent, kDots)),
      sparks_(material("Checkpoint Sparks", Shading::Unlit, Color::white())) {}

// The ring lies in the xy plane with its hole along z. The first row and column of vertices are
// repeated at the end so the uvs can reach 1 at the seam: 48 segments and 10 sides give 49 x 11 =
// 539 vertices and 960 triangles.
MeshPtr CheckpointRingFactory::torus(float radius, float tube, int segments, int sides) {
    auto mesh = std::make_shared<Mesh>("Torus");
    // Written as negated comparisons so that NaN is refused too; bad sizes give a mesh with no
    // vertices instead of a null pointer.
    if (!(radius > 0) || !(tube > 0) || tube >= radius || segments < 3 || sides < 3) return mesh;
    const float two_pi = glm::two_pi<float>();
    for (int i = 0; i <= segments; ++i) {
        const float u = two_pi * static_cast<float>(i) / static_cast<float>(segments);
        const glm::vec3 out(std::cos(u), std::sin(u), 0);
        for (int j = 0; j <= sides; ++j) {
            const float v = two_pi * static_cast<float>(j) / static_cast<float>(sides);
            const glm::vec3 normal = out * std::cos(v) + glm::vec3(0, 0, std::sin(v));
            mesh->positions.push_back(out * radius + normal * tube);
            mesh->normals.push_back(normal);
            mesh->uvs.emplace_back(static_cast<float>(i) / static_cast<float>(segments),
                                   static_cast<float>(j) / static_cast<float>(sides));
        }
    }
    // Vertices are stored one tube circle after another, sides + 1 to a circle: with 10 sides, (1,
    // 0) is vertex 11.
    const auto at = [sides](int i, int j) { return static_cast<uint32_t>(i * (sides + 1) + j); };
    // Each triangle is wound so that its face points out of the tube (see mesh.h).
    const auto triangle = [&](uint32_t a, uint32_t b, uint32_t c) {
        const glm::vec3& pa = mesh->positions[a];
        const glm::vec3 face = glm::cross(mesh->positions[b] - pa, mesh->positions[c] - pa);
        const glm::vec3 out = mesh->normals[a] + mesh->normals[b] + mesh->normals[c];
        // Swapping two corners reverses the winding, so callers may pass the corners in either
        // order.
        if (glm::dot(face, out) < 0) std::swap(b, c);
        mesh->indices.insert(mesh->indices.end(), {a, b, c});
    };
    for (int i = 0; i < segments; ++i)
        for (int j = 0; j < sides; ++j) {
            triangle(at(i, j), at(i + 1, j), at(i + 1, j + 1));
            triangle(at(i, j), at(i + 1, j + 1), at(i, j + 1));
        }
    mesh->recalculate_bounds();
    return mesh;
}

CheckpointRingParts CheckpointRingFactory::build(GameObject& parent, std::string name, const glm::vec3& position,
                                                 const glm::vec3& from) {
    GameObject& root = parent.create_child(std::move(name));
    root.transform().set_local_position(position);
    auto& volume = root.add_component<BoxCollider>();
    volume.is_trigger = true;
    volume.size = {kVolumeSide, kVolumeHeight, kVolumeSide};
    // Raised by half its height, so the box stands on the root's ground level. It sits on the
    // root, so turning the look does not turn it.
    volume.center = {0, kVolumeHeight * 0.5f, 0};
    // The hook first: the checkpoint switches the volume off, which ends the report.
    auto& hook = root.add_component<LevelStepHook>();
    auto& checkpoint = root.add_component<LevelTaskHandler>();

    GameObject& look = root.create_child("Look");
    look.transform().set_local_position({0, kCentreHeight, 0});
    // Yaw that points the hole along the way in, so the ring is met face on: coming from the
    // origin to (5, 0, 0) gives atan2(5, 0), or 90 degrees. Within a millimetre there is no
    // direction to take, and the look stays unturned.
    if (glm::vec2 way(position.x - from.x, position.z - from.z); glm::length(way) > 1e-3f)
        look.transform().set_local_euler_angles({0, glm::degrees(std::atan2(way.x, way.y)), 0});
    draw(look, ring_, core_);
    draw(look.create_child("Halo"), halo_, haze_);
    for (int i = 0; i < kBeads; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / kBeads;
        GameObject& bead = look.create_child("Spark_" + std::to_string(i));
        // On the centre line of the tube, at 0, 90, 180 and 270 degrees. As children of the look
        // they turn with it.
        bead.transform().set_local_position({kRadius * std::cos(a), kRadius * std::sin(a), 0});
        bead.transform().set_local_scale(glm::vec3(kBeadSize));
        draw(bead, bead_, sparks_);
    }
    auto& light = look.add_component<Light>();
    light.light_type = LightType::Point;
    light.color = {0.45f, 0.95f, 1.0f, 1};
    light.range = 7;
    light.intensity = 1.4f;

    GameObject& glow = root.create_child("Glow");
    glow.transform().set_local_position({0, 0.025f, 0});
    glow.transform().set_local_scale({kDiscDiameter, 0.01f, kDiscDiameter});
    draw(glow, disc_, floor_);

    // Has to run before the lookup of "Trail" below. That child exists even when the way is too
    // short for dots.
    trail(root, position, from);

    auto& ring = root.add_component<CheckpointRing>();
    ring.look = Ref<GameObject>(&look);
    ring.glow = Ref<GameObject>(&glow);
    ring.trail = Ref<GameObject>(root.find_child("Trail"));
    ring.trigger = Ref<Collider>(&volume);
    root.set_active(false);
    return {root, hook, checkpoint};
}

void CheckpointRingFactory::trail(GameObject& ring, const glm::vec3& position, const glm::vec3& from) {
    GameObject& trail = ring.create_child("Trail");
    glm::vec3 way = position - from;
    way.y = 0;
    const float length = std::hypot(way.x, way.z);  // no overflow on the way to a far ring
    // The finite test also catches NaN, which passes the first comparison.
    if (length <= kTrailLead + kTrailStop || !std::isfinite(length)) return;
    const glm::vec3 along = way / length;
    // Counted, not stepped along in floats: far away a step of 1.5 m no longer moves a float.
    const float span = length - kTrailLead - kTrailStop;
    // The cap is applied while still a float, so a huge distance cannot overflow the int. With a
    // 1.5 m step, 20 m leaves a span of 16.8 m and gives 11 + 1 = 12 dots, the last 17.7 m along,
    // if the cap allows that many.
    const int dots = static_cast<int>(std::min(span / kTrailStep, static_cast<float>(kMostTrailDots - 1))) + 1;
    // At the cap the dots spread out instead, and the last one still lands at the stop distance.
    const float step = dots < kMostTrailDots ? kTrailStep : span / static_cast<float>(dots - 1);
    for (int n = 0; n < dots; ++n) {
        // In the ring's space: the ring's root stands at `position` unturned and unscaled.
        const glm::vec3 p = from + along * (kTrailLead + step * static_cast<float>(n)) - position;
        GameObject& dot = trail.create_child("Dot_" + std::to_string(n));
        dot.transform().set_local_position({p.x, 0.03f, p.z});
        dot.transform().set_local_scale({0.38f, 0.01f, 0.38f});
        draw(dot, dot_, dots_);
    }
}

// The burst starts level with the lowest point of the ring's centre line. It hangs under the given
// parent, not under a ring, and plays when it is activated.
GameObject& CheckpointRingFactory::sparkle(GameObject& parent, std::string name, const glm::vec3& position) {
    GameObject& burst = parent.create_child(std::move(name));
    burst.transform().set_local_position(position + glm::vec3(0, kCentreHeight - kRadius, 0));
    burst.transform().set_local_euler_angles({-90, 0, 0});  // forward points up
    auto& sparks = burst.add_component<ParticleSystem>();
    sparks.looping = false;
    sparks.play_on_awake = true;
    sparks.duration = 1.2f;
    sparks.start_lifetime = 1.1f;
    sparks.start_speed = 6.0f;
    sparks.start_size = 0.12f;
    sparks.gravity_modifier = 0.6f;
    sparks.rate_over_time = 0;
    // All 56 sparks leave at once, within the limit of 64 below, and nothing follows because the
    // steady rate is zero.
    sparks.bursts = {ParticleBurst{0, 56}};
    sparks.cone_angle = 55;
    sparks.max_particles = 64;
    sparks.start_color = {0.7f, 1.0f, 1.0f, 1.0f};
    sparks.color_over_lifetime = true;
    sparks.end_color = {0.3f, 0.9f, 1.0f, 0.0f};
    burst.set_active(false);
    return burst;
}
