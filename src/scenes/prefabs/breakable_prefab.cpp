#include "scenes/prefabs/breakable_prefab.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/GameLayers.h"
#include "game/destruction/destruction.h"
#include "scenes/builder/layers.h"

namespace bt::build {

namespace {

constexpr float kOverlap = 0.07f;  // metres on every axis: a part inside another is not cut

// One drawn part of the look, in the prop's space.
struct Part {
    Shape shape = Shape::Box;
    glm::vec3 centre{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 size{1.0f};  // edges, or diameters and height
    MaterialPtr material;
    glm::vec3 lo{0.0f}, hi{0.0f};  // its box in the prop's space
    float volume() const { return size.x * size.y * size.z; }
};

using Piece = Part;

// A fixed spread in [0, 1] per fragment, so building a scene draws no random numbers.
float spread(uint32_t index, uint32_t salt) {
    uint32_t h = (index + 1) * 2654435761u ^ (salt + 1) * 40503u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFFu);
}

// The rotation that turns +z (forward) onto the unit vector `to`.
glm::quat forward_onto(const glm::vec3& to) {
    const glm::vec3 z(0, 0, 1);
    const float d = glm::dot(z, to);
    if (d < -0.9999f) return glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));
    const glm::vec3 axis = glm::cross(z, to);
    return glm::normalize(glm::quat(1 + d, axis.x, axis.y, axis.z));
}

void bound(Part& p) {
    // Half extents of the turned box along the prop's axes.
    const glm::mat3 m = glm::mat3_cast(p.rotation);
    const glm::vec3 half = p.size * 0.5f;
    glm::vec3 e(0.0f);
    for (int i = 0; i < 3; ++i) e += glm::abs(m[i]) * half[i];
    p.lo = p.centre - e;
    p.hi = p.centre + e;
}

std::vector<Part> drawn_parts(const WorldKit& kit, const GameObject& look) {
    std::vector<Part> parts;
    const Transform& lt = look.transform();
    for (const auto& child : look.children()) {
        auto* r = child->get_component<MeshRenderer>();
        if (!r || !r->mesh) continue;
        Part p;
        p.shape = r->mesh == kit.mesh(Shape::Sphere)     ? Shape::Sphere
                  : r->mesh == kit.mesh(Shape::Cylinder) ? Shape::Cylinder
                                                         : Shape::Box;
        const Transform& t = child->transform();
        p.centre = glm::vec3(lt.local_matrix() * glm::vec4(t.local_position(), 1));
        p.rotation = lt.local_rotation() * t.local_rotation();
        p.size = t.local_scale() * lt.local_scale();
        p.material = r->material;
        bound(p);
        parts.push_back(p);
    }
    return parts;
}

bool deep_inside(const Part& a, const Part& b) {
    const glm::vec3 depth = glm::min(a.hi, b.hi) - glm::max(a.lo, b.lo);
    return depth.x > kOverlap && depth.y > kOverlap && depth.z > kOverlap;
}

// `p` cut into up to `count` (1, 2, 4 or 8) cells along its longest sides, each drawn a little
// smaller than its cell so neighbours do not start inside each other.
void cut(const Part& p, int count, std::vector<Piece>& out) {
    std::array<int, 3> order = {0, 1, 2};
    std::sort(order.begin(), order.end(), [&p](int a, int b) { return p.size[a] > p.size[b]; });
    glm::ivec3 n(1);
    const int cuts = count >= 8 ? 3 : count >= 4 ? 2 : count >= 2 ? 1 : 0;
    for (int k = 0; k < cuts; ++k) {
        const int axis = order[static_cast<std::size_t>(k)];
        if (p.size[axis] >= BreakableMaker::kMinCut) n[axis] = 2;
    }
    const bool whole = n == glm::ivec3(1);
    const glm::vec3 cell = p.size / glm::vec3(n);
    for (int i = 0; i < n.x; ++i)
        for (int j = 0; j < n.y; ++j)
            for (int k = 0; k < n.z; ++k) {
                Piece piece = p;
                // Cut cylinders come apart in planks; spheres in rounded chunks.
                if (!whole && p.shape == Shape::Cylinder) piece.shape = Shape::Box;
                const glm::vec3 offset = (glm::vec3(i, j, k) + 0.5f) * cell - p.size * 0.5f;
                piece.centre = p.centre + p.rotation * offset;
                piece.size = cell * BreakableMaker::kGap;
                bound(piece);
                out.push_back(piece);
            }
}

