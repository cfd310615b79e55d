// CanvasGroup: fades and locks a whole piece of UI at once. What an object shows and accepts
// combines every enabled group on it and above it: the alphas multiply, and one group that
// is not interactable (or does not block raycasts) is enough to switch that off below it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace bt {

class GameObject;

class CanvasGroup : public Component {
    BT_COMPONENT(CanvasGroup, Component)
public:
    bool interactable = true;
    bool blocks_raycasts = true;

    float alpha() const { return alpha_; }
    void set_alpha(float alpha);  // clamped to 0..1; NaN is logged and ignored

    static float effective_alpha(const GameObject& object);
    static bool effective_interactable(const GameObject& object) { return !locking_group(object); }
    static bool effective_blocks_raycasts(const GameObject& object);
    // The nearest enabled group on or above the object that is not interactable (null: none).
    static const CanvasGroup* locking_group(const GameObject& object);

private:
    float alpha_ = 1.0f;
};

}  // namespace bt
