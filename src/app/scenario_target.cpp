/*
 * Turns the text of a script target into a Target and back, without asking the engine whether the
 * things it names exist. parse_target makes one left-to-right pass: read_root takes the opening @,
 * $ or / form, then read_step runs until the token is used up. Both pull pieces from one
 * TargetReader, which holds the position and the error. An empty optional means failure and the
 * message is then taken from the reader, so a failing path must call fail before it returns.
 * to_text goes the other way.
 */
#include "app/scenario_target.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "app/scenario_lexer.h"

namespace bt::scenario {
namespace {

bool is_ident_start(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool is_ident_char(char c) { return is_ident_start(c) || (c >= '0' && c <= '9'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Walks a target token left to right; each read_* either consumes and returns a piece or
// leaves an error message behind.
class TargetReader {
public:
    explicit TargetReader(std::string_view text) : text_(text) {}

    bool at_end() const { return pos_ >= text_.size(); }
    // Needs at_end() to be false, since the bound is not checked here.
    char peek() const { return text_[pos_]; }
    // Consumes c only on a match; otherwise the position stays put, so callers can try one
    // alternative after another.
    bool accept(char c) {
        if (at_end() || peek() != c) return false;
        ++pos_;
        return true;
    }
    std::size_t column() const { return pos_ + 1; }

    std::optional<std::string> read_identifier(std::string_view what) {
        const std::size_t start = pos_;
        if (!at_end() && is_ident_start(peek())) {
            while (!at_end() && is_ident_char(peek())) ++pos_;
            return std::string(text_.substr(start, pos_ - start));
        }
        fail("expected " + std::string(what) + found());
        return std::nullopt;
    }

    // Reads a run of decimal digits. A sign is not a digit, so "-1" fails as a missing number. A
    // caller passes most to set a tighter limit than size_t.
    std::optional<std::size_t> read_index(std::string_view what,
                                          std::uint64_t most = std::numeric_limits<std::size_t>::max()) {
        const std::size_t start = pos_;
        while (!at_end() && is_digit(peek())) ++pos_;
        if (start == pos_) {
            fail("expected " + std::string(what) + " (a whole number from 0)" + found());
            return std::nullopt;
        }
        const auto value = to_unsigned(text_.substr(start, pos_ - start));
        if (!value || *value > most) {
            // Steps back to the first digit so that found() points at the number and not past it:
            // for "@A:99999999999" the message names column 4 and '9'.
            pos_ = start;
            fail(std::string(what) + " is out of range" + found());
            return std::nullopt;
        }
        return static_cast<std::size_t>(*value);
    }

    // Path names end where a step begins; anything else belongs to the name.
    std::string read_path_name() {
        // Spaces, colons and @ are part of a name, so "/Item 2:1" holds the single name "Item
        // 2:1". The result may be empty, which read_root refuses.
        const std::size_t start = pos_;
        while (!at_end() && peek() != '/' && peek() != '.' && peek() != '[' && peek() != '#') ++pos_;
        return std::string(text_.substr(start, pos_ - start));
    }

    void fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
    }
    const std::string& error() const { return error_; }

    // " at column N" plus what stands there, for messages.
    std::string found() const {
        if (at_end()) return " at the end";
        return " at column " + std::to_string(column()) + ", found '" + std::string(1, peek()) + "'";
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    std::string error_;
};

// The first character picks the form. The at_end test must come first because peek() is called
// further down, and a failed accept consumes nothing, so the later tests still see that character.
std::optional<TargetRoot> read_root(TargetReader& in) {
    if (in.at_end()) {
        in.fail("empty target");
        return std::nullopt;
    }
    if (in.accept('@')) {
        ClassRoot root;
        // The star has to follow @ directly: "@*Enemy:2" gives include_hidden true, class_name
        // Enemy and index 2.
        root.include_hidden = in.accept('*');
        auto name = in.read_identifier("a class name after '@'");
        if (!name) return std::nullopt;
        root.class_name = std::move(*name);
        if (in.accept(':')) {
            // The engine counts components with an int.
            auto index = in.read_index("an index after ':'", std::numeric_limits<std::int32_t>::max());
            if (!index) return std::nullopt;
            root.index = *index;
        }
        return root;
    }
    if (in.accept('$')) {
        StaticRoot root;
        auto cls = in.read_identifier("a class name after '$'");
        if (!cls) return std::nullopt;
        // The first dot belongs to the root: "$Game.board.size" gives the field board and leaves
        // ".size" for read_step.
        if (!in.accept('.')) {
            in.fail("a static needs $Class.field, expected '.'" + in.found());
            return std::nullopt;
        }
        auto field = in.read_identifier("a static field name after '.'");
        if (!field) return std::nullopt;
        root.class_name = std::move(*cls);
        root.field = std::move(*field);
        return root;
    }
    if (in.peek() == '/') {
        PathRoot root;
        while (in.accept('/')) {
            const std::size_t column = in.column();
            std::string name = in.read_path_name();
            // Both "/A//B" and a trailing slash end up here; "/A/" reports column 4.
            if (name.empty()) {
                in.fail("empty name in the path at column " + std::to_string(column));
                return std::nullopt;
            }
            root.names.push_back(std::move(name));
        }
        return root;
    }
    in.fail("a target starts with @Class, $Class.field or /Path" + in.found());
    return std::nullopt;
}

std::optional<TargetStep> read_step(TargetReader& in) {
    if (in.accept('.')) {
        auto name = in.read_identifier("a name after '.'");
        if (!name) return std::nullopt;
        return MemberStep{std::move(*name)};
    }
    if (in.accept('[')) {
        auto index = in.read_index("an element index after '['");
        if (!index) return std::nullopt;
        if (!in.accept(']')) {
            in.fail("expected ']'" + in.found());
            return std::nullopt;
        }
        return ElementStep{*index};
    }
    if (in.accept('#')) {
        if (in.accept('l')) {
            // "#last" only; a bare l or a longer word is an error.
            for (char c : std::string_view("ast")) {
                if (!in.accept(c)) {
                    in.fail("expected #last or #N" + in.found());
                    return std::nullopt;
                }
            }
            // The index stays 0 when last is set, so two parsed #last steps compare equal.
            return ChildStep{0, true};
        }
        auto index = in.read_index("a child index or 'last' after '#'");
        if (!index) return std::nullopt;
        return ChildStep{*index, false};
    }
    in.fail("expected .name, [index] or #child" + in.found());
    return std::nullopt;
}

}  // namespace

bool is_identifier(std::string_view text) {
    // The empty test has to come first, as front() on an empty view is undefined.
    if (text.empty() || !is_ident_start(text.front())) return false;
    for (char c : text) {
        if (!is_ident_char(c)) return false;
    }
    return true;
}

std::variant<Target, TargetError> parse_target(std::string_view text) {
    TargetReader in(text);
    auto root = read_root(in);
    if (!root) return TargetError{in.error()};
    Target target{std::move(*root), {}};
    // Leftover text is an error, not ignored: in "@Enemy x" the space reaches read_step, which
    // fails at column 7.
    while (!in.at_end()) {
        auto step = read_step(in);
        if (!step) return TargetError{in.error()};
        target.steps.push_back(std::move(*step));
    }
    return target;
}

std::string to_text(const Target& target) {
    std::string out;
    if (const auto* c = std::get_if<ClassRoot>(&target.root)) {
        out = c->include_hidden ? "@*" : "@";
        out += c->class_name;
        // Zero is also what the parser yields when no index is written, so dropping it loses
        // nothing: "@Enemy:0" comes out as "@Enemy".
        if (c->index != 0) out += ":" + std::to_string(c->index);
    } else if (const auto* s = std::get_if<StaticRoot>(&target.root)) {
        out = "$" + s->class_name + "." + s->field;
    } else {
        for (const auto& name : std::get<PathRoot>(target.root).names) out += "/" + name;
    }
    for (const auto& step : target.steps) {
        if (const auto* m = std::get_if<MemberStep>(&step)) {
            out += "." + m->name;
        } else if (const auto* e = std::get_if<ElementStep>(&step)) {
            out += "[" + std::to_string(e->index) + "]";
        } else {
            const auto& child = std::get<ChildStep>(step);
            out += child.last ? std::string("#last") : "#" + std::to_string(child.index);
        }
    }
    return out;
}

}  // namespace bt::scenario
