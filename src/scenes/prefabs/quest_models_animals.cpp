// The quest scene's wild animals: one four-legged layout, sized and coloured per kind, plus
// each kind's marks (stripes, mask, antlers, tusks, ...).
#include <string>

#include "engine/core/log.h"
#include "scenes/prefabs/quest_models.h"
#include "scenes/prefabs/quest_models_parts.h"

using bt::GameObject;
using bt::build::Shape;
using bt::build::WorldKit;
using namespace quest_models;

namespace {

// Colours shared by several kinds; the ones used by a single animal stay local to its builder. A
// kit material belongs to its colour and is shared, so an animal painted in one of the golds that
// the ticket or the coins pass to glow() would light up with them.
constexpr uint32_t kBlack = 0x1C1A18;
constexpr uint32_t kCream = 0xF1ECE2;

// A lighter strip over the lower sides and underside of the body.
void belly(WorldKit& kit, const QuadrupedParts& p, const Quadruped& q, uint32_t rgb, float share = 0.3f) {
    // The strip is 5 mm proud of each side and of the underside, so it never lies in the same
    // plane as the body and flickers. For the wolf, 0.34 high with share 0.3, it is 0.102 high and
    // centred 0.124 below the body's centre. It therefore spans -0.175 to -0.073, while the body
    // ends at -0.17.
    kit.part(*p.model, "Belly", Shape::Box, {q.body.x + 0.01f, share * q.body.y, 0.7f * q.body.z},
             p.body_centre + glm::vec3(0, (share - 1.0f) * 0.5f * q.body.y - 0.005f, 0.05f * q.body.z), rgb);
}

// A band across the back and down the sides, leaving the belly bare.
void stripe(WorldKit& kit, GameObject& parent, const std::string& name, const glm::vec3& body, const glm::vec3& centre,
            float z, float tilt) {
    // Sized from the body so it wraps the back but stops above the belly strip. On the tiger, 0.45
    // high, a stripe is 0.324 high and centred 0.0775 up. Before tilting it reaches from -0.0845
    // to 0.2395, over the back at 0.225 and clear of the belly strip, whose top is at -0.1175.
    kit.part(parent, name, Shape::Box, {body.x + 0.02f, 0.72f * body.y, 0.06f},
             centre + glm::vec3(0, 0.15f * body.y + 0.01f, z), kBlack, {tilt, 0, 0});
}

// The pattern the other builders follow: fill a Quadruped, have build_quadruped lay out the body,
// then hang the kind's own marks on the parts it returns.
GameObject& wolf(WorldKit& kit, GameObject& parent) {
    Quadruped q;
    q.leg_height = 0.5f;
    q.leg_thickness = 0.085f;
    // One colour for leg and foot, as for the other kinds but the deer, which gives its feet a
    // darker one.
    q.leg_rgb = q.foot_rgb = 0x6C6E73;
    q.body = {0.34f, 0.34f, 1.0f};
    q.body_rgb = 0x7E8187;
    q.head = {0.28f, 0.26f, 0.3f};
    q.head_up = 0.02f;
    q.head_forward = 0.12f;
    // Reads body_rgb, so it has to stay below the line that sets it.
    q.head_rgb = q.body_rgb;
    q.snout = {0.14f, 0.12f, 0.2f};
    q.snout_rgb = 0xC8C8C3;
    // No ear_style is set here, nor for the fox, racoon and boar: these four keep the style a
    // Quadruped starts with.
    q.ear = {0.12f, 0.12f, 0.04f};
    q.ear_rgb = 0x5E6065;
    q.tail_length = 0.5f;
    q.tail_thickness = 0.13f;
    q.tail_pitch = -30.0f;
    q.tail_shape = Shape::Sphere;
    q.tail_bands = {0x7E8187, 0x6C6E73, 0x3C3D40};
    // Every field of q must be set by now. The marks come after this call because they need the
    // model, head and body centre it hands back.
    const QuadrupedParts p = build_quadruped(kit, parent, q);
    belly(kit, p, q, 0xC8C8C3);
    // The darker saddle along the back.
    kit.part(*p.model, "Saddle", Shape::Box, {q.body.x + 0.01f, 0.12f, 0.6f},
             p.body_centre + glm::vec3(0, 0.5f * q.body.y - 0.05f, -0.05f), 0x55575C);
    // p is a local, but its model pointer refers to an object living under `parent`, so the
    // reference stays good after p is gone.
    return *p.model;
}

GameObject& fox(WorldKit& kit, GameObject& parent) {
    constexpr uint32_t kOrange = 0xD9661F;
    Quadruped q;
    q.leg_height = 0.24f;
    q.leg_thickness = 0.06f;
    q.leg_rgb = q.foot_rgb = 0x33261E;
    q.body = {0.22f, 0.2f, 0.56f};
    q.body_rgb = kOrange;
    q.head = {0.2f, 0.17f, 0.18f};
    q.head_up = 0.01f;
    q.head_forward = 0.07f;
    q.head_rgb = kOrange;
    q.snout = {0.1f, 0.08f, 0.14f};
    q.snout_rgb = kCream;
    q.ear = {0.12f, 0.12f, 0.03f};
    q.ear_rgb = kOrange;
    q.tail_length = 0.46f;
    q.tail_thickness = 0.13f;
    q.tail_pitch = -12.0f;
    q.tail_shape = Shape::Sphere;
    q.tail_bands = {kOrange, kOrange, kOrange, kCream};
    const QuadrupedParts p = build_quadruped(kit, parent, q);
    belly(kit, p, q, kCream, 0.35f);
    // Takes its width from the head, 5 mm proud on each side, but its height and depth are
    // literals: a head of another height or length needs them adjusted by hand.
    kit.part(*p.head, "Cheeks", Shape::Box, {q.head.x + 0.01f, 0.06f, 0.12f}, {0, -0.06f, 0.05f}, kCream);
    return *p.model;
}

GameObject& bear(WorldKit& kit, GameObject& parent) {
    constexpr uint32_t kBrown = 0x4A2F1E;
    Quadruped q;
    q.leg_height = 0.62f;
    q.leg_thickness = 0.26f;
    q.leg_rgb = q.foot_rgb = 0x3B2517;
    q.body = {0.78f, 0.8f, 1.5f};
    q.body_rgb = kBrown;
    q.head = {0.5f, 0.44f, 0.44f};
    q.head_up = -0.2f;
    q.head_forward = 0.16f;
    q.head_rgb = kBrown;
    q.snout = {0.26f, 0.2f, 0.22f};
    q.snout_rgb = 0x8A6A4A;
    q.ear_style = EarStyle::Round;
    q.ear = {0.15f, 0.15f, 0.07f};
    q.ear_rgb = kBrown;
    q.tail_length = 0.12f;
    q.tail_thickness = 0.15f;
    q.tail_pitch = 20.0f;
    q.tail_shape = Shape::Sphere;
    q.tail_bands = {kBrown};
    const QuadrupedParts p = build_quadruped(kit, parent, q);
    // The shoulder hump and the rounded rump make the bulk.
    kit.part(*p.model, "Hump", Shape::Sphere, {0.74f, 0.5f, 0.7f}, p.body_centre + glm::vec3(0, 0.3f, 0.35f), kBrown);
    // Pokes out of the box to hide its square end: 1 cm past each side (0.8 against 0.78 wide), 3
    // cm above the back (0.08 + 0.35 against 0.4) and 5 cm behind it (0.5 + 0.3 against 0.75).
    kit.part(*p.model, "Rump", Shape::Sphere, {0.8f, 0.7f, 0.6f}, p.body_centre + glm::vec3(0, 0.08f, -0.5f), kBrown);
    return *p.model;
}

GameObject& racoon(WorldKit& kit, GameObject& parent) {
    constexpr uint32_t kGrey = 0x8E8C86;
    Quadruped q;
    q.leg_height = 0.14f;
    q.leg_thickness = 0.07f;
    q.leg_rgb = q.foot_rgb = 0x3A3835;
    q.body = {0.3f, 0.26f, 0.5f};
    q.body_rgb = kGrey;
    q.head = {0.24f, 0.18f, 0.18f};
    q.head_up = -0.04f;
    q.head_forward = 0.07f;
    q.head_rgb = kGrey;
    q.snout = {0.1f, 0.08f, 0.1f};
    q.snout_rgb = kCream;
    q.ear = {0.08f, 0.08f, 0.03f};
    q.ear_rgb = kGrey;
    q.tail_length = 0.42f;
    q.tail_thickness = 0.1f;
    q.tail_pitch = 8.0f;
    q.tail_bands = {kGrey, kBlack, kGrey, kBlack, kGrey, kBlack};
    const QuadrupedParts p = build_quadruped(kit, parent, q);
    // The bandit's mask across the eyes, with white brows above it.
    const float front = 0.5f * q.head.z;
    // With a head 0.18 deep, front is 0.09, so the mask spans z 0.06 to 0.10 and stands 1 cm proud
    // of the face.
    kit.part(*p.head, "Mask", Shape::Box, {q.head.x + 0.01f, 0.065f, 0.04f}, {0, 0.025f, front - 0.01f}, kBlack);
    // Ends at the same z 0.10 as the mask, yet the two do not clash: the mask stops at y 0.0575
    // and the brows start at 0.06.
    kit.part(*p.head, "Brows", Shape::Box, {0.6f * q.head.x, 0.03f, 0.03f}, {0, 0.075f, front - 0.005f}, kCream);
    return *p.model;
}

GameObject& rabbit(WorldKit& kit, GameObject& parent) {
    constexpr uint32_t kFur = 0xE4D8C2;
    Quadruped q;
    q.leg_height = 0.08f;
    q.leg_thickness = 0.07f;
    q.leg_rgb = q.foot_rgb = kFur;
    q.body = {0.26f, 0.26f, 0.38f};
    q.body_shape = Shape::Sphere;
    q.body_rgb = kFur;
    q.head = {0.17f, 0.16f, 0.17f};
    q.head_up = 0.0f;
    q.head_forward = -0.02f;
    q.head_rgb = kFur;
    q.snout = {0.08f, 0.06f, 0.04f};
    q.snout_rgb = 0xFAF7F0;
    q.ear_style = EarStyle::Long;
    // The ear's height also places its pink inside, at 0.5 * 0.16 + 0.45 * 0.26 = 0.197 above the
    // head's centre. The inside's own height of 0.2 is a literal, so longer ears need that changed
    // too.
    q.ear = {0.06f, 0.26f, 0.03f};
    q.ear_rgb = kFur;
    q.tail_length = 0.06f;
    q.tail_thickness = 0.11f;
    q.tail_pitch = 30.0f;
    q.tail_shape = Shape::Sphere;
    q.tail_bands = {0xFFFFFF};
    const QuadrupedParts p = build_quadruped(kit, parent, q);
    // Left is -1 and right is +1; multiplying x and the roll by sx mirrors one set of numbers onto
    // both sides.
    for (int side : {-1, 1}) {
        const float sx = static_cast<float>(side);
        // Placed from the model's origin, not from body_centre as the other kinds' body marks are,
        // so a new leg_height or body size does not carry the haunches along. They reach x 0.16, 3
        // cm outside the body's half width of 0.13.
        kit.part(*p.model, side < 0 ? "Haunch_L" : "Haunch_R", Shape::Sphere, {0.1f, 0.17f, 0.2f},
                 {sx * 0.11f, 0.14f, -0.08f}, kFur);
        // The pink inside of each ear, just in front of it.
        kit.part(*p.head, side < 0 ? "Ear_L_Inner" : "Ear_R_Inner", Shape::Sphere, {0.035f, 0.2f, 0.01f},
                 {sx * 0.6f * 0.3f * q.head.x, 0.5f * q.head.y + 0.45f * q.ear.y, 0.014f}, 0xF0A8B0, {-10.0f, 0, -sx * 8.0f});
    }
    return *p.model;
}

GameObject& deer(WorldKit& kit, GameObject& parent) {
    constexpr uint32_t kTan = 0xB5814B;
    constexpr uint32_t kAntler = 0xD9C8A0;
    Quadruped q;
    q.leg_height = 0.68f;
    q.leg_thickness = 0.07f;
    q.leg_rgb = 0xA0703F;
    q.foot_rgb = 0x3A2A1E;
    q.body = {0.32f, 0.38f, 1.0f};
    q.body_rgb = kTan;
    q.head = {0.2f, 0.2f, 0.26f};
    q.head_up = 0.42f;
    q.head_forward = 0.14f;
    // Only the deer and the moose set a neck thickness; the other kinds keep the Quadruped's
    // initial value.
    q.neck_thickness = 0.14f;
    q.head_rgb = kTan;
    q.snout = {0.12f, 0.1f, 0.12f};
    q.snout_rgb = 0x9A6A3C;
    q.ear_style = EarStyle::Round;
    q.ear = {0.16f, 0.07f, 0.03f};
    q.ear_rgb = kTan;
    q.tail_length = 0.12f;
    q.tail_thickness = 0.08f;
    q.tail_pitch = 35.0f;
    q.tail_bands = {kCream};
    const QuadrupedParts p = build_quadruped(kit, parent, q);
    belly(kit, p, q, 0xE6D5BA, 0.22f);
    // Centred 5 mm behind the rear face and 2 cm thick, so 5 mm is sunk in the body and 15 mm
    // shows.
    kit.part(*p.model, "Rump_Patch", Shape::Box, {0.24f, 0.22f, 0.02f},
             p.body_centre + glm::vec3(0, 0.04f, -0.5f * q.body.z - 0.005f), kCream);
    // Small forked antlers: a beam rising out of each side of the crown with one tine forward.
    for (int side : {-1, 1}) {
        const float sx = static_cast<float>(side);
        const std::string s = side < 0 ? "_L" : "_R";
        // 1 cm below the crown, which is at 0.1, so the beam's lower end is buried in the head and
        // no gap shows.
        const glm::vec3 base{sx * 0.05f, 0.09f, -0.03f};
        const glm::vec3 fork{sx * 0.13f, 0.24f, -0.06f};
        segment(kit, *p.head, "Antler" + s, base, fork, 0.028f, kAntler);
        // Tip and tine both start at the fork, where the beam ends, and are thinner than it. On
        // the right the fork is (0.13, 0.24, -0.06), the tip ends at (0.18, 0.36, -0.08) and the
        // tine at (0.13, 0.34, 0.02).
        segment(kit, *p.head, "Antler" + s + "_Tip", fork, fork + glm::vec3(sx * 0.05f, 0.12f, -0.02f), 0.022f, kAntler);
        segment(kit, *p.head, "Antler" + s + "_Tine", fork, fork + glm::vec3(0, 0.1f, 0.08f), 0.02f, kAntler);
    }
    return *p.model;
}

GameObject& moose(WorldKit& kit, GameObject& parent) {
    constexpr uint32_t kBrown = 0x3E2B1F;
    constexpr uint32_t kAntler = 0xCDB891;
    Quadruped q;
    q.leg_height = 1.05f;
    q.leg_thickness = 0.15f;
    q.leg_rgb = q.foot_rgb = 0x8C7862;
    q.body = {0.64f, 0.75f, 1.6f};
    q.body_rgb = kBrown;
    q.head = {0.3f, 0.32f, 0.38f};
    q.head_up = 0.12f;
    q.head_forward = 0.3f;
    q.neck_thickness = 0.32f;
    q.head_rgb = kBrown;
    q.snout = {0.26f, 0.26f, 0.3f};
    q.snout_rgb = 0x33241A;
    q.ear_style = EarStyle::Round;
    q.ear = {0.14f, 0.08f, 0.05f};
    q.ear_rgb = kBrown;
    q.tail_length = 0.08f;
    q.tail_thickness = 0.08f;
    q.tail_pitch = -40.0f;
    q.tail_bands = {kBrown};
    const QuadrupedParts p = build_quadruped(kit, parent, q);
    kit.part(*p.model, "Hump", Shape::Sphere, {0.6f, 0.45f, 0.8f}, p.body_centre + glm::vec3(0, 0.33f, 0.45f), kBrown);
    // Hangs from y -0.14 to -0.36; the head's underside is at -0.16, so the top 2 cm is inside the
    // head and holds the two together.
    kit.part(*p.head, "Bell", Shape::Box, {0.07f, 0.22f, 0.1f}, {0, -0.25f, 0.05f}, kBrown);
    // Broad palms spreading sideways from the crown, each with a row of points on its rim.
    for (int side : {-1, 1}) {
        const float sx = static_cast<float>(side);
        const std::string s = side < 0 ? "_L" : "_R";
        segment(kit, *p.head, "Antler" + s + "_Beam", {sx * 0.1f, 0.12f, -0.06f}, {sx * 0.28f, 0.2f, -0.06f}, 0.06f, kAntler);
        // The pivot sits exactly where the beam ends; move both together. The roll changes sign
        // with the side, so both palms lift their outer edge, by about 0.21 at 0.57 out.
        GameObject& palm = group(*p.head, "Antler" + s, {sx * 0.28f, 0.2f, -0.06f}, {0, 0, sx * 22.0f});
        kit.part(palm, "Palm", Shape::Sphere, {0.62f, 0.05f, 0.4f}, {sx * 0.26f, 0, 0}, kAntler);
        for (int i = 0; i < 4; ++i) {
            // Divided by the number of points less one, so t runs 0, 1/3, 2/3, 1 and both ends are
            // used. Going outward, x runs 0.2 to 0.52 while z falls from 0.16 to -0.16.
            const float t = static_cast<float>(i) / 3.0f;
            const glm::vec3 rim{sx * (0.2f + 0.32f * t), 0.0f, 0.16f - 0.32f * t};
            // The points are children of the palm, so their 0.14 rise leans with its 22 degree
            // roll.
            segment(kit, palm, "Antler" + s + "_Point_" + std::to_string(i), rim, rim + glm::vec3(sx * 0.03f, 0.14f, 0),
                    0.035f, kAntler);
        }
    }
    return *p.model;
}

GameObject& tiger(WorldKit& kit, GameObject& parent) {
    constexpr uint32_t kOrange = 0xE2791C;
    Quadruped q;
    q.leg_height = 0.55f;
    q.leg_thickness = 0.14f;
    q.leg_rgb = q.foot_rgb = kOrange;
    q.body = {0.46f, 0.45f, 1.5f};
    q.body_rgb = kOrange;
    q.head = {0.38f, 0.33f, 0.32f};
    q.head_up = -0.1f;
    q.head_forward = 0.1f;
    q.head_rgb = kOrange;
    q.snout = {0.2f, 0.14f, 0.13f};
    q.snout_rgb = kCream;
    q.ear_style = EarStyle::Round;
    q.ear = {0.11f, 0.11f, 0.04f};
    q.ear_rgb = kOrange;
    q.tail_length = 0.9f;
    q.tail_thickness = 0.08f;
    q.tail_pitch = -25.0f;
    // Set for the two long-tailed cats only.
    q.tail_curl = 12.0f;
    q.tail_bands = {kOrange, kBlack, kOrange, kBlack, kOrange, kBlack};
    const QuadrupedParts p = build_quadruped(kit, parent, q);
    belly(kit, p, q, kCream, 0.25f);
    for (int i = 0; i < 7; ++i) {
        // Seven stripes from z -0.62 to 0.58, inside the body's ends at -0.75 and 0.75.
        const float z = -0.62f + 0.2f * static_cast<float>(i);
        // Neighbours lean opposite ways. A tilted stripe reaches about 0.06 to either side of its
        // z, so at 0.2 apart they do not touch.
        stripe(kit, *p.model, "Stripe_" + std::to_string(i), q.body, p.body_centre, z, i % 2 ? 10.0f : -10.0f);
    }
    for (int i = 0; i < 2; ++i)
        kit.part(*p.head, "Brow_Stripe_" + std::to_string(i), Shape::Box, {0.03f, 0.1f, q.head.z + 0.01f},
                 {i ? 0.06f : -0.06f, 0.12f, 0}, kBlack);
    return *p.model;
}

GameObject& cougar(WorldKit& kit, GameObject& parent) {
    constexpr uint32_t kTan = 0xC0935E;
    Quadruped q;
    q.leg_height = 0.44f;
    q.leg_thickness = 0.1f;
    q.leg_rgb = q.foot_rgb = kTan;
    q.body = {0.32f, 0.34f, 1.25f};
    q.body_rgb = kTan;
    q.head = {0.25f, 0.21f, 0.23f};
    q.head_up = -0.03f;
    q.head_forward = 0.08f;
    q.head_rgb = kTan;
    q.snout = {0.14f, 0.1f, 0.1f};
    q.snout_rgb = 0xEDE3D3;
    q.ear_style = EarStyle::Round;
    q.ear = {0.08f, 0.08f, 0.03f};
    q.ear_rgb = 0x5A3E28;
    q.tail_length = 0.9f;
    q.tail_thickness = 0.09f;
    q.tail_pitch = -55.0f;
    q.tail_curl = 22.0f;
    q.tail_bands = {kTan, kTan, kTan, kTan, 0x3A2A1E};
    const QuadrupedParts p = build_quadruped(kit, parent, q);
    belly(kit, p, q, 0xEADBC4, 0.25f);
    return *p.model;
}

GameObject& boar(WorldKit& kit, GameObject& parent) {
    constexpr uint32_t kHide = 0x5A4E45;
    constexpr uint32_t kTusk = 0xF2EBDA;
    Quadruped q;
    q.leg_height = 0.28f;
    q.leg_thickness = 0.1f;
    q.leg_rgb = q.foot_rgb = 0x2E2824;
    q.body = {0.46f, 0.44f, 1.0f};
    q.body_rgb = kHide;
    q.head = {0.34f, 0.34f, 0.32f};
    q.head_up = -0.26f;
    q.head_forward = 0.14f;
    q.head_rgb = kHide;
    q.snout = {0.17f, 0.15f, 0.3f};
    q.snout_rgb = 0x6E5D52;
    q.ear = {0.1f, 0.1f, 0.03f};
    q.ear_rgb = 0x2E2824;
    q.tail_length = 0.22f;
    q.tail_thickness = 0.03f;
    q.tail_pitch = -60.0f;
    q.tail_bands = {kHide};
    const QuadrupedParts p = build_quadruped(kit, parent, q);
    // High shoulders falling away to the rump, and a bristly ridge along the spine.
    kit.part(*p.model, "Shoulders", Shape::Box, {0.5f, 0.56f, 0.42f}, p.body_centre + glm::vec3(0, 0.05f, 0.3f), kHide);
    // The negative pitch lifts the front end by about 4 cm, following the high shoulders, and
    // sinks the rear end's lower edge into the back.
    kit.part(*p.model, "Mane", Shape::Box, {0.1f, 0.12f, 0.75f}, p.body_centre + glm::vec3(0, 0.3f, 0.1f), 0x2A2420,
             {-6.0f, 0, 0});
    // Turned 90 degrees so the cylinder's flat face looks forward; its z size of 0.13 then becomes
    // its height. It spans z 0.435 to 0.465, 5 mm past the snout's tip at 0.46.
    kit.part(*p.head, "Nose_Disc", Shape::Cylinder, {0.15f, 0.03f, 0.13f},
             {0, -0.5f * q.head.y + 0.5f * q.snout.y, 0.5f * q.head.z + q.snout.z - 0.01f}, 0xB08A7E, {90.0f, 0, 0});
    // The tusks curve out and up from the sides of the snout.
    const float mouth_z = 0.5f * q.head.z + 0.6f * q.snout.z;
    for (int side : {-1, 1}) {
        const float sx = static_cast<float>(side);
        const std::string s = side < 0 ? "_L" : "_R";
        const glm::vec3 root{sx * 0.08f, -0.13f, mouth_z};
        // The root, at x 0.08, is just inside the snout's half width of 0.085. On the right the
        // tusk goes from (0.08, -0.13, 0.34) to the bend at (0.14, -0.09, 0.37) and ends at (0.15,
        // 0.01, 0.36); sharing `bend` keeps the two pieces joined.
        const glm::vec3 bend = root + glm::vec3(sx * 0.06f, 0.04f, 0.03f);
        segment(kit, *p.head, "Tusk" + s, root, bend, 0.045f, kTusk);
        segment(kit, *p.head, "Tusk" + s + "_Tip", bend, bend + glm::vec3(sx * 0.01f, 0.1f, -0.01f), 0.032f, kTusk);
    }
    return *p.model;
}

}  // namespace

