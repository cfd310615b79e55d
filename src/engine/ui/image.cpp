/*
 * Covers what an image needs beyond plain fields: a fill amount held within 0..1, an alpha
 * combined with the canvas groups, and a resize to the sprite's own size, which writes to the
 * RectTransform on the same object.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_reflect.h"
#include "engine/ui/ui_service.h"

namespace bt {

BT_REFLECT(Image) {
    t.field("sprite", &Image::sprite);
    reflect_vec2(t, "sprite_size", &Image::sprite_size);
    reflect_color(t, &Image::color);
    t.field("image_type", &Image::image_type)
        .field("fill_method", &Image::fill_method)
        .field("fill_origin", &Image::fill_origin)
        .field("fill_clockwise", &Image::fill_clockwise)
        .field("raycast_target", &Image::raycast_target)
        .field("rotation", &Image::rotation)
        .property("fill_amount", &Image::fill_amount, &Image::set_fill_amount)
        .op("set_native_size", &Image::set_native_size);
}

void Image::set_fill_amount(float amount) {
    // NaN is turned away first because std::clamp would return it unchanged.
    if (std::isnan(amount)) {
        log("UI: image ", game_object().name(), " refused fill amount NaN; keeps ", fill_amount_);
        return;
    }
    fill_amount_ = std::clamp(amount, 0.0f, 1.0f);
}

float Image::effective_alpha() const { return color.a * CanvasGroup::effective_alpha(game_object()); }

void Image::set_native_size() {
    RectTransform* rt = game_object().get_component<RectTransform>();
    if (!rt) {
        log("UI: image ", game_object().name(), " cannot take its native size: its object has no RectTransform");
        return;
    }
    // Stays empty until a source gives a size. The service is asked first, and sprite_size counts
    // only if both sides are positive.
    std::optional<glm::vec2> size;
    Engine* engine = Engine::current();
    if (UiService* ui = engine ? engine->service<UiService>() : nullptr) size = ui->sprite_size(sprite);
    if (!size && sprite_size.x > 0 && sprite_size.y > 0) size = sprite_size;
    if (!size) {
        log("UI: image ", game_object().name(), " cannot take its native size: the size of sprite \"", sprite,
            "\" is unknown");
        return;
    }
    // With stretched anchors the anchor box already gives part of the size.
    const glm::vec2 current = rt->rect().size;
    // Adds the difference because size_delta is not the whole size. With an anchor span of 200 and
    // size_delta -20 the rect is 180 wide; a 64 pixel sprite makes it -20 + (64 - 180) = -136, and
    // 200 - 136 = 64.
    rt->size_delta += *size - current;
}

}  // namespace bt
