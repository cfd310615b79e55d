/*
 * Compares the running game's stored numbers, single-instance components and static references
 * with fixed rules. check() hands one string through the helpers, and each appends a clause for
 * what it finds broken and carries on, so a single call reports several faults together. The
 * string left empty is the sign that all held.
 */
#include "app/monkey_invariants.h"

#include <array>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/type_registry.h"
#include "engine/store/settings_store.h"
#include "game/ads/ConsentQuestion.h"
#include "game/ads/VelmoManager.h"
#include "game/core/SoundManager_Script.h"
#include "game/menu/MyStoreHandler.h"

namespace bt {
namespace {

// Both ends are inclusive; an empty max means no upper limit.
struct Bounds {
    std::string_view key;
    int32_t min;
    std::optional<int32_t> max;
};

constexpr std::array<Bounds, 5> kStored{{
    {"GoldCollected", 0, std::nullopt},
    {"totalCoins_Earned", 0, std::nullopt},
    {"Coins", 0, std::nullopt},
    {"unlockLevel_mode2", 0, 11},
    {"mode3", 0, 4},
}};

void add(std::string& broken, const std::string& clause) {
    if (!broken.empty()) broken += "; ";
    broken += clause;
}

void check_store(Engine& engine, std::string& broken) {
    for (const Bounds& b : kStored) {
        auto v = engine.store().lookup(b.key);
        // A key that is not stored breaks no rule.
        if (!v) continue;
        const auto* i = std::get_if<int32_t>(&*v);
        if (!i) {
            add(broken, "\"" + std::string(b.key) + "\" holds a string");
            continue;
        }
        // A stored 12 for "unlockLevel_mode2" reads "is 12, outside 0 to 11"; -5 for "Coins" reads
        // "is -5, outside 0 and up".
        if (*i < b.min || (b.max && *i > *b.max))
            add(broken, "\"" + std::string(b.key) + "\" is " + std::to_string(*i) + ", outside " + std::to_string(b.min) +
                            (b.max ? " to " + std::to_string(*b.max) : " and up"));
    }
}

// Exactly one component of the class exists, hidden ones counted, and `registered` names it.
template <typename T>
void check_one(Engine& engine, const Ref<T>& registered, std::string& broken) {
    const std::vector<Component*> all = engine.find_components(T::static_type(), true);
    const std::string name = T::static_type().name();
    if (all.size() != 1) add(broken, std::to_string(all.size()) + " " + name + " instead of one");
    // Identity is compared only when exactly one exists; with none or several, the count clause
    // above has already told of it.
    if (!registered) add(broken, name + " has no registered instance");
    else if (all.size() == 1 && registered.get() != all.front()) add(broken, name + "'s registered instance is not the one alive");
}

void check_statics(Engine& engine, std::string& broken) {
    for (const auto& [class_name, type] : TypeRegistry::all()) {
        for (const FieldInfo& f : type->statics()) {
            if (!f.type || f.type->kind != FieldKind::Ref || !f.type->target) continue;
            const TypeInfo& target = f.type->target();
            if (!target.is_a(Component::static_type())) continue;
            const Value v = f.read(nullptr);
            // Any object satisfies the rule here; whether it is the right one is not compared.
            if (v.is<Object*>() && v.as<Object*>()) continue;
            // Hidden components are left out, unlike in check_one, so a reference may be empty
            // while its class exists only hidden.
            for (Component* c : engine.find_components(target, false)) {
                if (!c->is_live()) continue;
                add(broken, class_name + "." + f.name + " is empty while a " + target.name() + " is live on " +
                                c->game_object().name());
                // One live object is enough to break the rule, so a field adds at most one clause.
                break;
            }
        }
    }
}

// The adverts ask for personalised ones exactly when the player's stored answer allows it.
void check_consent(std::string& broken) {
    // A missing manager is already reported by check_one, which check() runs earlier.
    if (!VelmoManager::adManager) return;
    const bool allowed = ConsentQuestion::personalised();
    // The two are known to differ here, so the clause prints the manager's value as the opposite
    // of allowed.
    if (VelmoManager::adManager->consent != allowed)
        add(broken, std::string("the ad manager's consent is ") + (allowed ? "false" : "true") + " while \"ConsentValue\" " +
                        (allowed ? "allows" : "does not allow") + " personalised adverts");
}

}  // namespace

std::string MonkeyInvariants::check(Engine& engine) {
    std::string broken;
    check_store(engine, broken);
    check_one(engine, MyStoreHandler::myStoreInstance, broken);
    check_one(engine, SoundManager_Script::_instance, broken);
    check_one(engine, VelmoManager::adManager, broken);
    check_consent(broken);
    check_statics(engine, broken);
    return broken;
}

}  // namespace bt
