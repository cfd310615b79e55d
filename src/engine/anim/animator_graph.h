// The pieces of an animator's state table: states, and the transitions between them with the
// conditions over the animator's parameters that let each one fire.
#pragma once

#include <string>
#include <vector>

namespace bt {

enum class AnimatorParamKind { Bool, Int, Float, Trigger };

struct AnimatorCondition {
    enum class Test {
        If,        // bool true, trigger set, number non-zero
        IfNot,     // bool false, trigger not set, number zero
        Greater,   // value > threshold
        Less,      // value < threshold
        Equals,    // value == threshold (meant for ints)
        NotEqual,  // value != threshold
    };
    std::string parameter;
    Test test = Test::If;
    float threshold = 0;
};

struct AnimatorState {
    std::string name;
    float duration = 0;  // seconds one pass of its motion takes; 0: it has no end of its own
};

struct AnimatorTransition {
    static constexpr const char* kAnyState = "*";             // `from`: leaves whatever state is current
    static constexpr const char* kPreviousState = "<previous>";  // `to`: back where we came from

    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;  // all must hold; none: always
    bool after_duration = false;  // also waits until `from` has run its duration (none if it has none)
};

}  // namespace bt
