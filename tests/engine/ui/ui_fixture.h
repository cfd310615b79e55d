// A UI test bed: an engine with a UI service, a canvas, and a helper that places elements.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_service.h"

namespace bt::test {

inline bool logged(std::string_view part) {
    const auto& lines = Log::captured();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        Log::set_echo(false);
        Log::clear_capture();
    }
    ~UiFixture() override { Log::set_echo(true); }

    Canvas& make_canvas(const char* name, int sort_order = 0) {
        Canvas& c = engine.create_object(name).add_component<Canvas>();
        c.sort_order = sort_order;
        return c;
    }

    // An element with a RectTransform under `parent`.
    RectTransform& element(GameObject& parent, const char* name, glm::vec2 anchor_min, glm::vec2 anchor_max,
                           glm::vec2 pivot, glm::vec2 position, glm::vec2 size_delta) {
        RectTransform& r = parent.create_child(name).add_component<RectTransform>();
        r.anchor_min = anchor_min;
        r.anchor_max = anchor_max;
        r.pivot = pivot;
        r.set_anchored_position(position);
        r.size_delta = size_delta;
        return r;
    }
    // A centred box of the given size at a position from the parent's centre.
    RectTransform& box(GameObject& parent, const char* name, glm::vec2 position, glm::vec2 size) {
        return element(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    }

    Engine engine;
    UiService& ui = engine.add_service<UiService>();
    Canvas& canvas = make_canvas("Canvas");
};

}  // namespace bt::test
