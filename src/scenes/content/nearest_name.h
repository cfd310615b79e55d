// The known name a misspelt one was most likely meant to be.
#pragma once

#include <initializer_list>
#include <string_view>

namespace bt {

// The name among `known` fewest single-letter edits (insert, delete, change, swap of two
// neighbours) away from `name`; the first of equals. "" when `known` is empty.
std::string_view nearest_name(std::string_view name, std::initializer_list<std::string_view> known);

}  // namespace bt
