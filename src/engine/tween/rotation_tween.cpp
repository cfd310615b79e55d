/*
 * Turns a game object's transform by a growing share of one fixed turn. begin records the start
 * rotation and works out the whole turn, as an axis and angle for Fast and as degrees per axis for
 * the other modes. write applies a share of it to the recorded start, not to the last frame's
 * result, so amounts may come in any order, but begin must run first.
 */
#include "engine/tween/rotation_tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"

namespace bt {

Transform* RotationTween::transform() const {
    auto* object = static_cast<GameObject*>(target.get());
    return object ? &object->transform() : nullptr;
}

void RotationTween::begin() {
    Transform* t = transform();
    if (!t) return;
    start_rotation_ = t->local_rotation();
    start_euler_ = t->local_euler_angles();
    switch (mode_) {
        case RotateMode::Fast: {
            const glm::vec3 end = relative ? start_euler_ + end_ : end_;
            // Measured in the start rotation's own frame, so start * turn is the end; this is why
            // write multiplies on the right.
            glm::quat turn = glm::inverse(start_rotation_) * Transform::from_euler(end);
            // q and -q are the same rotation. A 270 degree turn has w = cos 135 = -0.71; negated,
            // it is 90 degrees the other way.
            if (turn.w < 0) turn = -turn;  // the short way round
            // Rounding can leave w just above 1, where acos gives NaN.
            const float w = std::clamp(turn.w, -1.0f, 1.0f);
            angle_ = 2.0f * std::acos(w);
            const float s = std::sqrt(std::max(0.0f, 1.0f - w * w));
            // With almost no turn s is too small to divide by, and any unit axis will do.
            axis_ = s > 1e-6f ? glm::vec3(turn.x, turn.y, turn.z) / s : glm::vec3(0, 1, 0);
            break;
        }
        case RotateMode::FastBeyond360:
            // Degrees stay plain numbers, so 0 to 720 makes two full turns, which Fast would
            // reduce to none.
            change_ = relative ? end_ : end_ - start_euler_;
            break;
        case RotateMode::WorldAxisAdd:
        case RotateMode::LocalAxisAdd:
            change_ = end_;
            break;
    }
}

void RotationTween::write(float amount) {
    Transform* t = transform();
    if (!t) return;
    switch (mode_) {
        case RotateMode::Fast:
            t->set_local_rotation(start_rotation_ * glm::angleAxis(angle_ * amount, axis_));
            break;
        case RotateMode::FastBeyond360:
            t->set_local_euler_angles(start_euler_ + change_ * amount);
            break;
        case RotateMode::WorldAxisAdd: {
            // About the world axes, on top of wherever the parent has since turned.
            const glm::quat parent = t->parent() ? t->parent()->rotation() : glm::quat(1, 0, 0, 0);
            t->set_rotation(Transform::from_euler(change_ * amount) * parent * start_rotation_);
            break;
        }
        case RotateMode::LocalAxisAdd:
            t->set_local_rotation(start_rotation_ * Transform::from_euler(change_ * amount));
            break;
    }
}

}  // namespace bt