// The pieces of the look: the biggest parts get most of the budget, a part mostly inside a
// bigger one (a hoop, a band) and the tiniest bits only disappear.
std::vector<Piece> pieces_of(std::vector<Part> parts, int budget) {
    std::stable_sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return a.volume() > b.volume(); });
    float total = 0;
    for (const Part& p : parts) total += p.volume();
    std::vector<Part> kept;
    std::vector<Piece> out;
    for (const Part& p : parts) {
        if (std::max({p.size.x, p.size.y, p.size.z}) < BreakableMaker::kMinPart) continue;
        if (std::any_of(kept.begin(), kept.end(), [&p](const Part& k) { return deep_inside(p, k); })) continue;
        kept.push_back(p);
        const float share = total > 0 ? static_cast<float>(budget) * p.volume() / total : 1.0f;
        cut(p, share >= 8 ? 8 : share >= 4 ? 4 : share >= 2 ? 2 : 1, out);
    }
    return out;
}

void bounds_of(const std::vector<Part>& parts, glm::vec3& lo, glm::vec3& hi) {
    lo = glm::vec3(1e9f);
    hi = glm::vec3(-1e9f);
    for (const Part& p : parts) {
        lo = glm::min(lo, p.lo);
        hi = glm::max(hi, p.hi);
    }
    if (parts.empty()) lo = hi = glm::vec3(0.0f);
}

// A burst of dust and splinters in the prop's colour, thrown up when the effect is shown.
void dust(GameObject& prop, const glm::vec3& at, const Color& colour) {
    GameObject& fx = prop.create_child("Break_FX");
    fx.transform().set_local_position(at);
    fx.transform().set_local_euler_angles({-90, 0, 0});  // its forward points up
    auto& ps = fx.add_component<ParticleSystem>();
    ps.looping = false;
    ps.play_on_awake = true;
    ps.duration = 0.2f;
    ps.rate_over_time = 0;
    ps.bursts = {{0.0f, 36}};
    ps.start_speed = 3.5f;
    ps.start_lifetime = 0.9f;
    ps.start_size = 0.16f;
    ps.gravity_modifier = 0.8f;
    ps.cone_angle = 75;
    ps.max_particles = 48;
    const Color light{colour.r + (1 - colour.r) * 0.25f, colour.g + (1 - colour.g) * 0.25f,
                      colour.b + (1 - colour.b) * 0.25f, 0.95f};
    ps.start_color = light;
    ps.color_over_lifetime = true;
    ps.end_color = {light.r, light.g, light.b, 0};
    fx.set_active(false);
}

}  // namespace

