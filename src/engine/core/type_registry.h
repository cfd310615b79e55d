// Every reflected class by name: components, records and static holders.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/type_info.h"

namespace bt {

class TypeRegistry {
public:
    // Creates the entry on first call; later calls with the same name return it unchanged.
    static TypeInfo& define(const std::string& name, const TypeInfo* base, bool& created);
    static const TypeInfo* find(std::string_view name);
    static const std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>>& all();
};

}  // namespace bt
