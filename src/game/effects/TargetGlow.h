// TargetGlow: the soft highlight on something a task or a quest still asks for. While lit, its
// drawn look glows in a slow pulse (an emissive tint over its own colours, through glowing
// copies of its materials) and the soft light disc under it breathes. Whoever knows what counts
// switches it; put out, the look gets its own materials back at once and the disc hides.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/render/color.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

class TargetGlow : public bt::Component {
    BT_COMPONENT(TargetGlow, bt::Component)
public:
    static constexpr float kPulseSeconds = 1.6f;         // one breath, in real time (it glows behind a pause too)
    static constexpr float kLowGlow = 0.06f, kHighGlow = 0.32f;  // emission at the pulse's ends
    static constexpr float kRingBreath = 0.12f;          // how much the disc swells and shrinks
    static constexpr const char* kEmissionMap = "_EmissionMap";
    static constexpr const char* kEmissionColor = "_EmissionColor";

    bt::Ref<bt::GameObject> look;   // its renderers glow; empty: the object's own
    bt::Ref<bt::GameObject> ring;   // the light disc on the ground, shown while lit
    bt::Color tint{1.0f, 0.9f, 0.45f, 1.0f};  // mixed half and half with each part's own colour

    TargetGlow() = default;
    TargetGlow(const TargetGlow& other);  // a copy glows its own look, starting out

    bool lit() const { return lit_; }
    void set_lit(bool on);
    float glow() const { return glow_; }  // the emission's strength now (0 while out)

protected:
    void update() override;

private:
    struct Swap {
        bt::Ref<bt::MeshRenderer> renderer;
        bt::MaterialPtr plain, glowing;
    };
    void make_swaps();
    void apply_glow();
    std::vector<Swap> swaps_;
    bool made_ = false;
    bool lit_ = false;
    float glow_ = 0;
    glm::vec3 ring_scale_{1.0f};
};
