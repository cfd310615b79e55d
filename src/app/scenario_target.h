// Scenario targets: how a script names an object, a component or a value in the running game.
// A target is a root followed by a chain of steps:
//   @Class  @Class:i  @*Class  @*Class:i     a component found by class (the * counts hidden objects)
//   $Class.field                             a registered static
//   /Root/Child                              an object found by its hierarchy path
// then any of .Name (field, or component class on the object), [i] (element), #i / #last (child).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace bt::scenario {

// @Class:i / @*Class:i — the i-th live component of the class, depth-first over the loaded
// scenes with survivors first; only on objects active in the hierarchy unless include_hidden.
struct ClassRoot {
    std::string class_name;
    std::size_t index = 0;
    bool include_hidden = false;

    bool operator==(const ClassRoot&) const = default;
};

// $Class.field — the value of a registered static.
struct StaticRoot {
    std::string class_name;
    std::string field;

    bool operator==(const StaticRoot&) const = default;
};

// /A/B/C — object names from a scene root down; never empty, no name is empty.
struct PathRoot {
    std::vector<std::string> names;

    bool operator==(const PathRoot&) const = default;
};

using TargetRoot = std::variant<ClassRoot, StaticRoot, PathRoot>;

// .Name — a registered field of the current value, or, when it has no such field, the
// component of that class on the current object. Only the engine can tell which.
struct MemberStep {
    std::string name;

    bool operator==(const MemberStep&) const = default;
};

// [i] — an element of an array field.
struct ElementStep {
    std::size_t index = 0;

    bool operator==(const ElementStep&) const = default;
};

// #i or #last — a child of the current object by position.
struct ChildStep {
    std::size_t index = 0;  // ignored when last
    bool last = false;

    bool operator==(const ChildStep&) const = default;
};

using TargetStep = std::variant<MemberStep, ElementStep, ChildStep>;

struct Target {
    TargetRoot root;
    std::vector<TargetStep> steps;

    bool operator==(const Target&) const = default;
};

struct TargetError {
    std::string message;  // what is wrong and where, without the token itself

    bool operator==(const TargetError&) const = default;
};

// Parses a whole token as a target. Names after @, $ and . are identifiers
// ([A-Za-z_][A-Za-z0-9_]*); path names run up to the next '/', '.', '[' or '#'.
[[nodiscard]] std::variant<Target, TargetError> parse_target(std::string_view text);

// The target written back in canonical form (@Class:0 is written @Class); parses to the same target.
[[nodiscard]] std::string to_text(const Target& target);

[[nodiscard]] bool is_identifier(std::string_view text);

}  // namespace bt::scenario
