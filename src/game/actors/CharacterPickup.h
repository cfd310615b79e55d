// CharacterPickup: on the dog. Shows the collectable the dog carries in its mouth, runs the
// tongue animation and draws the tongue line while it does, drops a copy of it (which counts
// for the quest) and wears the horns chosen on the horn panel.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/render/line_renderer.h"

class CharacterPickup : public bt::Component {
    BT_COMPONENT(CharacterPickup, bt::Component)
public:
    static constexpr float kDropForce = 500.0f;  // upward continuous force on the dropped copy

    std::vector<bt::Ref<bt::GameObject>> pickupcharacter;  // the carried displays, one per kind
    bt::Ref<bt::GameObject> pickupchar;                    // the carried collectable's trigger object
    int32_t indexes = 0;
    glm::vec3 scale{1.0f};
    bt::Ref<bt::Animator> animatorfortounge;
    std::vector<bt::Ref<bt::GameObject>> horns;
    bt::Ref<bt::GameObject> toungs;                        // shown in the football quest (19) only
    bt::Ref<bt::LineRenderer> tongueLine;                  // from its object (the mouth) to the carried display

    void enableLineRenderObject(int32_t index, bt::GameObject& pickup, const glm::vec3& scle, bool isusedanimator);
    void disableLineRenderObject();
    void hornSelected(int32_t index);

    bool carrying() const { return carrying_; }

protected:
    void on_enable() override;
    void late_update() override;

private:
    bt::GameObject* display(int32_t index, const char* field) const;  // logs an index out of range
    void drop_copy(bt::GameObject& shown);
    void hide_displays();
    void show_tongue(bool on);

    bool carrying_ = false;  // between a pickup and its drop, even when the collectable is gone
};
