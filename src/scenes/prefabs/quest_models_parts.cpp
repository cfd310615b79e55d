/*
 * Assembles a four-legged model from simple shapes, starting with the body, since the head, neck,
 * legs and tail take their places from its size and centre. Joints are unscaled groups and the
 * sized meshes hang below them, so turning a joint carries its meshes along. The model stands on y
 * = 0, faces +z and has its left side at negative x. The group, aim and segment helpers at the end
 * do the placing and turning, and also serve callers outside this layout.
 */
#include "scenes/prefabs/quest_models_parts.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>

using bt::GameObject;
using bt::build::Shape;
using bt::build::WorldKit;

namespace quest_models {

namespace {

constexpr uint32_t kEyeRgb = 0x141414;
constexpr uint32_t kPlaceholderRgb = 0x808080;
// How far legs and neck reach into the body, so no gap shows at the joints.
constexpr float kOverlap = 0.04f;

void ears(WorldKit& kit, GameObject& head, const Quadruped& q) {
    const float x = 0.3f * q.head.x;
    const float top = 0.5f * q.head.y;
    const float back = -0.15f * q.head.z;
    for (int side : {-1, 1}) {
        const char* name = side < 0 ? "Ear_L" : "Ear_R";
        const float sx = static_cast<float>(side);
        switch (q.ear_style) {
            // The visible height comes from ear.x, not ear.y: a 0.1 square on its corner rises
            // about 0.07 above its centre, while ear.y = 0.12 lifts that centre by only 0.006.
            case EarStyle::Pointy:
                // A square turned on its corner: the lower half sinks into the head, the
                // upper half is the ear's point. Tipped a little outwards.
                kit.part(head, name, Shape::Box, {q.ear.x, q.ear.x, q.ear.z}, {sx * x, top + 0.05f * q.ear.y, back},
                         q.ear_rgb, {0, 0, 45.0f - sx * 8.0f});
                break;
            case EarStyle::Round:
                kit.part(head, name, Shape::Sphere, q.ear, {sx * x, top, back}, q.ear_rgb);
                break;
            // Raising the centre by 0.45 of the height leaves a twentieth of the ear below the
            // skull's top, so it stays attached.
            case EarStyle::Long:
                kit.part(head, name, Shape::Sphere, q.ear, {sx * 0.6f * x, top + 0.45f * q.ear.y, back}, q.ear_rgb,
                         {-10.0f, 0, -sx * 8.0f});
                break;
        }
    }
}

void head_parts(WorldKit& kit, GameObject& head, const Quadruped& q) {
    kit.part(head, "Skull", Shape::Box, q.head, {0, 0, 0}, q.head_rgb);
    const float front = 0.5f * q.head.z;
    // The snout's underside is level with the skull's, and its back is sunk 0.02 into the face to
    // hide the seam.
    kit.part(head, "Snout", Shape::Box, q.snout, {0, -0.5f * q.head.y + 0.5f * q.snout.y, front + 0.5f * q.snout.z - 0.02f},
             q.snout_rgb);
    const glm::vec3 nose{0.45f * q.snout.x, 0.35f * q.snout.y, 0.04f};
    // The nose's top is level with the snout's top, and its centre lies on the snout's front face,
    // so half its depth sticks out.
    kit.part(head, "Nose", Shape::Box, nose,
             {0, -0.5f * q.head.y + q.snout.y - 0.5f * nose.y, front + q.snout.z - 0.02f}, kEyeRgb);
    // The floor keeps eyes visible on small heads: a 0.3 wide head gives 0.036, but one of 0.15
    // would give 0.018 and gets 0.025.
    const float eye = std::max(0.025f, 0.12f * q.head.x);
    for (int side : {-1, 1})
        kit.part(head, side < 0 ? "Eye_L" : "Eye_R", Shape::Box, {eye, eye, 0.02f},
                 {static_cast<float>(side) * 0.28f * q.head.x, 0.15f * q.head.y, front}, kEyeRgb);
    ears(kit, head, q);
}

void legs(WorldKit& kit, GameObject& model, const Quadruped& q) {
    // Insets the leg by 0.6 of its thickness. Its radius is 0.5, or 0.54 at the foot cuff, so
    // neither sticks out past the body's side.
    const float x = 0.5f * q.body.x - 0.6f * q.leg_thickness;
    const float z = 0.5f * q.body.z - 0.9f * q.leg_thickness;
    // With leg_height 0.4 the mesh is 0.44 long and centred 0.18 below the hip, so it spans from
    // 0.04 above the hip down to exactly the ground.
    const float length = q.leg_height + kOverlap;
    const float foot = 0.25f * q.leg_height;
    struct Hip { const char* pivot; const char* mesh; const char* foot; float x, z; };
    for (const Hip& h : {Hip{"Leg_FL", "Leg_FL_Mesh", "Leg_FL_Foot", -x, z}, Hip{"Leg_FR", "Leg_FR_Mesh", "Leg_FR_Foot", x, z},
                         Hip{"Leg_BL", "Leg_BL_Mesh", "Leg_BL_Foot", -x, -z}, Hip{"Leg_BR", "Leg_BR_Mesh", "Leg_BR_Foot", x, -z}}) {
        GameObject& pivot = group(model, h.pivot, {h.x, q.leg_height, h.z});
        // Hangs from the hip to the ground; the foot is a slightly wider cuff at the bottom.
        kit.part(pivot, h.mesh, Shape::Cylinder, {q.leg_thickness, length, q.leg_thickness},
                 {0, 0.5f * kOverlap - 0.5f * q.leg_height, 0}, q.leg_rgb);
        // The cuff exists only when its colour differs, so code looking up a foot by name must
        // allow for its absence.
        if (q.foot_rgb != q.leg_rgb)
            kit.part(pivot, h.foot, Shape::Cylinder, {q.leg_thickness * 1.08f, foot, q.leg_thickness * 1.08f},
                     {0, 0.5f * foot - q.leg_height, 0}, q.foot_rgb);
    }
}

GameObject* tail(WorldKit& kit, GameObject& model, const Quadruped& q, const glm::vec3& body_centre) {
    if (q.tail_bands.empty()) return nullptr;
    GameObject& pivot = group(model, "Tail", {0, body_centre.y + 0.25f * q.body.y, -0.5f * q.body.z + 0.02f});
    // The early return above keeps this division away from zero bands.
    const float band = q.tail_length / static_cast<float>(q.tail_bands.size());
    // Rounded bands overlap so the tail reads as one bushy piece.
    const float stretch = q.tail_shape == Shape::Sphere ? 1.35f : 1.0f;
    glm::vec3 at(0.0f);
    float pitch = q.tail_pitch;
    for (std::size_t i = 0; i < q.tail_bands.size(); ++i) {
        const float r = glm::radians(pitch);
        // Pitch 0 points straight back along -z and 90 points straight up.
        const glm::vec3 dir(0, std::sin(r), -std::cos(r));
        const glm::vec3 next = at + dir * band;
        const glm::vec3 mid = 0.5f * (at + next);
        // Stretch lengthens only the drawn band, not the step to the next one: a 0.4 tail of four
        // spheres steps by 0.1 but draws each 0.135 long.
        const glm::vec3 half = dir * (0.5f * band * stretch);
        segment(kit, pivot, "Tail_Mesh" + (i == 0 ? std::string() : "_" + std::to_string(i)), mid - half, mid + half,
                q.tail_thickness, q.tail_bands[i], q.tail_shape);
        // The next band starts at the unstretched end, then bends: pitch 30 with curl -10 gives
        // bands at 30, 20, 10 and 0 degrees.
        at = next;
        pitch += q.tail_curl;
    }
    return &pivot;
}

}  // namespace

GameObject& group(GameObject& parent, std::string name, const glm::vec3& position, const glm::vec3& euler_degrees) {
    GameObject& o = parent.create_child(std::move(name));
    o.transform().set_local_position(position);
    o.transform().set_local_euler_angles(euler_degrees);
    return o;
}

// A zero vector would normalize to NaN. Exactly opposite vectors still work, as glm then picks a
// perpendicular axis for the half turn.
glm::quat aim(const glm::vec3& from, const glm::vec3& to) { return glm::rotation(glm::normalize(from), glm::normalize(to)); }

GameObject& segment(WorldKit& kit, GameObject& parent, std::string name, const glm::vec3& a, const glm::vec3& b,
                    float thickness, uint32_t rgb, Shape shape) {
    const glm::vec3 d = b - a;
    const float length = glm::length(d);
    GameObject& o = kit.part(parent, std::move(name), shape, {thickness, length, thickness}, 0.5f * (a + b), rgb);
    // The shape's length lies along local y, so that axis is turned onto the line. When the ends
    // coincide there is no direction to normalize, and the part keeps its default rotation.
    if (length > 1e-6f) o.transform().set_local_rotation(aim({0, 1, 0}, d));
    return o;
}

GameObject& placeholder(WorldKit& kit, GameObject& parent) {
    GameObject& model = parent.create_child("Model");
    // Centred at half its height, so the box rests on the parent's ground level.
    kit.part(model, "Box", Shape::Box, {0.5f, 0.5f, 0.5f}, {0, 0.25f, 0}, kPlaceholderRgb);
    return model;
}

QuadrupedParts build_quadruped(WorldKit& kit, GameObject& parent, const Quadruped& q) {
    QuadrupedParts out;
    GameObject& model = parent.create_child("Model");
    out.model = &model;
    // Sinks the body below the hips by the overlap: with the defaults the centre is at 0.535 and
    // the underside at 0.36, while the hips are at 0.4.
    out.body_centre = {0, q.leg_height + 0.5f * q.body.y - kOverlap, 0};
    out.body = &kit.part(model, "Body", q.body_shape, q.body, out.body_centre, q.body_rgb);

    const float top = out.body_centre.y + 0.5f * q.body.y;
    const float front = 0.5f * q.body.z;
    const glm::vec3 head_at{0, top + q.head_up, front + q.head_forward};
    out.head = &group(model, "Head", head_at);
    head_parts(kit, *out.head, q);
    // Both ends lie inside the body and the head, which hides the neck's square ends.
    if (q.neck_thickness > 0.0f)
        segment(kit, model, "Neck", {0, top - 0.3f * q.body.y, front - 0.2f * q.body.z},
                head_at - glm::vec3(0, 0.1f * q.head.y, 0.2f * q.head.z), q.neck_thickness, q.body_rgb, Shape::Box);

    legs(kit, model, q);
    // Stays null when there are no tail bands, so callers must check it.
    out.tail = tail(kit, model, q, out.body_centre);
    return out;
}

}  // namespace quest_models