::destruction& BreakableMaker::make(GameObject& prop, const BreakableSettings& settings) {
    GameObject* look = prop.child_count() > 0 ? prop.child(0) : nullptr;
    const std::vector<Part> parts = look ? drawn_parts(kit_, *look) : std::vector<Part>{};
    glm::vec3 lo, hi;
    bounds_of(parts, lo, hi);

    // The solid box is the hit handler's trigger where there is one, so the dog never touches
    // the prop without also being counted; it stops at the prop's foot.
    BoxCollider* trigger = nullptr;
    for (BoxCollider* c : prop.get_components<BoxCollider>())
        if (c->is_trigger) trigger = c;
    glm::vec3 solid_lo = lo, solid_hi = hi;
    if (trigger) {
        solid_lo = trigger->center - trigger->size * 0.5f;
        solid_hi = trigger->center + trigger->size * 0.5f;
        solid_lo.y = std::max(solid_lo.y, lo.y);
    }
    auto& body = prop.add_component<Rigidbody>();
    body.set_mass(settings.mass);
    body.set_kinematic(settings.anchored);
    auto& solid = prop.add_component<BoxCollider>();
    solid.center = (solid_lo + solid_hi) * 0.5f;
    solid.size = glm::max(solid_hi - solid_lo, glm::vec3(0.05f));

    auto& breaks = prop.add_component<destruction>();
    breaks.Health = settings.Health;
    breaks.strength = settings.strength;
    breaks.BreakByClick = settings.BreakByClick;
    breaks.AutoDestroy = settings.AutoDestroy;
    breaks.AutoDestTime = settings.AutoDestTime;
    if (coin_) breaks.Coin = Ref<GameObject>(coin_);
    if (look)
        for (const auto& part : look->children()) breaks.HidingObjs.emplace_back(part.get());

    // Thrown from a point low in the prop, so every piece also goes up.
    const glm::vec3 middle = (lo + hi) * 0.5f;
    const glm::vec3 origin = middle - glm::vec3(0, 0.35f * (hi.y - lo.y), 0);
    const float step = static_cast<float>(Time::kFixedDelta);
    GameObject& group = prop.create_child("Fragments");
    float inertia = 0;
    const std::vector<Piece> pieces = pieces_of(parts, settings.fragment_budget);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        const auto n = static_cast<uint32_t>(i);
        glm::vec3 away = p.centre - origin;
        away += glm::vec3(spread(n, 1) - 0.5f, 0, spread(n, 2) - 0.5f) * 0.3f;  // no two alike
        away = glm::length(away) > 1e-4f ? glm::normalize(away) : glm::vec3(0, 1, 0);
        away.y = std::max(away.y, 0.35f);
        away = glm::normalize(away);
        const glm::quat aim = forward_onto(-away);  // the push is along the fragment's back

        GameObject& chunk = group.create_child("Chunk_" + std::to_string(i));
        chunk.transform().set_local_position(p.centre);
        chunk.transform().set_local_rotation(aim);
        // A mass that makes the push throw it at its own speed.
        const float speed = kFlingSpeedMin + (kFlingSpeedMax - kFlingSpeedMin) * spread(n, 3);
        const float mass = breaks.ExplosionForce * step / speed;
        auto& rb = chunk.add_component<Rigidbody>();
        rb.set_mass(mass);
        rb.set_drag(0.05f);
        rb.set_angular_drag(0.6f);
        inertia += mass * glm::dot(p.size, p.size) / 18.0f;

        GameObject& shape = chunk.create_child("Piece");
        shape.transform().set_local_rotation(glm::inverse(aim) * p.rotation);
        shape.transform().set_local_scale(p.size);
        auto& r = shape.add_component<MeshRenderer>();
        r.mesh = kit_.mesh(p.shape);
        r.material = p.material;
        shape.add_component<BoxCollider>();
        chunk.set_active(false);
        breaks.Chunks.emplace_back(&chunk);
    }
    // The spin scale that turns a typical piece at kMaxSpin at the strongest random spin.
    if (!pieces.empty())
        breaks.ChunksRotation = kMaxSpin * (inertia / static_cast<float>(pieces.size())) /
                                (destruction::kSpinRange * std::sqrt(2.0f) * step);

    // The biggest part's colour is the prop's colour.
    const Part* main = nullptr;
    for (const Part& p : parts)
        if (p.material && (!main || p.volume() > main->volume())) main = &p;
    dust(prop, middle, main ? main->material->color : Color(0.8f, 0.8f, 0.8f, 1));
    breaks.FX = Ref<GameObject>(prop.child(prop.child_count() - 1));

    auto* sound = prop.get_component<AudioSource>();
    if (!sound) sound = &prop.add_component<AudioSource>();
    sound->clip = sound_;
    sound->play_on_awake = false;
    sound->spatial = true;

    put_on_layer(prop, GameLayers::Actors);
    return breaks;
}

}  // namespace bt::build
