// Reflection records: what the registry knows of one class (its fields, static fields and
// operations) and of the C++ type of one field. Buttons, delayed calls by name, content
// loading and the scenario runner all read these lists.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/value.h"

namespace bt {

class Object;
class TypeInfo;

using RefRemap = std::function<Object*(Object*)>;

enum class FieldKind { Bool, Int, Float, String, Vec3, Enum, Ref, Record, Array };

// Operations over a value of one C++ type, stored somewhere ("slot").
struct FieldType {
    FieldKind kind = FieldKind::Int;
    std::string type_name;
    // Ref: the referenced class; Record: the record type. A function, so that a class can hold
    // references to its own kind.
    const TypeInfo& (*target)() = nullptr;
    const FieldType* element = nullptr; // Array: the element type
    Value (*get)(const void* slot) = nullptr;                                  // scalars, enums, refs
    bool (*set)(void* slot, const Value& value, std::string& error) = nullptr;  // scalars, enums, refs
    std::size_t (*size)(const void* slot) = nullptr;                           // arrays
    void* (*element_at)(void* slot, std::size_t index) = nullptr;              // arrays
    void (*remap)(void* slot, const RefRemap& fn) = nullptr;                  // re-point refs inside

    bool is_scalar() const { return get != nullptr; }
};

struct FieldInfo {
    std::string name;
    const FieldType* type = nullptr;
    bool read_only = false;
    // Exactly one of these describes where the value lives.
    std::function<void*(void* instance)> address;   // a data member
    void* static_address = nullptr;                 // a static variable
    std::function<Value(const void* instance)> getter;                                // a property
    std::function<bool(void* instance, const Value&, std::string& error)> setter;     // (read-only when empty)

    bool is_static() const { return static_address != nullptr; }
    void* slot(void* instance) const;                 // null for properties
    Value read(void* instance) const;                 // scalars, enums and refs
    bool write(void* instance, const Value& value, std::string& error) const;
};

enum class ArgKind { None, Bool, Int, Float, String };

struct OpInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    bool is_static = false;
    std::function<void(void* instance, const Value& arg)> call;
};

class TypeInfo {
public:
    TypeInfo(std::string name, const TypeInfo* base) : name_(std::move(name)), base_(base) {}

    const std::string& name() const { return name_; }
    const TypeInfo* base() const { return base_; }
    bool is_a(const TypeInfo& other) const;

    // Look-ups walk up to the base classes; `owner` receives the class that declared the member.
    const FieldInfo* find_field(std::string_view name, const TypeInfo** owner = nullptr) const;
    const FieldInfo* find_static(std::string_view name) const;
    const OpInfo* find_op(std::string_view name, const TypeInfo** owner = nullptr) const;

    // For classes derived from Object: the object as a pointer to this class, as the member
    // accessors of this class expect it (null when it is not one).
    void* cast(Object* object) const { return object_cast_ ? object_cast_(object) : nullptr; }
    void set_object_cast(void* (*fn)(Object*)) { object_cast_ = fn; }
    // Calls a registered operation on an object, through the class that declared it.
    bool call(Object& object, std::string_view op_name, const Value& arg = {}) const;

    const std::vector<FieldInfo>& fields() const { return fields_; }
    const std::vector<FieldInfo>& statics() const { return statics_; }
    const std::vector<OpInfo>& ops() const { return ops_; }

    // Re-points every registered reference held by an instance of this type (bases included).
    void remap_refs(void* instance, const RefRemap& fn) const;   // records
    void remap_object_refs(Object& object, const RefRemap& fn) const;

    // Registration (TypeBuilder).
    void add_field(FieldInfo f) { fields_.push_back(std::move(f)); }
    FieldInfo& last_field() { return fields_.back(); }
    void add_static(FieldInfo f) { statics_.push_back(std::move(f)); }
    void add_op(OpInfo op) { ops_.push_back(std::move(op)); }

private:
    std::string name_;
    const TypeInfo* base_;
    std::vector<FieldInfo> fields_;
    std::vector<FieldInfo> statics_;
    std::vector<OpInfo> ops_;
    void* (*object_cast_)(Object*) = nullptr;
};

}  // namespace bt
