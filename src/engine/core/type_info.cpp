/*
 * Finds reflected members by name and reads, writes, calls or remaps them on live instances.
 * Look-ups begin at the class itself and climb the base_ chain, so a derived member hides a base
 * member of the same name. Field access goes through a getter and setter when the field has them,
 * otherwise through a raw slot address and the functions of its FieldType. Work on an Object first
 * casts it to the class that declared the member, because that class's accessors expect such a
 * pointer.
 */
#include "engine/core/type_info.h"

namespace bt {

void* FieldInfo::slot(void* instance) const {
    if (static_address) return static_address;
    if (address && instance) return address(instance);
    return nullptr;
}

Value FieldInfo::read(void* instance) const {
    if (getter) return getter(instance);
    void* s = slot(instance);
    // A field without a slot or a get function reads as a none Value with no error, while write()
    // reports the matching case in `error`.
    if (!s || !type || !type->get) return Value{};
    return type->get(s);
}

bool FieldInfo::write(void* instance, const Value& value, std::string& error) const {
    if (read_only) {
        error = "field " + name + " is read-only";
        return false;
    }
    if (getter) {
        if (!setter) {
            error = "field " + name + " is read-only";
            return false;
        }
        return setter(instance, value, error);
    }
    void* s = slot(instance);
    if (!s || !type || !type->set) {
        error = "field " + name + " is not a single value";
        return false;
    }
    return type->set(s, value, error);
}

bool TypeInfo::is_a(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        if (t == &other) return true;
    return false;
}

const FieldInfo* TypeInfo::find_field(std::string_view name, const TypeInfo** owner) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const FieldInfo& f : t->fields_)
            if (f.name == name) {
                // `owner` is written on success and left untouched on a miss, so callers
                // initialise it themselves.
                if (owner) *owner = t;
                return &f;
            }
    return nullptr;
}

const FieldInfo* TypeInfo::find_static(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const FieldInfo& f : t->statics_)
            if (f.name == name) return &f;
    return nullptr;
}

const OpInfo* TypeInfo::find_op(std::string_view name, const TypeInfo** owner) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const OpInfo& op : t->ops_)
            if (op.name == name) {
                if (owner) *owner = t;
                return &op;
            }
    return nullptr;
}

bool TypeInfo::call(Object& object, std::string_view op_name, const Value& arg) const {
    const TypeInfo* owner = nullptr;
    const OpInfo* op = find_op(op_name, &owner);
    if (!op) return false;
    // The declaring class's pointer is needed here, since with multiple inheritance it can differ
    // from the Object address.
    void* instance = op->is_static ? nullptr : owner->cast(&object);
    if (!op->is_static && !instance) return false;
    op->call(instance, arg);
    return true;
}

void TypeInfo::remap_object_refs(Object& object, const RefRemap& fn) const {
    for (const TypeInfo* t = this; t; t = t->base_) {
        void* instance = t->cast(&object);
        if (!instance) continue;
        for (const FieldInfo& f : t->fields_)
            if (f.address && f.type && f.type->remap) f.type->remap(f.address(instance), fn);
    }
}

// The same pointer is used at each level, with no cast as in remap_object_refs, so this relies on
// a base record sharing the address of the record derived from it.
void TypeInfo::remap_refs(void* instance, const RefRemap& fn) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const FieldInfo& f : t->fields_)
            if (f.address && f.type && f.type->remap) f.type->remap(f.address(instance), fn);
}

}  // namespace bt
