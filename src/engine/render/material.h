// Material: how a surface looks. A shared asset (std::shared_ptr): every renderer holding the
// same material changes with it, which is how the sky turns ("_Rotation") and how the chosen
// dog's coat reaches its model ("_MainTex", "_EmissionMap"). Besides its main colour and
// shading it carries named float, colour and texture properties and optional keywords; the
// renderer reads the names it knows and ignores the rest.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/render/color.h"
#include "engine/render/texture.h"

namespace bt {

class Material;
using MaterialPtr = std::shared_ptr<Material>;

// Lit: lights and ambient; Unlit: colour times texture; Transparent: unlit, alpha-blended,
// drawn after the solid ones; Sky: drawn behind everything as the camera's background.
enum class Shading { Lit, Unlit, Transparent, Sky };

class Material {
public:
    static constexpr const char* kMainTexture = "_MainTex";

    explicit Material(std::string name = "Material", Shading shading = Shading::Lit)
        : name(std::move(name)), shading(shading) {}

    std::string name;
    Shading shading;
    Color color = Color::white();

    // A new material with the same properties, for changing one renderer's look alone.
    MaterialPtr copy(std::string new_name) const;

    // Named properties. A NaN or infinite float, or an empty name, is logged and not stored
    // (the previous value stays). Reading a missing property gives `fallback`.
    void set_float(std::string_view property, float value);
    float get_float(std::string_view property, float fallback = 0.0f) const;
    bool has_float(std::string_view property) const { return floats_.find(property) != floats_.end(); }

    void set_color(std::string_view property, const Color& value);
    Color get_color(std::string_view property, const Color& fallback = Color::white()) const;
    bool has_color(std::string_view property) const { return colors_.find(property) != colors_.end(); }

    // Setting a null texture clears the property.
    void set_texture(std::string_view property, TexturePtr texture);
    TexturePtr get_texture(std::string_view property) const;
    bool has_texture(std::string_view property) const { return textures_.find(property) != textures_.end(); }
    TexturePtr main_texture() const { return get_texture(kMainTexture); }
    void set_main_texture(TexturePtr texture) { set_texture(kMainTexture, std::move(texture)); }

    void enable_keyword(std::string_view keyword);
    void disable_keyword(std::string_view keyword);
    bool is_keyword_enabled(std::string_view keyword) const { return keywords_.find(keyword) != keywords_.end(); }

    // For the renderer to walk every property.
    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
    const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
    const std::map<std::string, TexturePtr, std::less<>>& textures() const { return textures_; }
    const std::set<std::string, std::less<>>& keywords() const { return keywords_; }

private:
    bool valid_name(std::string_view property, const char* what) const;

    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, TexturePtr, std::less<>> textures_;
    std::set<std::string, std::less<>> keywords_;
};

}  // namespace bt
