// RotationTween: turns a transform's local rotation towards Euler angles (degrees) in one of
// the rotation modes. Its target is the game object that owns the transform.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/tween/tween.h"

namespace bt {

class Transform;

class RotationTween : public Tween {
public:
    RotationTween(const glm::vec3& end_degrees, RotateMode mode) : end_(end_degrees), mode_(mode) {}

    // The add modes always add; relative only changes the two fast modes.
    bool can_be_relative() const override { return mode_ == RotateMode::Fast || mode_ == RotateMode::FastBeyond360; }

protected:
    void begin() override;
    void write(float amount) override;

private:
    Transform* transform() const;

    glm::vec3 end_;
    RotateMode mode_;
    glm::quat start_rotation_{1, 0, 0, 0};
    glm::vec3 start_euler_{0.0f};
    glm::vec3 change_{0.0f};  // degrees: per axis for the Euler and add modes
    glm::vec3 axis_{0, 1, 0};  // Fast: the shortest turn as an axis and angle (radians)
    float angle_ = 0;
};

}  // namespace bt
