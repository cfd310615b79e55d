// Field access for content files that names the file and the field path in every error.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

namespace bt {

struct ContentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A JSON value together with where it came from ("levels.json: levels[2].tasks[0]").
class JsonReader {
public:
    JsonReader(const nlohmann::json& value, std::string file, std::string path)
        : value_(value), file_(std::move(file)), path_(std::move(path)) {}

    // Throws ContentError naming the field path of text the parser refuses, and for nesting
    // deeper than any content needs.
    static nlohmann::json parse_file(const std::filesystem::path& file);

    JsonReader at(const std::string& key) const;        // a required field
    bool has(const std::string& key) const;
    std::vector<std::string> keys() const;              // of an object, in the file's order; throws when not one
    JsonReader element(std::size_t i) const;
    std::size_t size() const;                            // of an array; throws when not one
    std::size_t size(std::size_t most) const;            // of an array of at most `most` elements
    // Of an object: refuses a key not among `known`, naming the nearest known one, so a typo
    // cannot drop what it was meant to set.
    void only(std::initializer_list<std::string_view> known) const;

    int integer() const;
    int non_negative() const;
    int in_range(int least, int most) const;
    float number() const;
    bool boolean() const;
    std::string string() const;
    // A string of at most `most` bytes of UTF-8 without control characters or bidirectional marks.
    std::string text(std::size_t most) const;
    // A string of 1 to `most` letters, digits, '_', '-' and '.'.
    std::string plain_id(std::size_t most) const;
    glm::vec3 vec3() const;                              // [x, y, z]

    [[noreturn]] void fail(const std::string& what) const;
    std::string where() const;  // "levels.json: levels[2].tasks[0]", keys' control characters written out

private:
    const nlohmann::json& value_;
    std::string file_;
    std::string path_;
};

}  // namespace bt
