// Makes a built prop breakable. The prop is a root whose first child "Look" holds its drawn
// parts (as PropFactory and the fence build them). BreakableMaker cuts fragments out of those
// parts, in their own meshes and materials, so the pieces are the prop's own wood, glass or
// melon; aims each fragment so the break throws it up and away from the prop's middle; and adds
// the body, a solid box, a dust burst in the prop's main colour, the break sound and the
// destruction component. Prop and fragments go on the actors layer, out of the camera's rays.
#pragma once

#include <cstdint>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "scenes/destruction/world_kit.h"

class destruction;

namespace bt::build {

// What differs per prop from the component's defaults (see destruction.h for the meaning).
struct BreakableSettings {
    int32_t Health = 100;
    float strength = 5;
    bool BreakByClick = false;
    bool AutoDestroy = false;  // the town's props wait for the dog
    float AutoDestTime = 2;
    // Anchored: the body stays where the prop was placed until the break, so the dog bumps
    // off it (each bump one contact) instead of shoving it along in one long contact.
    bool anchored = true;
    float mass = 8;            // kg, the intact prop
    int fragment_budget = 10;  // about how many pieces the prop breaks into
};

class BreakableMaker {
public:
    static constexpr float kFlingSpeedMin = 4.5f;  // m/s a fragment leaves at
    static constexpr float kFlingSpeedMax = 7.5f;
    static constexpr float kMaxSpin = 12;          // rad/s at the strongest random spin
    static constexpr float kGap = 0.9f;            // a fragment's share of its cell, per side
    static constexpr float kMinPart = 0.06f;       // metres: smaller parts only disappear
    static constexpr float kMinCut = 0.2f;         // metres: shorter sides are not cut

    // `coin` is the hidden template the break drops; may be null (no coin).
    BreakableMaker(WorldKit& kit, GameObject* coin, AudioClipPtr break_sound)
        : kit_(kit), coin_(coin), sound_(std::move(break_sound)) {}

    ::destruction& make(GameObject& prop, const BreakableSettings& settings);

private:
    WorldKit& kit_;
    GameObject* coin_;
    AudioClipPtr sound_;
};

}  // namespace bt::build
