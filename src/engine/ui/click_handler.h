// ClickHandler: one entry of a button's click list, as a scene or a content file wires it: a
// registered operation, by name, on a target component (or on the component of a named class
// on a target object, found when the button is clicked), with its one optional argument.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"
#include "engine/core/value.h"

namespace bt {

struct ClickHandler {
    BT_RECORD(ClickHandler)

    Ref<Component> target;
    Ref<GameObject> target_object;  // used with class_name when target is not set
    std::string class_name;
    std::string operation;
    ArgKind arg_kind = ArgKind::None;
    bool bool_arg = false;
    int int_arg = 0;
    float float_arg = 0;
    std::string string_arg;

    // The stored argument as the operation receives it.
    Value argument() const;
    // Stores a none, bool, int, float or string value; false (with `error`) for anything else.
    bool set_argument(const Value& value, std::string& error);

    // The component the handler calls now (null when it is gone or not found).
    Component* resolve() const;
    // "Menu.play_level", for messages.
    std::string describe() const;
};

// "an int", "a string", "no argument": how messages name an argument kind.
std::string arg_kind_text(ArgKind kind);

// Whether an operation taking `wanted` accepts a `given` argument (an int passes for a float).
bool arg_kind_fits(ArgKind wanted, ArgKind given);

}  // namespace bt
