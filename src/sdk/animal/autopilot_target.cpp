/*
 * Builds route stops and tells where each one is now.
 */
#include "sdk/animal/autopilot_target.h"

namespace bt {

BT_REFLECT(AutopilotTarget) {
    t.field("name", &AutopilotTarget::name)
        .field("is_object", &AutopilotTarget::is_object)
        .field("object", &AutopilotTarget::object)
        .field("point", &AutopilotTarget::point);
}

AutopilotTarget AutopilotTarget::at(const glm::vec3& point, std::string name) {
    AutopilotTarget t;
    t.name = std::move(name);
    t.point = point;
    return t;
}

AutopilotTarget AutopilotTarget::of(GameObject& object) {
    AutopilotTarget t;
    t.name = object.name();
    t.is_object = true;
    t.object = &object;
    // The spot is kept as well as the reference: position() follows the object while it exists and
    // returns this saved point once the reference is empty.
    t.point = object.transform().position();
    return t;
}

glm::vec3 AutopilotTarget::position() const {
    if (is_object && object) return object->transform().position();
    return point;
}

}  // namespace bt
