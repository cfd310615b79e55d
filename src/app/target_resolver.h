// Resolves scenario targets (@Class, $Class.field, /Root/Child, .member, [i], #i) against the
// running engine through the reflection registry.
#pragma once

#include <string>
#include <variant>

#include "app/scenario_command.h"
#include "engine/core/engine.h"
#include "engine/core/type_info.h"

namespace bt::scenario {

// What a target reaches.
struct Resolved {
    enum class Kind { None, Object, Component, Record, Array, Scalar };
    Kind kind = Kind::None;
    GameObject* object = nullptr;         // Object; the owner for Component
    Component* component = nullptr;
    void* slot = nullptr;                 // Record: the record; Array: the container
    const TypeInfo* record_type = nullptr;
    const FieldType* array_type = nullptr;
    Value value;                          // Scalar
    bool read_only = false;               // reached through a read-only field
    std::string text;                     // the target as written so far, for messages

    // A component stands for its object.
    GameObject* as_object() const { return object; }
};

// A value a script can read and write: a registered field with the instance it belongs to,
// or an element of a list with its type and where it lives.
struct FieldAccess {
    const FieldInfo* field = nullptr;     // null for a list element
    void* instance = nullptr;
    std::string text;
    const FieldType* element = nullptr;   // a list element: its type,
    void* slot = nullptr;                 // the element itself,
    bool read_only = false;               // and whether the list may be written

    const FieldType* type() const { return field ? field->type : element; }
    FieldKind kind() const { return type() ? type()->kind : FieldKind::Int; }
    Value read() const;
    bool write(const Value& value, std::string& error) const;
};

using ResolveResult = std::variant<Resolved, std::string>;  // or an error message
using FieldResult = std::variant<FieldAccess, std::string>;

class TargetResolver {
public:
    explicit TargetResolver(Engine& engine) : engine_(engine) {}

    ResolveResult resolve(const Target& target) const;
    // A target that must stand for an object (a component stands for its own); false with `why`.
    bool resolve_object(const Target& target, Resolved& out, std::string& why) const;
    FieldResult field(const FieldRef& ref) const;

    // The value a literal means for a field of the given type (references: a target or none).
    std::variant<Value, std::string> literal_value(const Literal& literal, const FieldType& type) const;
    std::variant<Value, std::string> literal_arg(const Literal& literal, ArgKind kind) const;

    // The current value of a field as something further steps can walk.
    static Resolved from_field(const FieldAccess& access);

private:
    ResolveResult root(const TargetRoot& root) const;
    ResolveResult member(const Resolved& at, const std::string& name) const;
    FieldResult field_of(const Resolved& at, const std::string& name) const;
    FieldResult element_of(const ElementField& ref) const;

    Engine& engine_;
};

}  // namespace bt::scenario