GameObject& build_animal_model(WorldKit& kit, GameObject& parent, Animals kind) {
    // Each animal returns from its case, so only Human, FootBall or a value outside the enum
    // reaches the lines below. There is no default label, which lets a compiler's switch warning
    // point out a newly added kind.
    switch (kind) {
        case Animals::Wolf: return wolf(kit, parent);
        case Animals::Fox: return fox(kit, parent);
        case Animals::Bear: return bear(kit, parent);
        case Animals::Racoon: return racoon(kit, parent);
        case Animals::Rabbit: return rabbit(kit, parent);
        case Animals::Dear: return deer(kit, parent);
        case Animals::Moose: return moose(kit, parent);
        case Animals::Tiger: return tiger(kit, parent);
        case Animals::Cougar: return cougar(kit, parent);
        case Animals::Boar: return boar(kit, parent);
        case Animals::Human:
        case Animals::FootBall: break;
    }
    // An empty name makes the log print the kind's number instead.
    const std::string_view name = animals_name(kind);
    bt::log("Quest models: no animal model for kind ", name.empty() ? std::to_string(static_cast<int>(kind)) : std::string(name),
            " under ", parent.name(), "; built a grey box");
    // The caller gets a usable object even for a kind that has no animal model.
    return placeholder(kit, parent);
}
