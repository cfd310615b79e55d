// A UI test bed for the renderer's tests: an engine with a UI service and one canvas laid out
// 1:1 on a 1280x720 screen, and helpers that place elements by their top-left pixel.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_service.h"

namespace bt::test {

inline bool logged(std::string_view part) {
    const auto& lines = Log::captured();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

class UiScene {
public:
    UiScene() {
        Log::set_echo(false);
        Log::clear_capture();
        canvas_object.add_component<RectTransform>();
        canvas = &canvas_object.add_component<Canvas>();
    }
    ~UiScene() { Log::set_echo(true); }

    // An element whose rect, on the reference 1280x720 screen, has its top-left corner at `top_left`.
    GameObject& place(GameObject& parent, const char* name, glm::vec2 top_left, glm::vec2 size) {
        GameObject& o = parent.create_child(name);
        RectTransform& r = o.add_component<RectTransform>();
        r.anchor_min = r.anchor_max = r.pivot = {0.0f, 1.0f};
        r.set_anchored_position({top_left.x, -top_left.y});
        r.size_delta = size;
        return o;
    }
    Image& image(GameObject& parent, const char* name, glm::vec2 top_left, glm::vec2 size, glm::vec4 color,
                 const char* sprite = "") {
        Image& i = place(parent, name, top_left, size).add_component<Image>();
        i.color = color;
        i.sprite = sprite;
        return i;
    }
    Text& text(GameObject& parent, const char* name, glm::vec2 top_left, glm::vec2 size, std::string content,
               int font_size, glm::vec4 color = glm::vec4(1.0f), TextAlignment alignment = TextAlignment::MiddleCenter) {
        Text& t = place(parent, name, top_left, size).add_component<Text>();
        t.text = std::move(content);
        t.font_size = font_size;
        t.color = color;
        t.alignment = alignment;
        return t;
    }
    GameObject& root() { return canvas_object; }

    Engine engine;
    UiService& ui = engine.add_service<UiService>();
    GameObject& canvas_object = engine.create_object("Canvas");
    Canvas* canvas = nullptr;
};

}  // namespace bt::test
