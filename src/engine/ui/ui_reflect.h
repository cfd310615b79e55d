// Registration helpers for the UI's vector fields. Reflection carries vec3 but not vec2 or
// vec4, so a vec2 is exposed as a vec3 with z = 0 (z ignored on write) and a colour as
// "color" (rgb, a vec3) plus "alpha" (a float).
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/type_builder.h"

namespace bt {

template <typename T>
void reflect_vec2(TypeBuilder<T>& t, const char* name, glm::vec2 T::*member) {
    t.template computed<glm::vec3>(
        name, [member](const T& o) { return glm::vec3((o.*member).x, (o.*member).y, 0.0f); },
        [member](T& o, glm::vec3 v) { o.*member = glm::vec2(v.x, v.y); });
}

template <typename T>
void reflect_color(TypeBuilder<T>& t, glm::vec4 T::*member) {
    t.template computed<glm::vec3>(
        "color", [member](const T& o) { return glm::vec3(o.*member); },
        [member](T& o, glm::vec3 v) { o.*member = glm::vec4(v, (o.*member).a); });
    t.template computed<float>(
        "alpha", [member](const T& o) { return (o.*member).a; }, [member](T& o, float a) { (o.*member).a = a; });
}

}  // namespace bt
