// The two macros a reflected class needs.
//
//   class Crate : public bt::Component {
//       BT_COMPONENT(Crate, bt::Component)
//   public:
//       int reward = 10;
//       void open();
//   };
//   BT_REFLECT(Crate) { t.field("reward", &Crate::reward).op("open", &Crate::open); }   // in the .cpp
//
// Plain records and static holders use BT_RECORD(Name) in the struct and BT_REFLECT alike.
#pragma once

#include <memory>
#include <type_traits>

#include "engine/core/object.h"

#include "engine/core/type_builder.h"
#include "engine/core/type_registry.h"

namespace bt {
// A declaration is enough here, because only the text of BT_COMPONENT names the class and that
// expands where a component is defined.
class Component;

// Finds or creates the entry for `name` and runs the reflect body only when the registry reports a
// new one, so a repeated call for the same name does not add its fields and operations twice.
template <typename T>
const TypeInfo& define_type(const char* name, const TypeInfo* base, void (*reflect)(TypeBuilder<T>&)) {
    bool created = false;
    TypeInfo& info = TypeRegistry::define(name, base, created);
    if (created) {
        // Only types derived from Object get a cast. It returns null for an object of another
        // type, and otherwise the exact T address that the builder's accessors expect behind their
        // void pointer.
        if constexpr (std::is_base_of_v<Object, T>)
            info.set_object_cast([](Object* o) -> void* { return dynamic_cast<T*>(o); });
        TypeBuilder<T> builder(info);
        reflect(builder);
    }
    return info;
}
}  // namespace bt

#define BT_RECORD(Class)                         \
public:                                          \
    static const ::bt::TypeInfo& static_type();

// Every concrete subclass needs its own use of this macro: without it, type() would report the
// parent and clone() would copy only the parent's part. Cloning uses the copy constructor, so the
// class must be copyable. Members that follow are public until another access label.
#define BT_COMPONENT(Class, Base)                                                        \
public:                                                                                  \
    using Super = Base;                                                                  \
    static const ::bt::TypeInfo& static_type();                                          \
    const ::bt::TypeInfo& type() const override { return static_type(); }                \
    std::unique_ptr<::bt::Component> clone() const override {                           \
        return std::make_unique<Class>(*this);                                           \
    }

namespace bt::detail {
// Reading the parent's static_type() here defines the parent before the class that derives from
// it. A class with no Super gets a null base.
template <typename T>
const TypeInfo* base_type_of() {
    if constexpr (requires { typename T::Super; }) return &T::Super::static_type();
    else return nullptr;
}
}  // namespace bt::detail

// The local static makes the definition run once, whether the first request comes from the
// bt_registered_ constant during static initialization or from another file earlier. Class is
// pasted into identifiers, so it must be an unqualified name.
#define BT_REFLECT(Class)                                                                      \
    static void bt_reflect_##Class(::bt::TypeBuilder<Class>& t);                               \
    const ::bt::TypeInfo& Class::static_type() {                                               \
        static const ::bt::TypeInfo& info =                                                    \
            ::bt::define_type<Class>(#Class, ::bt::detail::base_type_of<Class>(), &bt_reflect_##Class); \
        return info;                                                                           \
    }                                                                                          \
    [[maybe_unused]] static const bool bt_registered_##Class = (Class::static_type(), true);   \
    static void bt_reflect_##Class([[maybe_unused]] ::bt::TypeBuilder<Class>& t)
