/*
 * Stores a material's named properties in separate maps by kind, so one name can hold a float, a
 * colour and a texture at once. The setters check their input first and leave the stored value
 * alone when they refuse it; the getters change nothing and fall back when a name is missing.
 */
#include "engine/render/material.h"

#include <cmath>

#include "engine/core/log.h"

namespace bt {

MaterialPtr Material::copy(std::string new_name) const {
    // The maps are copied, so later changes to either material stay its own, but the textures
    // themselves are shared through their pointers.
    auto m = std::make_shared<Material>(*this);
    m->name = std::move(new_name);
    return m;
}

// The what text serves only the log line; callers must return at once on false.
bool Material::valid_name(std::string_view property, const char* what) const {
    if (!property.empty()) return true;
    log("Material: ", name, " was given a ", what, " property with an empty name; ignored");
    return false;
}

void Material::set_float(std::string_view property, float value) {
    if (!valid_name(property, "float")) return;
    if (!std::isfinite(value)) {
        // A property never set before is reported as kept at 0, the default fallback, though
        // nothing is stored.
        log("Material: ", name, " property ", property, " was set to ", value, ", not a finite number; kept ",
            get_float(property));
        return;
    }
    // The maps compare with std::less<>, so a string_view can be looked up directly and a
    // std::string is built only for a new name.
    auto it = floats_.find(property);
    if (it != floats_.end()) it->second = value;
    else floats_.emplace(std::string(property), value);
}

float Material::get_float(std::string_view property, float fallback) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? fallback : it->second;
}

void Material::set_color(std::string_view property, const Color& value) {
    if (!valid_name(property, "colour")) return;
    // One bad channel refuses the whole colour, so a half-updated one is never stored.
    if (!std::isfinite(value.r) || !std::isfinite(value.g) || !std::isfinite(value.b) || !std::isfinite(value.a)) {
        log("Material: ", name, " colour ", property, " was given a channel that is not a finite number; kept");
        return;
    }
    colors_.insert_or_assign(std::string(property), value);
}

Color Material::get_color(std::string_view property, const Color& fallback) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? fallback : it->second;
}

void Material::set_texture(std::string_view property, TexturePtr texture) {
    if (!valid_name(property, "texture")) return;
    auto it = textures_.find(property);
    // Null erases the entry instead of storing it, so has_texture() is true only for a real
    // texture. Clearing a name that was never set does nothing.
    if (!texture) {
        if (it != textures_.end()) textures_.erase(it);
        return;
    }
    if (it != textures_.end()) it->second = std::move(texture);
    else textures_.emplace(std::string(property), std::move(texture));
}

TexturePtr Material::get_texture(std::string_view property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second;
}

void Material::enable_keyword(std::string_view keyword) {
    if (!valid_name(keyword, "keyword")) return;
    // Keywords form a set, so enabling one twice still takes a single disable to remove it.
    keywords_.emplace(keyword);
}

// An unknown or empty keyword is passed over without a log line.
void Material::disable_keyword(std::string_view keyword) {
    auto it = keywords_.find(keyword);
    if (it != keywords_.end()) keywords_.erase(it);
}

}  // namespace bt
