/*
 * Turns a Value into message text by visiting whichever alternative it holds.
 */
#include "engine/core/value.h"

#include <cstdio>

#include "engine/core/object.h"

namespace bt {

std::string Value::describe() const {
    struct Visitor {
        std::string operator()(std::monostate) const { return "none"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int64_t i) const { return std::to_string(i); }
        std::string operator()(double d) const {
            char buf[64];
            // %g keeps six significant digits and drops trailing zeros: 0.5 prints as 0.5, but
            // 1234567.0 as 1.23457e+06, so the text is not an exact copy of the number.
            std::snprintf(buf, sizeof buf, "%g", d);
            return buf;
        }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(const glm::vec3& v) const {
            char buf[128];
            std::snprintf(buf, sizeof buf, "(%g, %g, %g)", v.x, v.y, v.z);
            return buf;
        }
        // A null reference reads the same as an empty Value.
        std::string operator()(Object* o) const { return o ? o->name() : "none"; }
    };
    return std::visit(Visitor{}, data);
}

}  // namespace bt
