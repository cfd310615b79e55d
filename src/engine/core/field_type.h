// field_type_of<T>(): the reflection description of a C++ field type, built once per type.
// Covers bool, integers, floats, strings, vectors, enums, Ref<T>, registered records, and
// std::vector / std::array of any of these.
#pragma once

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/type_info.h"

namespace bt {

// Turns a C++ type into a FieldType: a kind, a name and functions that read, write or walk a field
// through a void pointer. field_type_of<T>() hands out one static description, which
// make_field_type<T>() fills by picking a single if constexpr branch with the help of the traits
// below. Containers call back into field_type_of for their element type, so nested ones resolve
// from the inside out. Setters check the Value first; on failure they fill err, return false and
// leave the field as it was.
template <typename T>
concept Reflected = requires { { T::static_type() } -> std::same_as<const TypeInfo&>; };

template <typename T>
struct IsRef : std::false_type {};
template <typename U>
struct IsRef<Ref<U>> : std::true_type { using target = U; };

template <typename T>
struct IsVector : std::false_type {};
template <typename U, typename A>
struct IsVector<std::vector<U, A>> : std::true_type { using element = U; };

template <typename T>
struct IsArray : std::false_type {};
template <typename U, std::size_t N>
struct IsArray<std::array<U, N>> : std::true_type { using element = U; };

// Left undefined for other types, so asking for the element of a non-container fails to compile.
template <typename T>
struct ElementOf;
template <typename U, typename A>
struct ElementOf<std::vector<U, A>> { using type = U; };
template <typename U, std::size_t N>
struct ElementOf<std::array<U, N>> { using type = U; };

// Declared ahead because make_field_type and field_type_of call each other for container elements.
template <typename T>
const FieldType& field_type_of();

namespace detail {

// Accepts whole numbers as well as doubles, so 3 can be stored in a float field as 3.0. A bool is
// refused, and out stays unwritten on false.
inline bool number_of(const Value& v, double& out) {
    if (v.is<int64_t>()) { out = static_cast<double>(v.as<int64_t>()); return true; }
    if (v.is<double>()) { out = v.as<double>(); return true; }
    return false;
}

template <typename T>
FieldType make_field_type() {
    FieldType t;
    // bool has to be tested before the integral branch, since std::is_integral_v<bool> is also
    // true.
    if constexpr (std::is_same_v<T, bool>) {
        t.kind = FieldKind::Bool;
        t.type_name = "bool";
        t.get = [](const void* s) { return Value(*static_cast<const bool*>(s)); };
        t.set = [](void* s, const Value& v, std::string& err) {
            if (!v.is<bool>()) { err = "expected true or false, got " + v.describe(); return false; }
            *static_cast<bool*>(s) = v.as<bool>();
            return true;
        };
    } else if constexpr (std::is_integral_v<T>) {
        t.kind = FieldKind::Int;
        t.type_name = "int";
        t.get = [](const void* s) { return Value(static_cast<int64_t>(*static_cast<const T*>(s))); };
        t.set = [](void* s, const Value& v, std::string& err) {
            if (!v.is<int64_t>()) { err = "expected a whole number, got " + v.describe(); return false; }
            int64_t i = v.as<int64_t>();
            // The upper bound is compared as uint64_t because the maximum of a uint64_t field
            // would turn negative as int64_t. For a uint8_t field, 300 fails against 255 and -1
            // fails against the minimum 0; the i > 0 test keeps negative values out of the
            // unsigned cast.
            if (i < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
                (i > 0 && static_cast<uint64_t>(i) > static_cast<uint64_t>(std::numeric_limits<T>::max()))) {
                err = "value " + std::to_string(i) + " is out of range";
                return false;
            }
            *static_cast<T*>(s) = static_cast<T>(i);
            return true;
        };
    } else if constexpr (std::is_floating_point_v<T>) {
        t.kind = FieldKind::Float;
        t.type_name = "float";
        t.get = [](const void* s) { return Value(static_cast<double>(*static_cast<const T*>(s))); };
        t.set = [](void* s, const Value& v, std::string& err) {
            double d;
            // number_of runs first, so isfinite does not read an unset d. NaN and infinity are
            // refused along with non-numbers.
            if (!number_of(v, d) || !std::isfinite(d)) { err = "expected a number, got " + v.describe(); return false; }
            // Checked before narrowing, since casting a double beyond the target's range is
            // undefined. For float, 1e39 exceeds the maximum of about 3.4e38 and is refused.
            if (std::abs(d) > static_cast<double>(std::numeric_limits<T>::max())) {
                err = "value " + v.describe() + " is out of range";
                return false;
            }
            *static_cast<T*>(s) = static_cast<T>(d);
            return true;
        };
    } else if constexpr (std::is_same_v<T, std::string>) {
        t.kind = FieldKind::String;
        t.type_name = "string";
        t.get = [](const void* s) { return Value(*static_cast<const std::string*>(s)); };
        t.set = [](void* s, const Value& v, std::string& err) {
            if (!v.is<std::string>()) { err = "expected a string, got " + v.describe(); return false; }
            *static_cast<std::string*>(s) = v.as<std::string>();
            return true;
        };
    } else if constexpr (std::is_same_v<T, glm::vec3>) {
        t.kind = FieldKind::Vec3;
        t.type_name = "vec3";
        t.get = [](const void* s) { return Value(*static_cast<const glm::vec3*>(s)); };
        t.set = [](void* s, const Value& v, std::string& err) {
            if (!v.is<glm::vec3>()) { err = "expected a vector, got " + v.describe(); return false; }
            *static_cast<glm::vec3*>(s) = v.as<glm::vec3>();
            return true;
        };
    } else if constexpr (std::is_enum_v<T>) {
        t.kind = FieldKind::Enum;
        t.type_name = "enum";
        // An enum is read and written as its number, not as an enumerator name.
        t.get = [](const void* s) { return Value(static_cast<int64_t>(*static_cast<const T*>(s))); };
        t.set = [](void* s, const Value& v, std::string& err) {
            if (!v.is<int64_t>()) { err = "expected a whole number, got " + v.describe(); return false; }
            *static_cast<T*>(s) = static_cast<T>(v.as<int64_t>());
            return true;
        };
    } else if constexpr (IsRef<T>::value) {
        using U = typename IsRef<T>::target;
        t.kind = FieldKind::Ref;
        // Stores the function's address without calling it, so two types may hold refs to each
        // other.
        t.target = &U::static_type;
        t.type_name = "Ref";
        t.get = [](const void* s) { return Value(static_cast<Object*>(static_cast<const T*>(s)->get())); };
        t.set = [](void* s, const Value& v, std::string& err) {
            // None and a null object pointer both clear the ref, so past this line an Object*
            // value is non-null.
            if (v.is_none() || (v.is<Object*>() && !v.as<Object*>())) { static_cast<T*>(s)->reset(); return true; }
            if (!v.is<Object*>()) { err = "expected an object, got " + v.describe(); return false; }
            // The cast accepts U and classes derived from it; any other object gives null, and the
            // ref keeps its old target.
            U* target = dynamic_cast<U*>(v.as<Object*>());
            if (!target) { err = v.describe() + " is not a " + U::static_type().name(); return false; }
            *static_cast<T*>(s) = Ref<U>(target);
            return true;
        };
        t.remap = [](void* s, const RefRemap& fn) {
            T& ref = *static_cast<T*>(s);
            // An empty ref is skipped, so fn receives a non-null object. A result that is null or
            // not a U arrives here as a null U*.
            if (U* cur = ref.get()) ref = Ref<U>(dynamic_cast<U*>(fn(cur)));
        };
    } else if constexpr (IsVector<T>::value || IsArray<T>::value) {
        using E = typename ElementOf<T>::type;
        t.kind = FieldKind::Array;
        // The pointer stays valid because the element's description is a function-local static.
        t.element = &field_type_of<E>();
        t.type_name = t.element->type_name + "[]";
        t.size = [](const void* s) { return static_cast<const T*>(s)->size(); };
        t.element_at = [](void* s, std::size_t i) -> void* {
            T& c = *static_cast<T*>(s);
            // An index at or past the end gives nullptr. The address points into the container, so
            // it can dangle once a vector grows.
            return i < c.size() ? static_cast<void*>(&c[i]) : nullptr;
        };
        // An array of ints gets no remap, because its element has none; callers can test for that
        // and skip the field. Arrays of refs, of records, or of such arrays visit each element.
        if (t.element->remap)
            t.remap = [](void* s, const RefRemap& fn) {
                for (E& e : *static_cast<T*>(s)) field_type_of<E>().remap(&e, fn);
            };
    } else if constexpr (Reflected<T>) {
        t.kind = FieldKind::Record;
        // Only the address is kept, so a record holding a std::vector of its own type can be
        // described without calling its static_type() here.
        t.target = &T::static_type;
        t.type_name = "record";
        t.remap = [](void* s, const RefRemap& fn) { T::static_type().remap_refs(s, fn); };
    } else {
        // The condition depends on T, so it fails only when an unsupported type reaches this
        // branch.
        static_assert(sizeof(T) == 0, "this field type cannot be registered");
    }
    return t;
}

}  // namespace detail

template <typename T>
const FieldType& field_type_of() {
    static const FieldType type = detail::make_field_type<T>();
    return type;
}

}  // namespace bt
