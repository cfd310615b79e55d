/*
 * Parses a content file into a JSON tree and reads typed, checked values out of it, throwing
 * ContentError with the file and field path at the first one that does not fit. parse_file builds
 * the tree; a JsonReader then wraps a value in it, and at() and element() step down, each
 * returning a new reader with a longer path. The typed readers check the JSON type first, then
 * range or characters, and report through fail(), which adds an excerpt of the value. A reader
 * holds only a reference into the tree, so the parsed JSON must outlive it.
 */
#include "scenes/content/json_reader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include "engine/core/plain_text.h"
#include "scenes/content/json_path_tracker.h"
#include "scenes/content/nearest_name.h"

namespace bt {

namespace {

constexpr std::size_t kExcerptLength = 60;

// `text` cut to at most `most` bytes, on a character boundary, with "..." when cut.
std::string shortened(const std::string& text, std::size_t most) {
    if (text.size() <= most) return text;
    // Three bytes are kept for the dots, so `most` must be at least 3. The loop then steps back
    // over UTF-8 continuation bytes (10xxxxxx): if byte n is the second half of a two-byte letter,
    // n moves to its first byte and the whole letter is dropped.
    std::size_t n = most - 3;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return text.substr(0, n) + "...";
}

// The value as JSON text, written only until it is long enough to show: a huge or deeply nested
// value costs no more than its first few characters.
void write_excerpt(const nlohmann::json& value, std::string& out, std::size_t most) {
    // The limit must be passed, not just reached, before anything is left out; the text is then
    // too long for certain, and shortened() in excerpt() marks the cut with dots.
    if (out.size() > most) return;
    // The replace handler writes a substitute character for invalid UTF-8; the default one would
    // throw and hide the error being reported.
    auto dumped = [](const nlohmann::json& v) { return v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); };
    if (value.is_array() || value.is_object()) {
        out += value.is_array() ? '[' : '{';
        bool first = true;
        for (auto it = value.begin(); it != value.end() && out.size() <= most; ++it) {
            if (!first) out += ", ";
            first = false;
            if (value.is_object()) out += dumped(shortened(it.key(), most)) + ": ";
            write_excerpt(*it, out, most);
        }
        out += value.is_array() ? ']' : '}';
    } else if (value.is_string()) {
        // Cut before it is dumped, and read by reference, so a huge string is neither copied nor
        // escaped whole.
        out += dumped(shortened(value.get_ref<const std::string&>(), most));
    } else {
        out += dumped(value);
    }
}

std::string excerpt(const nlohmann::json& value) {
    std::string out;
    write_excerpt(value, out, kExcerptLength);
    return shortened(out, kExcerptLength);
}

// What nlohmann quotes of the text it refused: "number overflow parsing '1e400'" gives 1e400.
std::string quoted_part(const std::string& message) {
    const auto first = message.find('\'');
    const auto last = message.rfind('\'');
    // Without a quote both searches give npos, and with a single one they give the same place;
    // either way the result is empty.
    if (first == std::string::npos || last <= first) return {};
    return message.substr(first + 1, last - first - 1);
}

}  // namespace

nlohmann::json JsonReader::parse_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(file.string() + ": cannot be read");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throw ContentError(file.string() + ": cannot be read");

    // Fed by the callback below, the tracker still knows which value was being read when nlohmann
    // throws from inside parse().
    JsonPathTracker tracker;
    auto where = [&] {
        const std::string path = tracker.path();
        return file.string() + ": " + (path.empty() ? "(top)" : escape_controls(shortened(path, 200)));
    };
    auto follow = [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        // ContentError is not an nlohmann exception, so this throw passes both handlers below with
        // its message unchanged.
        if (!tracker.on_event(event, parsed))
            throw ContentError(where() + ": nested deeper than " + std::to_string(JsonPathTracker::kMaxDepth) +
                               " lists and objects");
        // Returning false would make nlohmann drop the value from the tree.
        return true;
    };
    // out_of_range derives from nlohmann's general exception, so its handler has to come first or
    // number overflows would be reported as invalid JSON.
    try {
        return nlohmann::json::parse(text, follow);
    } catch (const nlohmann::json::out_of_range& e) {
        throw ContentError(where() + ": a number out of range, got " + shortened(quoted_part(e.what()), kExcerptLength));
    } catch (const nlohmann::json::exception& e) {
        throw ContentError(where() + ": not valid JSON (" + shortened(e.what(), 200) + ")");
    }
}

std::string JsonReader::where() const { return file_ + ": " + (path_.empty() ? "(top)" : escape_controls(path_)); }

// Never returns, which is why the readers below use the value straight after a failed check
// without a return of their own.
void JsonReader::fail(const std::string& what) const { throw ContentError(where() + ": " + what + ", got " + excerpt(value_)); }

