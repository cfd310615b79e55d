// Image: a sprite drawn over its RectTransform, tinted by a colour, optionally filled only in
// part (health bars, radial timers). The sprite is a name for now; its pixel size comes from
// the UI service's sprite sizes, or from sprite_size when the service does not know it.
//
// Fill: with image_type Filled, fill_amount (0..1) of the sprite is shown, growing from
// fill_origin in the direction of fill_method:
//   Horizontal: 0 left, 1 right.   Vertical: 0 bottom, 1 top.
//   Radial90/180/360: 0 bottom, 1 right, 2 top, 3 left (Radial90: the corners, from
//   bottom-left), sweeping clockwise when fill_clockwise is set.
// raycast_target images take clicks (see UiService::hit_test).
#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace bt {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Component {
    BT_COMPONENT(Image, Component)
public:
    std::string sprite;
    glm::vec2 sprite_size{0.0f};  // the sprite's own pixel size when known (0: unknown)
    glm::vec4 color{1.0f};
    ImageType image_type = ImageType::Simple;
    FillMethod fill_method = FillMethod::Radial360;
    int fill_origin = 0;
    bool fill_clockwise = true;
    bool raycast_target = true;
    float rotation = 0.0f;        // degrees the icon turns clockwise about the rect's centre; the box stays upright

    float fill_amount() const { return fill_amount_; }
    void set_fill_amount(float amount);  // clamped to 0..1; NaN is logged and ignored

    // The colour's alpha times the canvas groups' (what the renderer multiplies in).
    float effective_alpha() const;

    // Sizes the RectTransform so the rect is the sprite's pixel size. Logged and nothing
    // done when the size is unknown or the object has no RectTransform.
    void set_native_size();

private:
    float fill_amount_ = 1.0f;
};

}  // namespace bt
