// The destructible props of the destruction levels, one look per task kind (boxes, crates,
// bottles, melons ... trophies). A prop is a root carrying a trigger box sized to its look,
// an ObjectType with its kind and reward and an audio source with the hit clip; its first
// child is the drawn look, which the dog's hit hides half a second after a paying hit. Looks
// are drawn a size up from life and in strong colours, so they read across the plaza; each
// prop carries the highlight (TargetGlow and its light disc) lit while a task wants it. The
// kinds that are hit rather than broken (balls, cans, pumpkins ...) also stand solid: a
// kinematic body on the root and a box on the look, which goes with the look.
#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "game/core/Task_Type.h"
#include "scenes/destruction/world_kit.h"
#include "scenes/prefabs/target_glow_prefab.h"

class PropFactory {
public:
    static constexpr float kMinTriggerSide = 0.5f;   // metres: small things are still easy to hit
    static constexpr float kTriggerMargin = 0.1f;    // metres added around the look
    static constexpr float kLookScale = 1.3f;        // the looks' size over the table's
    static constexpr float kGlowMargin = 1.0f;       // metres the light disc reaches past the trigger

    PropFactory(bt::build::WorldKit& kit, bt::AudioClipPtr hit_clip) : kit_(kit), hit_clip_(std::move(hit_clip)) {}

    // A prop of `type` paying `reward` coins, standing at `position` in `parent`'s space.
    // A kind outside the 22 is logged and drawn as a box.
    bt::GameObject& build(bt::GameObject& parent, std::string name, Task_Type type, int reward,
                          const glm::vec3& position);

private:
    bt::build::WorldKit& kit_;
    bt::AudioClipPtr hit_clip_;
    TargetGlowFactory glows_;
};
