// TargetPointer: the HUD's hint towards the nearest thing still to do. Told a point in the
// world each frame (point_at), it shows a small arrow over the point while that is on screen,
// and a marker at the screen's edge with the arrow turned towards it while it is off screen or
// behind the camera. Told nothing (clear), it hides. It sits on a canvas object that fills the
// canvas; `marker` is a child anchored at the canvas's bottom-left corner.
#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

class TargetPointer : public bt::Component {
    BT_COMPONENT(TargetPointer, bt::Component)
public:
    static constexpr float kEdgeMargin = 70;  // canvas units from the screen's edge to the edge marker's centre
    static constexpr float kLift = 1.4f;      // metres above the point where the arrow over it points

    bt::Ref<bt::RectTransform> marker;  // placed each frame; hidden without a point
    bt::Ref<bt::Image> disc;            // the edge marker's backing: only at the edge
    bt::Ref<bt::Image> arrow;           // turned towards the point
    // The HUD's panels and controls (task list, counters, stick, buttons): a point behind one
    // of them is shown as off screen, by a marker just outside the side nearest to it, and the
    // marker itself never sits on one of them.
    std::vector<bt::Ref<bt::RectTransform>> covers;
    bool onScreen = false;              // the point is in view (read-only to scripts)

    // Where the marker goes, in screen pixels (top-left origin, y down), inside the box lo..hi.
    // `point` is the target's screen point, or any point along its direction from the box's
    // centre when it is not in front of the camera. angle: degrees clockwise from straight up.
    struct Placement {
        glm::vec2 point{0.0f};
        float angle = 0;
        bool on_screen = false;
    };
    static Placement place(glm::vec2 point, bool in_front, glm::vec2 lo, glm::vec2 hi);
    // A point on screen but inside `cover` (screen pixels): the marker goes `gap` outside the
    // cover's side nearest the point, level with it, turned towards it; kept inside lo..hi.
    static Placement beside(glm::vec2 point, const bt::UiRect& cover, float gap, glm::vec2 lo, glm::vec2 hi);
    // A marker `half` its size each way, moved off every cover to the nearest spot in lo..hi
    // where its box meets none (unchanged when it meets none, or when no such spot is found).
    // A marker moved from over its point turns towards the point and counts as off screen.
    static Placement clear_of(Placement p, const std::vector<bt::UiRect>& covers, glm::vec2 half, glm::vec2 lo,
                              glm::vec2 hi);

    void point_at(const glm::vec3& world);
    void clear();
    bool pointing() const { return pointing_; }

protected:
    void late_update() override;

private:
    void show(bool on);
    glm::vec3 target_{0.0f};
    bool pointing_ = false;
};
