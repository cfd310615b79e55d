/*
 * Reads, writes and calls members by name through type descriptions, on a live component, on
 * static members and on an array of records. A field is written at the address of the type that
 * declares it, so a look-up also reports that owner and the object is cast to it first. A value of
 * the wrong kind is refused with a message.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/type_registry.h"
#include "probe_components.h"

using namespace bt;
using test::Probe;

namespace {
struct Reward {
    BT_RECORD(Reward)
    int coins = 0;
    std::string label;
    // This reference is what makes an array of these records need re-pointing when it is copied.
    Ref<GameObject> prop;
};
// Has static members only, so its fields and its operation are reached without an instance.
struct Holder {
    BT_RECORD(Holder)
    static inline bool flag = false;
    static inline Ref<Probe> current;
    static void reset() { flag = false; }
};
}  // namespace

BT_REFLECT(Reward) { t.field("coins", &Reward::coins).field("label", &Reward::label).field("prop", &Reward::prop); }
BT_REFLECT(Holder) { t.static_field("flag", &Holder::flag).static_field("current", &Holder::current).static_op("reset", &Holder::reset); }

TEST(Reflection, FieldsOperationsAndStaticsByName) {
    Engine engine;
    GameObject& o = engine.create_object("o");
    auto& p = o.add_component<Probe>();
    const TypeInfo* type = TypeRegistry::find("Probe");
    // The registry hands back the very object that static_type returns, so types can be compared
    // by address.
    ASSERT_EQ(type, &Probe::static_type());
    EXPECT_TRUE(type->is_a(Component::static_type()));

    std::string err;
    const TypeInfo* owner = nullptr;
    const FieldInfo* counter = type->find_field("counter", &owner);
    ASSERT_NE(counter, nullptr);
    // Starts a running total: 41 is written, bump makes it 42 and add(10) makes it 52. The refused
    // text in between must leave the number alone.
    EXPECT_TRUE(counter->write(owner->cast(&p), Value(41), err)) << err;
    EXPECT_FALSE(counter->write(owner->cast(&p), Value("x"), err));
    EXPECT_NE(err.find("whole number"), std::string::npos);
    EXPECT_TRUE(type->call(p, "bump"));
    EXPECT_TRUE(type->call(p, "add", Value(10)));
    EXPECT_EQ(p.counter, 52);

    // The field is declared by the base class, so the look-up must climb from Probe and report
    // Component as the owner.
    const FieldInfo* enabled = type->find_field("enabled", &owner);
    ASSERT_NE(enabled, nullptr);
    EXPECT_EQ(owner, &Component::static_type());
    EXPECT_TRUE(enabled->write(owner->cast(&p), Value(false), err));
    EXPECT_FALSE(p.enabled());

    const TypeInfo& holder = Holder::static_type();
    // A static field belongs to no object, so the address is null.
    EXPECT_TRUE(holder.find_static("flag")->write(nullptr, Value(true), err));
    EXPECT_TRUE(Holder::flag);
    EXPECT_TRUE(holder.find_static("current")->write(nullptr, Value(static_cast<Object*>(&p)), err)) << err;
    EXPECT_EQ(Holder::current.get(), &p);
    EXPECT_FALSE(holder.find_static("current")->write(nullptr, Value(static_cast<Object*>(&o)), err))
        << "a GameObject is not a Probe";
    // The object passed is not a Holder; a static operation runs without one.
    EXPECT_TRUE(holder.call(o, "reset"));
    EXPECT_FALSE(Holder::flag);
}

TEST(Reflection, RecordsAndArraysDescribeTheirElements) {
    const FieldType& list = field_type_of<std::vector<Reward>>();
    ASSERT_EQ(list.kind, FieldKind::Array);
    ASSERT_EQ(list.element->kind, FieldKind::Record);
    EXPECT_EQ(&list.element->target(), &Reward::static_type());
    std::vector<Reward> rewards(2);
    void* second = list.element_at(&rewards, 1);
    EXPECT_EQ(second, &rewards[1]);
    // Index 2 is one past the end of two records and yields null instead of an address outside the
    // array.
    EXPECT_EQ(list.element_at(&rewards, 2), nullptr);
    EXPECT_NE(list.remap, nullptr) << "records holding refs are re-pointed in copies";
}
