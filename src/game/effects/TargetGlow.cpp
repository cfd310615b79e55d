/*
 * Lights an object by swapping its renderers' materials for glowing copies, and pulses those
 * copies while lit. The first set_lit(true) builds the list of swaps; later calls just exchange
 * the two materials of each entry. apply_glow() drives the emission and the ring's size from one
 * sine wave on the real-time clock, so the two move together.
 */
#include "game/effects/TargetGlow.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/engine.h"
#include "engine/render/texture.h"

BT_REFLECT(TargetGlow) {
    t.field("look", &TargetGlow::look)
        .field("ring", &TargetGlow::ring)
        .computed<bool>("lit", [](const TargetGlow& g) { return g.lit(); })
        .computed<float>("glow", [](const TargetGlow& g) { return g.glow(); })
        .op("set_lit", &TargetGlow::set_lit);
}

// Leaves out the swaps, the lit state and the remembered ring scale. Copied swaps would point at
// the other object's renderers; this way the copy builds its own when first lit.
TargetGlow::TargetGlow(const TargetGlow& other)
    : bt::Component(other), look(other.look), ring(other.ring), tint(other.tint) {}

// Runs once, so renderers added later do not glow, and `plain` stays the material found at that
// moment.
void TargetGlow::make_swaps() {
    made_ = true;
    bt::GameObject& root = look ? *look : game_object();
    if (ring) ring_scale_ = ring->transform().local_scale();
    // With a white emission map, the emission colour set in apply_glow() alone decides the glow.
    const bt::TexturePtr white = bt::Texture::solid("Target Glow", 1, 1, bt::Color::white());
    for (bt::MeshRenderer* r : root.get_components_in_children<bt::MeshRenderer>(true)) {
        // The ring may sit under the look, but it has its own pulse and keeps its material.
        if (!r->material || (ring && &r->game_object() == ring.get())) continue;
        bt::MaterialPtr glowing = r->material->copy(r->material->name + " (target)");
        glowing->set_texture(kEmissionMap, white);
        swaps_.push_back({bt::Ref<bt::MeshRenderer>(r), r->material, std::move(glowing)});
    }
}

void TargetGlow::set_lit(bool on) {
    if (on == lit_) return;
    if (on && !made_) make_swaps();
    lit_ = on;
    for (Swap& s : swaps_)
        if (s.renderer) s.renderer->material = on ? s.glowing : s.plain;
    if (ring) {
        ring->set_active(on);
        // Back to the resting size, so that going out in mid-breath leaves no odd scale behind.
        ring->transform().set_local_scale(ring_scale_);
    }
    glow_ = 0;
    if (on) apply_glow();
}

void TargetGlow::apply_glow() {
    const double t = bt::game_time().real_time();
    // Shifts the sine from -1..1 to 0..1. A quarter of the way through the 1.6-second pulse the
    // wave is 1 and the glow 0.32; at three quarters it is 0 and the glow 0.06.
    const float wave = 0.5f + 0.5f * static_cast<float>(std::sin(t * glm::two_pi<double>() / kPulseSeconds));
    glow_ = kLowGlow + (kHighGlow - kLowGlow) * wave;
    for (Swap& s : swaps_) {
        const bt::Color& own = s.plain->color;
        s.glowing->set_color(kEmissionColor, bt::Color((own.r + tint.r) * 0.5f * glow_, (own.g + tint.g) * 0.5f * glow_,
                                                       (own.b + tint.b) * 0.5f * glow_, 1.0f));
    }
    if (ring) {
        // Runs from 0.88 to 1.12 and is applied to x and z, leaving the disc's height alone.
        const float s = 1.0f + kRingBreath * (2.0f * wave - 1.0f);
        ring->transform().set_local_scale(ring_scale_ * glm::vec3(s, 1.0f, s));
    }
}

void TargetGlow::update() {
    if (lit_) apply_glow();
}
