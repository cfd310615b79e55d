/*
 * Keeps one process-wide table of TypeInfo entries by name, which define() fills and the look-ups
 * read.
 */
#include "engine/core/type_registry.h"

namespace bt {
namespace {
std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>>& table() {
    // Built on first use, so types can register during static initialisation in whatever order
    // their files run.
    static std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> types;
    return types;
}
}  // namespace

TypeInfo& TypeRegistry::define(const std::string& name, const TypeInfo* base, bool& created) {
    auto& t = table();
    auto it = t.find(name);
    created = it == t.end();
    // `base` counts when the entry is created; a later call's base is ignored.
    if (created) it = t.emplace(name, std::make_unique<TypeInfo>(name, base)).first;
    return *it->second;
}

const TypeInfo* TypeRegistry::find(std::string_view name) {
    auto& t = table();
    auto it = t.find(name);
    return it == t.end() ? nullptr : it->second.get();
}

const std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>>& TypeRegistry::all() { return table(); }

}  // namespace bt