JsonReader JsonReader::at(const std::string& key) const {
    if (!value_.is_object()) fail("expected an object");
    auto it = value_.find(key);
    if (it == value_.end())
        throw ContentError(where() + ": missing field \"" + key + "\"");
    // At the top the key stands alone, without a leading dot: "levels", then "levels[2]", then
    // "levels[2].tasks".
    return JsonReader(*it, file_, path_.empty() ? key : path_ + "." + key);
}

// Gives false, not an error, for a value that is no object. A field set to null counts as present,
// and its typed read then fails.
bool JsonReader::has(const std::string& key) const { return value_.is_object() && value_.contains(key); }

std::vector<std::string> JsonReader::keys() const {
    if (!value_.is_object()) fail("expected an object");
    std::vector<std::string> out;
    for (auto it = value_.begin(); it != value_.end(); ++it) out.push_back(it.key());
    return out;
}

JsonReader JsonReader::element(std::size_t i) const {
    if (!value_.is_array()) fail("expected a list");
    // The index must be below size(); past the end nlohmann throws its own out_of_range, not a
    // ContentError.
    return JsonReader(value_.at(i), file_, path_ + "[" + std::to_string(i) + "]");
}

std::size_t JsonReader::size() const {
    if (!value_.is_array()) fail("expected a list");
    return value_.size();
}

// The loaders use this as a loop bound, so a list that is too long is refused before its first
// element is read.
std::size_t JsonReader::size(std::size_t most) const {
    const std::size_t n = size();
    if (n > most) throw ContentError(where() + ": at most " + std::to_string(most) + " allowed, got " + std::to_string(n));
    return n;
}

void JsonReader::only(std::initializer_list<std::string_view> known) const {
    if (!value_.is_object()) fail("expected an object");
    for (auto it = value_.begin(); it != value_.end(); ++it) {
        const std::string& key = it.key();
        if (std::find(known.begin(), known.end(), key) != known.end()) continue;
        const std::string shown = shortened(key, kExcerptLength);
        // fail() would name the enclosing object and quote its contents; this message gives the
        // path of the offending key itself.
        throw ContentError(file_ + ": " + escape_controls((path_.empty() ? "" : path_ + ".") + shown) +
                           ": unknown field (did you mean \"" + std::string(nearest_name(key, known)) + "\"?)");
    }
}

int JsonReader::integer() const {
    // A number written with a point or an exponent, even 1.0, is held as a float and refused here.
    if (!value_.is_number_integer()) fail("expected a whole number");
    // Above the int64 range nlohmann holds an unsigned, which would read back negative.
    if (value_.is_number_unsigned() && value_.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max()))
        fail("out of range");
    // What gets here is negative or already known to fit an int. A value such as -3000000000 fits
    // int64 and is caught by the next test.
    auto v = value_.get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) fail("out of range");
    return static_cast<int>(v);
}

int JsonReader::non_negative() const {
    int v = integer();
    if (v < 0) fail("must not be negative");
    return v;
}

int JsonReader::in_range(int least, int most) const {
    int v = integer();
    if (v < least || v > most) fail("must be from " + std::to_string(least) + " to " + std::to_string(most));
    return v;
}

float JsonReader::number() const {
    if (!value_.is_number()) fail("expected a number");
    double d = value_.get<double>();
    if (!std::isfinite(d)) fail("expected a finite number");
    // Compared while still a double, because casting one beyond float's range, such as 1e39, is
    // undefined.
    if (std::abs(d) > std::numeric_limits<float>::max()) fail("out of range");
    return static_cast<float>(d);
}

bool JsonReader::boolean() const {
    if (!value_.is_boolean()) fail("expected true or false");
    return value_.get<bool>();
}

std::string JsonReader::string() const {
    if (!value_.is_string()) fail("expected a string");
    return value_.get<std::string>();
}

std::string JsonReader::text(std::size_t most) const {
    std::string s = string();
    if (s.size() > most) fail("longer than " + std::to_string(most) + " bytes (" + std::to_string(s.size()) + ")");
    std::string why;
    if (!is_plain_text(s, why)) fail("holds " + why);
    return s;
}

std::string JsonReader::plain_id(std::size_t most) const {
    std::string s = string();
    if (s.empty()) fail("must not be empty");
    if (s.size() > most) fail("longer than " + std::to_string(most) + " characters (" + std::to_string(s.size()) + ")");
    for (char c : s) {
        // isalnum is undefined for a negative char, hence the cast. Bytes from 0x80 up are sent to
        // the inner test, which they fail, so a locale with more letters cannot widen the set.
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) || u >= 0x80)
            if (c != '_' && c != '-' && c != '.') fail("only letters, digits, '_', '-' and '.' are allowed");
    }
    return s;
}

glm::vec3 JsonReader::vec3() const {
    // An object with three fields also has size 3, so the array test is needed.
    if (!value_.is_array() || value_.size() != 3) fail("expected [x, y, z]");
    return {element(0).number(), element(1).number(), element(2).number()};
}

}  // namespace bt
