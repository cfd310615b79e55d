/*
 * Ui is a light handle: it holds a plain pointer to a GameObject it does not own, so copies
 * address the same element and must not be used after that object is gone. Setters write straight
 * to the object's components and return the handle for chaining. Image, text, button and group
 * reuse a component already there, so a repeated call changes it instead of adding a second.
 */
#include "scenes/builder/ui_builder.h"

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

namespace bt::build {

Ui Ui::canvas(Scene& scene, std::string name, glm::vec2 reference, int sort_order) {
    GameObject& root = scene.create_object(std::move(name));
    auto& canvas = root.add_component<Canvas>();
    canvas.reference_resolution = reference;
    canvas.sort_order = sort_order;
    Ui ui(root);
    ui.fill();
    return ui;
}

// Each handle is made through here, which is why rect() can dereference the RectTransform without
// a check.
Ui::Ui(GameObject& object) : object_(&object) {
    if (!object.get_component<RectTransform>()) object.add_component<RectTransform>();
}

Ui Ui::child(std::string name) const { return Ui(object_->create_child(std::move(name))); }

Ui& Ui::at(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    RectTransform& r = rect();
    // Equal anchors make a point and not a span, so size_delta is the full size. Anchor (0.5, 1)
    // with position (0, -40) puts the centre 40 units below the middle of the parent's top edge.
    r.anchor_min = r.anchor_max = anchor;
    r.pivot = glm::vec2(0.5f);
    r.set_anchored_position(position);
    r.size_delta = size;
    return *this;
}

Ui& Ui::fill() {
    RectTransform& r = rect();
    r.anchor_min = glm::vec2(0.0f);
    r.anchor_max = glm::vec2(1.0f);
    r.pivot = glm::vec2(0.5f);
    r.set_anchored_position(glm::vec2(0.0f));
    // With the anchors on opposite corners, a zero delta means exactly the parent's size, also
    // after the parent is resized.
    r.size_delta = glm::vec2(0.0f);
    return *this;
}

Ui& Ui::image(std::string sprite, glm::vec4 color) {
    Image* img = object_->get_component<Image>();
    if (!img) img = &object_->add_component<Image>();
    img->sprite = std::move(sprite);
    // The colour is replaced as well, so a second call that gives none turns the tint back to
    // white.
    img->color = color;
    return *this;
}

Ui& Ui::text(std::string content, int font_size, TextAlignment alignment) {
    Text* t = object_->get_component<Text>();
    if (!t) t = &object_->add_component<Text>();
    t->text = std::move(content);
    t->font_size = font_size;
    t->alignment = alignment;
    return *this;
}

Ui& Ui::button(Component& target, std::string_view operation, const Value& argument) {
    Button* b = object_->get_component<Button>();
    if (!b) {
        b = &object_->add_component<Button>();
        // The default picture comes only with a new Button that has no Image, so an image() call
        // made earlier keeps its sprite.
        if (!object_->get_component<Image>()) image("button");
    }
    b->add_handler(target, operation, argument);
    return *this;
}

Ui& Ui::interactable(bool on) {
    // Does nothing without a Button, so button() has to come first.
    if (Button* b = object_->get_component<Button>()) b->interactable = on;
    return *this;
}

Ui& Ui::group(float alpha) {
    CanvasGroup* g = object_->get_component<CanvasGroup>();
    if (!g) g = &object_->add_component<CanvasGroup>();
    g->set_alpha(alpha);
    return *this;
}

Ui& Ui::active(bool on) {
    object_->set_active(on);
    return *this;
}

}  // namespace bt::build
