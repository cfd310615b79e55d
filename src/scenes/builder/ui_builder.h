// A fluent way to lay out UI in a scene builder: each call adds to one element and returns it,
// child() makes a new element under it.
//
//   auto canvas = bt::build::Ui::canvas(scene, "Canvas");
//   auto play = canvas.child("Play").at({0.5f, 0.3f}, {0, 0}, {240, 80}).button(menu, "playButton");
//   play.child("Label").fill().text("Play", 32);
#pragma once

#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/value.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace bt::build {

class Ui {
public:
    // A root object with a Canvas (and a RectTransform covering it).
    static Ui canvas(Scene& scene, std::string name, glm::vec2 reference = {1280.0f, 720.0f}, int sort_order = 0);
    // An element on an existing object; adds a RectTransform if it has none.
    explicit Ui(GameObject& object);

    // A new element under this one, centred with a 100x100 rect until placed.
    Ui child(std::string name) const;

    // Places the rect: both anchors at `anchor` (0..1 of the parent), the pivot at the centre,
    // `position` from the anchor, `size` in reference units.
    Ui& at(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
    Ui& fill();  // stretched over the whole parent
    Ui& image(std::string sprite, glm::vec4 color = glm::vec4(1.0f));
    Ui& text(std::string content, int font_size = 24, TextAlignment alignment = TextAlignment::MiddleCenter);
    // A Button with an image to click; each call adds one more handler to its click list.
    Ui& button(Component& target, std::string_view operation, const Value& argument = {});
    Ui& interactable(bool on);
    Ui& group(float alpha = 1.0f);  // a CanvasGroup
    Ui& active(bool on);

    template <typename T>
    T& add() { return object_->add_component<T>(); }

    GameObject& object() const { return *object_; }
    RectTransform& rect() const { return *object_->get_component<RectTransform>(); }
    Text* label() const { return object_->get_component<Text>(); }

private:
    GameObject* object_;
};

}  // namespace bt::build
