/*
 * A press inside an active stick area ties the stick to one pointer, and moves from that pointer
 * set the value and the knob together. Release and cancel both end the drag through the same
 * reset. The area found at the press is kept for the whole drag, so each move checks that it is
 * still active.
 */
#include "frontend/input/touch_joystick.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"

namespace bt::frontend {

GameObject* TouchJoystick::find_area(Engine& engine) const {
    GameObject* found = nullptr;
    engine.for_each_object(
        [&](GameObject& o) {
            if (std::find(area_names_.begin(), area_names_.end(), o.name()) == area_names_.end() ||
                !o.active_in_hierarchy() || !o.get_component<RectTransform>())
                return true;
            found = &o;
            return false;
        },
        false);
    return found;
}

std::optional<UiRect> TouchJoystick::area_rect(Engine& engine) const {
    GameObject* area = find_area(engine);
    if (!area) return std::nullopt;
    return area->get_component<RectTransform>()->screen_rect();
}

bool TouchJoystick::press(Engine& engine, int64_t pointer, glm::vec2 screen_point) {
    if (pointer_) return false;
    GameObject* area = find_area(engine);
    if (!area) return false;
    UiRect r = area->get_component<RectTransform>()->screen_rect();
    if (!r.contains(screen_point)) return false;
    area_ = Ref<GameObject>(area);
    // Read before the first move shifts the knob, since place_knob adds every offset to this
    // resting position.
    if (GameObject* knob = area->find_child(knob_name_))
        if (auto* rt = knob->get_component<RectTransform>()) knob_home_ = rt->anchored_position();
    pointer_ = pointer;
    return move(pointer, screen_point);
}

bool TouchJoystick::move(int64_t pointer, glm::vec2 screen_point) {
    if (!pointer_ || *pointer_ != pointer) return false;
    if (!area_ || !area_->active_in_hierarchy()) {
        cancel();
        // Still true after the cancel, because this pointer did hold the stick.
        return true;
    }
    UiRect r = area_->get_component<RectTransform>()->screen_rect();
    glm::vec2 half = r.size * 0.5f;
    // A flat area would divide by zero below, so the last value stays.
    if (half.x <= 0 || half.y <= 0) return true;
    // With half = (100, 50), a point 50 right of and 25 below the centre gives (0.5, 0.5), then
    // (0.5, -0.5) once flipped.
    glm::vec2 v = (screen_point - r.center()) / half;
    v.y = -v.y;
    if (glm::length(v) > 1.0f) v = glm::normalize(v);
    value_ = v;
    place_knob(v);
    return true;
}

bool TouchJoystick::release(int64_t pointer) {
    if (!pointer_ || *pointer_ != pointer) return false;
    cancel();
    return true;
}

void TouchJoystick::cancel() {
    // Must come before area_ is cleared, or place_knob returns early and the knob stays displaced.
    place_knob({0, 0});
    pointer_.reset();
    value_ = {0, 0};
    area_ = {};
}

glm::vec2 TouchJoystick::value() const { return pointer_ && area_ ? value_ : glm::vec2(0.0f); }

void TouchJoystick::place_knob(glm::vec2 v) {
    if (!area_) return;
    GameObject* knob = area_->find_child(knob_name_);
    auto* rt = knob ? knob->get_component<RectTransform>() : nullptr;
    auto* area_rt = area_->get_component<RectTransform>();
    if (!rt || !area_rt) return;
    // In the area's layout units (y up), so the knob stays inside the ring at any screen size.
    glm::vec2 half = area_rt->rect().size * 0.5f;
    rt->set_anchored_position(knob_home_ + v * half);
}

}  // namespace bt::frontend
