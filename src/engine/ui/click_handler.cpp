/*
 * Keeps one operation call as plain reflected fields and turns them back into a component and a
 * Value when needed. arg_kind says which argument field counts: set_argument writes the two
 * together and argument reads them. resolve finds the component to call, and the text helpers word
 * the log messages.
 */
#include "engine/ui/click_handler.h"

#include <limits>

#include "engine/core/type_registry.h"

namespace bt {

BT_REFLECT(ClickHandler) {
    t.field("target", &ClickHandler::target)
        .field("target_object", &ClickHandler::target_object)
        .field("class_name", &ClickHandler::class_name)
        .field("operation", &ClickHandler::operation)
        .field("arg_kind", &ClickHandler::arg_kind)
        .field("bool_arg", &ClickHandler::bool_arg)
        .field("int_arg", &ClickHandler::int_arg)
        .field("float_arg", &ClickHandler::float_arg)
        .field("string_arg", &ClickHandler::string_arg);
}

std::string arg_kind_text(ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return "no argument";
        case ArgKind::Bool: return "a bool";
        case ArgKind::Int: return "an int";
        case ArgKind::Float: return "a float";
        case ArgKind::String: return "a string";
    }
    return "an unknown argument kind";
}

bool arg_kind_fits(ArgKind wanted, ArgKind given) {
    // The allowance goes one way: a float given to an int operation is refused. For an accepted
    // int, argument still returns an int Value, so the conversion is left to the call.
    return wanted == given || (wanted == ArgKind::Float && given == ArgKind::Int);
}

Value ClickHandler::argument() const {
    switch (arg_kind) {
        case ArgKind::None: return {};
        case ArgKind::Bool: return Value(bool_arg);
        case ArgKind::Int: return Value(int_arg);
        case ArgKind::Float: return Value(float_arg);
        case ArgKind::String: return Value(string_arg);
    }
    // Reached only when arg_kind holds a number outside the listed kinds.
    return {};
}

// Fields of the other kinds keep their old values, which argument ignores. On failure the previous
// argument stays as it was.
bool ClickHandler::set_argument(const Value& value, std::string& error) {
    if (value.is_none()) {
        arg_kind = ArgKind::None;
    } else if (value.is<bool>()) {
        arg_kind = ArgKind::Bool;
        bool_arg = value.as<bool>();
    } else if (value.is<int64_t>()) {
        const int64_t i = value.as<int64_t>();
        // The Value holds 64 bits but int_arg is an int, so 3000000000 is refused here instead of
        // being changed by the cast.
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
            error = "argument " + value.describe() + " is out of range";
            return false;
        }
        arg_kind = ArgKind::Int;
        int_arg = static_cast<int>(i);
    } else if (value.is<double>()) {
        arg_kind = ArgKind::Float;
        float_arg = static_cast<float>(value.as<double>());
    } else if (value.is<std::string>()) {
        arg_kind = ArgKind::String;
        string_arg = value.as<std::string>();
    } else {
        error = "argument " + value.describe() + " is not a bool, int, float or string";
        return false;
    }
    return true;
}

Component* ClickHandler::resolve() const {
    if (Component* c = target.get()) return c;
    // There is no fallback to target_object in this case, so a destroyed component is not silently
    // replaced by another of the same class.
    if (target.handle().index != 0) return nullptr;  // it was set and is gone
    GameObject* object = target_object.get();
    const TypeInfo* type = TypeRegistry::find(class_name);
    return object && type ? object->get_component(*type) : nullptr;
}

std::string ClickHandler::describe() const {
    // A live target's own type wins over class_name, which can be empty when only the target was
    // set. With neither, the text reads like ?.play.
    std::string cls = class_name;
    if (Component* c = target.get()) cls = c->type().name();
    return (cls.empty() ? std::string("?") : cls) + "." + operation;
}

}  // namespace bt
