// A dynamically typed value: what reflection reads from and writes into registered fields,
// and what operations take as their one argument.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include <glm/vec3.hpp>

namespace bt {

class Object;

struct Value {
    using Data = std::variant<std::monostate, bool, int64_t, double, std::string, glm::vec3, Object*>;
    Data data;

    Value() = default;
    Value(bool b) : data(b) {}
    Value(int32_t i) : data(int64_t{i}) {}
    Value(int64_t i) : data(i) {}
    Value(float f) : data(double{f}) {}
    Value(double d) : data(d) {}
    Value(std::string s) : data(std::move(s)) {}
    Value(const char* s) : data(std::string(s)) {}
    Value(glm::vec3 v) : data(v) {}
    Value(Object* o) : data(o) {}

    bool is_none() const { return std::holds_alternative<std::monostate>(data); }
    template <typename T>
    bool is() const { return std::holds_alternative<T>(data); }
    template <typename T>
    const T& as() const { return std::get<T>(data); }

    std::string describe() const;  // for messages: 3, 0.5, true, "text", (1, 2, 3), none, Name
};

}  // namespace bt
