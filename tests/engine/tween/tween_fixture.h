// A small world for the tween tests: an engine with the tween manager, one object, steps of
// a quarter second (exact in binary, so positions at known times compare exactly).
#pragma once

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween_manager.h"

namespace bt::test {

struct TweenFixture : ::testing::Test {
    Engine engine;
    TweenManager& tweens = engine.add_service<TweenManager>();
    GameObject& obj = engine.create_object("crate");
    Transform& tf = obj.transform();

    TweenFixture() {
        Log::set_echo(false);
        Log::clear_capture();
    }
    void step(int quarters = 1) {
        for (int i = 0; i < quarters; ++i) engine.step(0.25);
    }
    float x() const { return tf.local_position().x; }
};

inline float angle_between(const glm::quat& a, const glm::quat& b) {
    const float d = std::min(1.0f, std::abs(glm::dot(a, b)));
    return glm::degrees(2.0f * std::acos(d));
}

}  // namespace bt::test
