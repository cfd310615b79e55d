/*
 * Finds what a script target stands for in the running engine, and turns script literals into
 * Values. resolve looks up the root, then gives each step the Resolved left by the one before,
 * which carries the kind, the pointers and the text walked so far for use in messages. field and
 * element_of stop at the last name or index and return a FieldAccess, through which that place can
 * be read or written. Failures travel back as the string alternative of the result.
 */
#include "app/target_resolver.h"

#include <cerrno>
#include <cstdlib>

#include "engine/core/field_type.h"
#include "engine/core/type_registry.h"

namespace bt::scenario {
namespace {

// A component also records its game object, so child steps and component lookups work from a
// component just as they do from an object. A null o fails both casts and leaves the kind and
// pointers as they were constructed.
Resolved from_object(Object* o, std::string text) {
    Resolved r;
    r.text = std::move(text);
    if (auto* c = dynamic_cast<Component*>(o)) {
        r.kind = Resolved::Kind::Component;
        r.component = c;
        r.object = &c->game_object();
    } else if (auto* g = dynamic_cast<GameObject*>(o)) {
        r.kind = Resolved::Kind::Object;
        r.object = g;
    }
    return r;
}

Resolved from_slot(void* slot, const FieldType& type, std::string text) {
    Resolved r;
    r.text = std::move(text);
    switch (type.kind) {
        // A reference is followed at once: the result is the object it points at, not the slot
        // that holds it.
        case FieldKind::Ref: return from_object(type.get(slot).as<Object*>(), r.text);
        case FieldKind::Record:
            r.kind = Resolved::Kind::Record;
            r.slot = slot;
            r.record_type = &type.target();
            return r;
        case FieldKind::Array:
            r.kind = Resolved::Kind::Array;
            r.slot = slot;
            r.array_type = &type;
            return r;
        default:
            r.kind = Resolved::Kind::Scalar;
            r.value = type.get(slot);
            return r;
    }
}

// Gives null both for an unknown name and for a registered type that is not a Component, so
// callers cannot tell the two apart.
const TypeInfo* component_class(std::string_view name) {
    const TypeInfo* t = TypeRegistry::find(name);
    return t && t->is_a(Component::static_type()) ? t : nullptr;
}

std::string describe_kind(const Resolved& r) {
    switch (r.kind) {
        case Resolved::Kind::None: return "none";
        case Resolved::Kind::Object: return "object " + r.object->name();
        case Resolved::Kind::Component: return r.component->type().name() + " on " + r.object->name();
        case Resolved::Kind::Record: return "a " + r.record_type->name() + " record";
        case Resolved::Kind::Array: return "a list";
        case Resolved::Kind::Scalar: return "the value " + r.value.describe();
    }
    return "?";
}

}  // namespace

// An access is either a field with its instance or an array element with its slot, and field
// decides which. With no field and no element getter the result is a default Value.
Value FieldAccess::read() const {
    if (field) return field->read(instance);
    return element && element->get ? element->get(slot) : Value();
}

bool FieldAccess::write(const Value& value, std::string& error) const {
    if (field) return field->write(instance, value, error);
    if (read_only) {
        error = "the list is read-only";
        return false;
    }
    if (!element || !element->set) {
        error = "the element is not a single value";
        return false;
    }
    return element->set(slot, value, error);
}

// With a slot and a type, the result can point at the live data and be stepped into. Otherwise the
// value is read through the field and ends up as a Scalar.
Resolved TargetResolver::from_field(const FieldAccess& access) {
    void* slot = access.field->slot(access.instance);
    Resolved r;
    if (slot && access.field->type) {
        r = from_slot(slot, *access.field->type, access.text);
    } else {
        r.text = access.text;
        r.kind = Resolved::Kind::Scalar;
        r.value = access.field->read(access.instance);
    }
    r.read_only = access.field->read_only;
    return r;
}

ResolveResult TargetResolver::root(const TargetRoot& root) const {
    if (auto* c = std::get_if<ClassRoot>(&root)) {
        std::string text = std::string(c->include_hidden ? "@*" : "@") + c->class_name +
                           (c->index ? ":" + std::to_string(c->index) : "");
        const TypeInfo* type = component_class(c->class_name);
        if (!type) return "unknown component class " + c->class_name;
        // The cast keeps the value, because parse_target refuses class indexes above the int32
        // maximum.
        Component* found = engine_.find_component(*type, c->include_hidden, static_cast<int>(c->index));
        if (!found) return "no " + text + (c->include_hidden ? " in the loaded scenes" : " on an active object");
        return from_object(found, text);
    }
    if (auto* s = std::get_if<StaticRoot>(&root)) {
        std::string text = "$" + s->class_name + "." + s->field;
        const TypeInfo* type = TypeRegistry::find(s->class_name);
        if (!type) return "unknown class " + s->class_name;
        const FieldInfo* f = type->find_static(s->field);
        if (!f) return s->class_name + " has no registered static " + s->field;
        return from_field(FieldAccess{f, nullptr, text});
    }
    const auto& p = std::get<PathRoot>(root);
    std::string text;
    // The names A and B give "/A/B", which serves both the lookup and the messages.
    for (const auto& n : p.names) text += "/" + n;
    GameObject* o = engine_.find_path(text);
    if (!o) return "no object at " + text;
    return from_object(o, text);
}

// Looks for fields only; unlike member, it does not take the name as a component class.
FieldResult TargetResolver::field_of(const Resolved& at, const std::string& name) const {
    std::string text = at.text + "." + name;
    const TypeInfo* owner = nullptr;
    switch (at.kind) {
        case Resolved::Kind::Component:
            // owner receives the class that declares the field, perhaps a base of the component's
            // type, and cast gives the instance pointer for that class.
            if (const FieldInfo* f = at.component->type().find_field(name, &owner))
                return FieldAccess{f, owner->cast(at.component), text};
            // A name the component lacks is tried on its game object, which is how "@Enemy.active"
            // can reach the object's own field.
            [[fallthrough]];
        case Resolved::Kind::Object:
            if (const FieldInfo* f = GameObject::static_type().find_field(name, &owner))
                return FieldAccess{f, owner->cast(at.object), text};
            return describe_kind(at) + " has no field " + name;
        case Resolved::Kind::Record:
            if (const FieldInfo* f = at.record_type->find_field(name)) return FieldAccess{f, at.slot, text};
            return describe_kind(at) + " has no field " + name;
        default: return at.text + " is " + describe_kind(at) + ", which has no field " + name;
    }
}

ResolveResult TargetResolver::member(const Resolved& at, const std::string& name) const {
    // A field of the component or record first, then a component class on the object, then
    // the object's own fields (active, name).
    if (at.kind == Resolved::Kind::Component || at.kind == Resolved::Kind::Record) {
        const TypeInfo* type = at.kind == Resolved::Kind::Component ? &at.component->type() : at.record_type;
        const TypeInfo* owner = nullptr;
        if (const FieldInfo* f = type->find_field(name, &owner)) {
            void* instance = at.kind == Resolved::Kind::Component ? owner->cast(at.component) : at.slot;
            return from_field(FieldAccess{f, instance, at.text + "." + name});
        }
    }
    if (at.object) {
        if (const TypeInfo* type = component_class(name)) {
            Component* c = at.object->get_component(*type);
            // A known component class that is missing on the object ends the search here, so such
            // a name never falls through to the object's own fields.
            if (!c) return at.object->name() + " has no " + name + " component";
            return from_object(c, at.text + "." + name);
        }
    }
    FieldResult f = field_of(at, name);
    if (auto* err = std::get_if<std::string>(&f)) return *err;
    return from_field(std::get<FieldAccess>(f));
}

ResolveResult TargetResolver::resolve(const Target& target) const {
    ResolveResult cur = root(target.root);
    for (const TargetStep& step : target.steps) {
        if (std::holds_alternative<std::string>(cur)) return cur;
        // A copy, since cur is overwritten below while at is still needed for read_only.
        const Resolved at = std::get<Resolved>(cur);
        // None is an error only when a step follows: "@Enemy.target" may end as none, while
        // "@Enemy.target.hp" then gives "@Enemy.target is none".
        if (at.kind == Resolved::Kind::None) return at.text + " is none";
        if (auto* m = std::get_if<MemberStep>(&step)) {
            cur = member(at, m->name);
        } else if (auto* e = std::get_if<ElementStep>(&step)) {
            if (at.kind != Resolved::Kind::Array) return at.text + " is " + describe_kind(at) + ", not a list";
            std::size_t n = at.array_type->size(at.slot);
            std::string text = at.text + "[" + std::to_string(e->index) + "]";
            if (e->index >= n) return text + " is out of range: the list holds " + std::to_string(n);
            cur = from_slot(at.array_type->element_at(at.slot, e->index), *at.array_type->element, text);
            std::get<Resolved>(cur).read_only = at.read_only;
        } else {
            const auto& c = std::get<ChildStep>(step);
            if (!at.object) return at.text + " is " + describe_kind(at) + ", not an object";
            std::size_t n = at.object->child_count();
            std::string text = at.text + (c.last ? "#last" : "#" + std::to_string(c.index));
            // The n == 0 test guards the n - 1 below, which would wrap around for an object
            // without children. With 3 children, #last becomes child 2.
            if (n == 0 || (!c.last && c.index >= n))
                return text + ": " + at.object->name() + " has " + std::to_string(n) + " children";
            cur = from_object(at.object->child(c.last ? n - 1 : c.index), text);
        }
    }
    return cur;
}

// When resolve fails, out is left alone. When the target resolves to something else, such as a
// number, out has already been overwritten although the return is false.
bool TargetResolver::resolve_object(const Target& target, Resolved& out, std::string& why) const {
    ResolveResult r = resolve(target);
    if (auto* err = std::get_if<std::string>(&r)) {
        why = *err;
        return false;
    }
    out = std::get<Resolved>(r);
    if (!out.object) {
        why = out.text + " is not an object or a component";
        return false;
    }
    return true;
}

// Finds where a field lives, not what it holds. A reference in last place is not followed, so a
// caller can replace the reference itself.
FieldResult TargetResolver::field(const FieldRef& ref) const {
    if (auto* s = std::get_if<StaticField>(&ref)) {
        const TypeInfo* type = TypeRegistry::find(s->class_name);
        if (!type) return "unknown class " + s->class_name;
        const FieldInfo* f = type->find_static(s->field);
        if (!f) return s->class_name + " has no registered static " + s->field;
        return FieldAccess{f, nullptr, "$" + s->class_name + "." + s->field};
    }
    if (auto* e = std::get_if<ElementField>(&ref)) return element_of(*e);
    const auto& m = std::get<MemberField>(ref);
    ResolveResult owner = resolve(m.owner);
    if (auto* err = std::get_if<std::string>(&owner)) return *err;
    const Resolved& at = std::get<Resolved>(owner);
    if (at.kind == Resolved::Kind::None) return at.text + " is none";
    return field_of(at, m.field);
}

FieldResult TargetResolver::element_of(const ElementField& ref) const {
    ResolveResult owner = resolve(ref.owner);
    if (auto* err = std::get_if<std::string>(&owner)) return *err;
    const Resolved& at = std::get<Resolved>(owner);
    if (at.kind != Resolved::Kind::Array) return at.text + " is " + describe_kind(at) + ", not a list";
    const std::string text = at.text + "[" + std::to_string(ref.index) + "]";
    const std::size_t n = at.array_type->size(at.slot);
    if (ref.index >= n) return text + " is out of range: the list holds " + std::to_string(n);
    const FieldType& type = *at.array_type->element;
    if (!type.is_scalar()) return text + " is a " + type.type_name + ", not a single value";
    FieldAccess access;
    access.text = text;
    access.element = &type;
    access.slot = at.array_type->element_at(at.slot, ref.index);
    access.read_only = at.read_only;
    return access;
}

// The field's kind, not the look of the literal, picks the conversion: a bare 5 is a number for an
// Int field and the text "5" for a String field. Quoted literals are refused for Bool, Int, Enum
// and Float.
std::variant<Value, std::string> TargetResolver::literal_value(const Literal& lit, const FieldType& type) const {
    const std::string& s = lit.text;
    auto bad = [&](const char* what) { return "\"" + s + "\" is not " + what; };
    switch (type.kind) {
        case FieldKind::Bool:
            if (!lit.quoted && s == "true") return Value(true);
            if (!lit.quoted && s == "false") return Value(false);
            return bad("true or false");
        // Enum values are written as numbers; a name such as Red is refused.
        case FieldKind::Int:
        case FieldKind::Enum: {
            // strtoll sets errno on overflow but does not clear it on success, so a stale value
            // would make a good number fail.
            errno = 0;
            char* end = nullptr;
            long long v = std::strtoll(s.c_str(), &end, 10);
            // end must have reached the terminator: "12x" and "1.5" stop early and are refused. An
            // empty string also leaves end on the terminator, hence its own test.
            if (lit.quoted || s.empty() || *end || errno) return bad("a whole number");
            return Value(static_cast<int64_t>(v));
        }
        case FieldKind::Float: {
            errno = 0;
            char* end = nullptr;
            double v = std::strtod(s.c_str(), &end);
            if (lit.quoted || s.empty() || *end || errno) return bad("a number");
            return Value(v);
        }
        case FieldKind::String: return Value(s);
        case FieldKind::Ref: {
            // Only the bare word means null. A quoted "none" goes on to parse_target, which
            // refuses it because it does not start with @, $ or /.
            if (!lit.quoted && s == "none") return Value(static_cast<Object*>(nullptr));
            auto parsed = parse_target(s);
            if (auto* err = std::get_if<TargetError>(&parsed)) return "\"" + s + "\": " + err->message;
            ResolveResult r = resolve(std::get<Target>(parsed));
            if (auto* err = std::get_if<std::string>(&r)) return *err;
            const Resolved& at = std::get<Resolved>(r);
            // Converted to Object* before it is stored, the same type from_slot asks for when it
            // reads a reference.
            if (at.kind == Resolved::Kind::Component) return Value(static_cast<Object*>(at.component));
            if (at.kind == Resolved::Kind::Object) return Value(static_cast<Object*>(at.object));
            return s + " is not an object or a component";
        }
        default: return "fields of type " + type.type_name + " cannot be set from a script";
    }
}

// Goes through the field conversions so that arguments and fields obey the same rules. String
// takes the text as it is, quoted or not.
std::variant<Value, std::string> TargetResolver::literal_arg(const Literal& lit, ArgKind kind) const {
    switch (kind) {
        case ArgKind::None: return std::string("the operation takes no argument");
        case ArgKind::Bool: return literal_value(lit, field_type_of<bool>());
        case ArgKind::Int: return literal_value(lit, field_type_of<int>());
        case ArgKind::Float: return literal_value(lit, field_type_of<float>());
        case ArgKind::String: return Value(lit.text);
    }
    return std::string("bad argument");
}

}  // namespace bt::scenario
