#include "scenes/content/json_reader.h"

#include <cmath>
#include <fstream>
#include <limits>

namespace bt {

nlohmann::json JsonReader::parse_file(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw ContentError(file.string() + ": cannot be read");
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        throw ContentError(file.string() + ": not valid JSON (" + e.what() + ")");
    }
}

void JsonReader::fail(const std::string& what) const {
    std::string shown = value_.dump();
    if (shown.size() > 60) shown = shown.substr(0, 57) + "...";
    throw ContentError(where() + ": " + what + ", got " + shown);
}

JsonReader JsonReader::at(const std::string& key) const {
    if (!value_.is_object()) fail("expected an object");
    auto it = value_.find(key);
    if (it == value_.end())
        throw ContentError(where() + ": missing field \"" + key + "\"");
    return JsonReader(*it, file_, path_.empty() ? key : path_ + "." + key);
}

bool JsonReader::has(const std::string& key) const { return value_.is_object() && value_.contains(key); }

JsonReader JsonReader::element(std::size_t i) const {
    if (!value_.is_array()) fail("expected a list");
    return JsonReader(value_.at(i), file_, path_ + "[" + std::to_string(i) + "]");
}

std::size_t JsonReader::size() const {
    if (!value_.is_array()) fail("expected a list");
    return value_.size();
}

int JsonReader::integer() const {
    if (!value_.is_number_integer()) fail("expected a whole number");
    auto v = value_.get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) fail("out of range");
    return static_cast<int>(v);
}

int JsonReader::non_negative() const {
    int v = integer();
    if (v < 0) fail("must not be negative");
    return v;
}

float JsonReader::number() const {
    if (!value_.is_number()) fail("expected a number");
    double d = value_.get<double>();
    if (!std::isfinite(d)) fail("expected a finite number");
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

glm::vec3 JsonReader::vec3() const {
    if (!value_.is_array() || value_.size() != 3) fail("expected [x, y, z]");
    return {element(0).number(), element(1).number(), element(2).number()};
}

}  // namespace bt
