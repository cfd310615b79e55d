/*
 * Turns anchors, pivot and offsets into rectangles. chain() gathers the rect transforms up to the
 * nearest canvas, layout() sizes them from the root down, and screen_rect() then carries the
 * innermost box back up, applying each node's scale and offset, before converting it to pixels.
 * Everything is recomputed on each call. rect() takes the same path but stops after layout, so
 * local scale does not show in it.
 */
#include "engine/ui/rect_transform.h"

#include <vector>

#include <glm/common.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_reflect.h"
#include "engine/ui/ui_service.h"

namespace bt {

BT_REFLECT(RectTransform) {
    reflect_vec2(t, "anchor_min", &RectTransform::anchor_min);
    reflect_vec2(t, "anchor_max", &RectTransform::anchor_max);
    reflect_vec2(t, "pivot", &RectTransform::pivot);
    reflect_vec2(t, "size_delta", &RectTransform::size_delta);
    // anchored_position is a flat view of anchored_position3: it reads z as 0, and writing it
    // keeps the stored z.
    t.field("anchored_position3", &RectTransform::anchored_position3)
        .computed<glm::vec3>(
            "anchored_position", [](const RectTransform& r) { return glm::vec3(r.anchored_position(), 0.0f); },
            [](RectTransform& r, glm::vec3 v) { r.set_anchored_position(glm::vec2(v.x, v.y)); });
}

// The layout chain from this object up to its canvas: the rect transforms in between (this
// one first) and the root's size in reference units.
struct RectTransform::Chain {
    std::vector<const RectTransform*> nodes;
    Canvas* canvas = nullptr;
    glm::vec2 root_size{0.0f};
    float scale = 1.0f;     // reference units to pixels
    glm::vec2 screen{0.0f};
};

RectTransform::Chain RectTransform::chain() const {
    Chain c;
    c.nodes.push_back(this);
    // Starts at the parent, so a canvas on this very object is not seen here; rect() and
    // screen_rect() deal with that case before calling.
    for (GameObject* p = game_object().parent(); p; p = p->parent()) {
        if (Canvas* canvas = p->get_component<Canvas>()) {
            c.canvas = canvas;
            break;
        }
        if (const RectTransform* r = p->get_component<RectTransform>()) {
            c.nodes.push_back(r);
        } else if (!warned_) {
            warned_ = true;
            log("UI: ", game_object().name(), " has ", p->name(),
                " above it with neither a RectTransform nor a Canvas; laid out as if it were not there");
        }
    }
    if (c.canvas) {
        c.screen = c.canvas->screen_size();
        c.scale = c.canvas->scale_factor();
        c.root_size = c.screen / c.scale;
    } else {
        if (!warned_) {
            warned_ = true;
            log("UI: ", game_object().name(), " is not under a canvas; laid out on the bare screen");
        }
        // Without a canvas, scale stays 1, so one layout unit is one pixel.
        c.screen = UiService::current_screen_size();
        c.root_size = c.screen;
    }
    return c;
}

Canvas* RectTransform::canvas() const {
    for (GameObject* o = &game_object(); o; o = o->parent())
        if (Canvas* c = o->get_component<Canvas>()) return c;
    return nullptr;
}

// Along x, with parent width 1280, anchors 0.25 and 0.75, size_delta -40, pivot 0.5 and offset 10:
// lo is 320, span 640, size 600, the pivot lands at 650 and the left edge at 350.
UiRect RectTransform::rect_in(glm::vec2 parent_size) const {
    const glm::vec2 lo = anchor_min * parent_size;
    const glm::vec2 span = (anchor_max - anchor_min) * parent_size;
    const glm::vec2 size = span + size_delta;
    const glm::vec2 pivot_at = lo + span * pivot + anchored_position();
    return {pivot_at - size * pivot, size};
}

namespace {

// Rects of a chain, outermost last, each in its parent's space.
std::vector<UiRect> layout(const std::vector<const RectTransform*>& nodes, glm::vec2 root_size) {
    std::vector<UiRect> rects(nodes.size());
    glm::vec2 parent_size = root_size;
    // Runs from the outermost node inwards, since each rect needs its parent's size first. Only
    // the size is passed on; the offsets are added later by screen_rect().
    for (std::size_t i = nodes.size(); i-- > 0;) {
        rects[i] = nodes[i]->rect_in(parent_size);
        parent_size = rects[i].size;
    }
    return rects;
}

// A box in a node's parent space after the node's own scale about its pivot.
UiRect scaled(const UiRect& box, const UiRect& node_rect, const RectTransform& node) {
    const glm::vec3 s3 = node.transform().local_scale();
    const glm::vec2 s(s3.x, s3.y);
    if (s == glm::vec2(1.0f)) return box;
    const glm::vec2 p = node_rect.min + node.pivot * node_rect.size;
    const glm::vec2 a = p + (box.min - p) * s;
    const glm::vec2 b = p + (box.max() - p) * s;
    // A negative scale swaps the corners, so they are sorted again to keep the size from going
    // negative.
    const glm::vec2 lo = glm::min(a, b);
    return {lo, glm::max(a, b) - lo};
}

}  // namespace

UiRect RectTransform::rect() const {
    if (const Canvas* own = game_object().get_component<Canvas>()) return own->rect();
    const Chain c = chain();
    return layout(c.nodes, c.root_size).front();
}

UiRect RectTransform::screen_rect() const {
    const glm::vec2 origin = UiService::current_layout_area().min;
    if (const Canvas* own = game_object().get_component<Canvas>()) return {origin, own->screen_size()};
    const Chain c = chain();
    const std::vector<UiRect> rects = layout(c.nodes, c.root_size);
    UiRect box = rects.front();
    for (std::size_t i = 0; i < c.nodes.size(); ++i) {
        // The scale must come before the shift, because box and rects[i] are both in the space of
        // node i's parent only at this point. Scaling by each ancestor in turn makes a parent's
        // scale move its children as well as resize them.
        box = scaled(box, rects[i], *c.nodes[i]);
        if (i + 1 < c.nodes.size()) box.min += rects[i + 1].min;  // into the next parent's space
    }
    // Canvas layout space (y up) to screen pixels (y down).
    const glm::vec2 size = box.size * c.scale;
    // The box's top edge becomes the smaller y: on a 720 pixel high screen at scale 1 and origin
    // 0, a box from y 100 to 150 starts at 570.
    return {{origin.x + box.min.x * c.scale, origin.y + c.screen.y - box.max().y * c.scale}, size};
}

}  // namespace bt
