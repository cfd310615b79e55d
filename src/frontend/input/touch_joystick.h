// TouchJoystick: the on-screen stick. A drag (finger or mouse) that starts inside the stick
// area's screen rect takes the stick until it is let go; the offset from the area's centre,
// divided by the area's half size and kept to length 1, is the move input (screen y down is
// walking back, so it is flipped). The knob child follows the drag, clamped to the area.
//
// The area is looked up by object name each time a drag starts, and only while it is active,
// so the stick does nothing in scenes without one. Each play scene names its own: the
// destruction scene's "gp_1", the quest scene's "Joystick".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_rect.h"

namespace bt {
class Engine;
}

namespace bt::frontend {

class TouchJoystick {
public:
    static constexpr int64_t kMouse = -1;  // the pointer id of mouse drags

    explicit TouchJoystick(std::vector<std::string> area_names = {"gp_1", "Joystick"}, std::string knob_name = "Knob")
        : area_names_(std::move(area_names)), knob_name_(std::move(knob_name)) {}

    // True when the press landed in the stick area and the stick is now held by `pointer`.
    bool press(Engine& engine, int64_t pointer, glm::vec2 screen_point);
    // True when `pointer` holds the stick (the move is taken).
    bool move(int64_t pointer, glm::vec2 screen_point);
    bool release(int64_t pointer);  // true when `pointer` held the stick
    void cancel();                  // the area went away, focus was lost

    bool held() const { return pointer_.has_value(); }
    // The screen rect of the stick area a drag would take now; none where the scene shows none.
    std::optional<UiRect> area_rect(Engine& engine) const;
    glm::vec2 value() const;  // (0, 0) while not held or when the area is gone

private:
    GameObject* find_area(Engine& engine) const;
    void place_knob(glm::vec2 v);

    std::vector<std::string> area_names_;
    std::string knob_name_;
    Ref<GameObject> area_;
    std::optional<int64_t> pointer_;
    glm::vec2 value_{0.0f};
    glm::vec2 knob_home_{0.0f};
};

}  // namespace bt::frontend
