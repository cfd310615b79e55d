// TypeBuilder<T>: the one-line-per-member registration of a class's fields, static fields
// and operations. Used inside BT_REFLECT bodies.
#pragma once

#include <string>
#include <type_traits>

#include "engine/core/field_type.h"
#include "engine/core/type_info.h"

namespace bt {

namespace detail {

// Maps a parameter type to its ArgKind after dropping const and references, so `const
// std::string&` counts as a string. Unsupported types stop the build.
template <typename A>
constexpr ArgKind arg_kind_of() {
    using D = std::remove_cvref_t<A>;
    // Tested first because bool is an integral type too and would otherwise be registered as Int.
    if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
    else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) return ArgKind::Int;
    else if constexpr (std::is_floating_point_v<D>) return ArgKind::Float;
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) return ArgKind::String;
    else static_assert(sizeof(D) == 0, "operations take none or one bool, int, float or string");
}

// The caller (reflection users) has already checked the value's kind against the op's ArgKind.
template <typename A>
std::remove_cvref_t<A> arg_from(const Value& v) {
    using D = std::remove_cvref_t<A>;
    // In each branch a value of another kind gives false, zero or an empty string instead of an
    // error.
    if constexpr (std::is_same_v<D, bool>) return v.is<bool>() ? v.as<bool>() : false;
    else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>)
        return static_cast<D>(v.is<int64_t>() ? v.as<int64_t>() : 0);
    else if constexpr (std::is_floating_point_v<D>) {
        // Whole numbers may arrive as int64_t, so a float parameter accepts both forms: 3 becomes
        // 3.0.
        if (v.is<double>()) return static_cast<D>(v.as<double>());
        return static_cast<D>(v.is<int64_t>() ? v.as<int64_t>() : 0);
    } else
        return v.is<std::string>() ? D(v.as<std::string>()) : D();
}

}  // namespace detail

// Each call adds one entry to the TypeInfo and returns the builder for chaining. The stored
// lambdas capture member pointers and callables by value, so they outlive the builder. They cast
// the void pointer straight to T, so callers must pass the address of the T itself, not that of a
// base subobject.
template <typename T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // C is deduced apart from T because a pointer to an inherited member has the base class in its
    // type; the assertion then checks that T really has that base.
    template <typename C, typename M>
    TypeBuilder& field(const char* name, M C::*member, bool read_only = false) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f;
        f.name = name;
        f.type = &field_type_of<M>();
        f.read_only = read_only;
        // Hands out the member's address, so a write through it changes the value directly without
        // running a setter.
        f.address = [member](void* instance) -> void* { return &(static_cast<T*>(instance)->*member); };
        info_.add_field(std::move(f));
        return *this;
    }

    // Visible to tools but not writable from outside (private state).
    template <typename C, typename M>
    TypeBuilder& readonly(const char* name, M C::*member) { return field(name, member, true); }

    // A scalar reached through a getter and an optional setter (nullptr: read-only).
    template <typename V>
    TypeBuilder& property(const char* name, V (T::*getter)() const, void (T::*setter)(V) = nullptr) {
        // No address is set for a property; reads and writes go through the stored functions.
        FieldInfo f;
        f.name = name;
        f.type = &field_type_of<std::remove_cvref_t<V>>();
        f.getter = [getter](const void* instance) { return Value(std::remove_cvref_t<V>((static_cast<const T*>(instance)->*getter)())); };
        if (setter) {
            f.setter = [setter](void* instance, const Value& v, std::string& err) {
                // The value is converted into a temporary first, so a failed conversion reports
                // through err and leaves the instance untouched. Stripping const and references
                // from V gives the temporary its own storage.
                std::remove_cvref_t<V> tmp{};
                if (!field_type_of<std::remove_cvref_t<V>>().set(&tmp, v, err)) return false;
                (static_cast<T*>(instance)->*setter)(tmp);
                return true;
            };
        } else {
            f.read_only = true;
        }
        info_.add_field(std::move(f));
        return *this;
    }

    // A scalar of type V computed by lambdas: get(const T&) -> V, set(T&, V) (omit: read-only).
    template <typename V, typename Get>
    TypeBuilder& computed(const char* name, Get get) {
        FieldInfo f;
        f.name = name;
        f.type = &field_type_of<V>();
        f.read_only = true;
        // The result is converted to V before it is wrapped, so the stored kind follows V and not
        // whatever type the lambda returns.
        f.getter = [get](const void* instance) { return Value(V(get(*static_cast<const T*>(instance)))); };
        info_.add_field(std::move(f));
        return *this;
    }
    template <typename V, typename Get, typename Set>
    TypeBuilder& computed(const char* name, Get get, Set set) {
        // Registers the read-only form, then upgrades that same entry. Nothing may be added
        // between this call and last_field(), or the setter would land on another field.
        computed<V>(name, get);
        FieldInfo& f = info_.last_field();
        f.read_only = false;
        f.setter = [set](void* instance, const Value& v, std::string& err) {
            V tmp{};
            if (!field_type_of<V>().set(&tmp, v, err)) return false;
            set(*static_cast<T*>(instance), tmp);
            return true;
        };
        return *this;
    }

    template <typename M>
    TypeBuilder& static_field(const char* name, M* address, bool read_only = false) {
        FieldInfo f;
        f.name = name;
        f.type = &field_type_of<M>();
        f.read_only = read_only;
        // The raw pointer is kept, so the variable must live as long as the type information, as a
        // static member does.
        f.static_address = address;
        info_.add_static(std::move(f));
        return *this;
    }

    // Accepts non-const member functions with at most one parameter. A return value is discarded,
    // since calls through OpInfo give nothing back.
    template <typename C, typename R, typename... A>
    TypeBuilder& op(const char* name, R (C::*fn)(A...)) {
        static_assert(std::is_base_of_v<C, T> && sizeof...(A) <= 1);
        OpInfo o;
        o.name = name;
        // Without a parameter, o.arg keeps its default and the passed value is ignored. In the
        // other branch the pack holds exactly one type, which is why A... can stand for a single
        // template argument.
        if constexpr (sizeof...(A) == 0) {
            o.call = [fn](void* instance, const Value&) { (static_cast<T*>(instance)->*fn)(); };
        } else {
            o.arg = detail::arg_kind_of<A...>();
            o.call = [fn](void* instance, const Value& v) { (static_cast<T*>(instance)->*fn)(detail::arg_from<A...>(v)); };
        }
        info_.add_op(std::move(o));
        return *this;
    }

    // Works like op() for free functions and static members: the instance pointer is ignored, and
    // is_static tells callers that none is needed.
    template <typename R, typename... A>
    TypeBuilder& static_op(const char* name, R (*fn)(A...)) {
        static_assert(sizeof...(A) <= 1);
        OpInfo o;
        o.name = name;
        o.is_static = true;
        if constexpr (sizeof...(A) == 0) {
            o.call = [fn](void*, const Value&) { fn(); };
        } else {
            o.arg = detail::arg_kind_of<A...>();
            o.call = [fn](void*, const Value& v) { fn(detail::arg_from<A...>(v)); };
        }
        info_.add_op(std::move(o));
        return *this;
    }

private:
    TypeInfo& info_;
};

}  // namespace bt
