/*
 * Builds the marker that hints at a target and records which parts of the HUD it has to avoid.
 * build_target_pointer makes a layer, a disc and an arrow and gives the TargetPointer references
 * to them. keep_clear_of is called afterwards with that same component, and walks down each
 * control to add rects to its covers.
 */
#include "scenes/builder/target_hint.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/effects/TargetPointer.h"

namespace bt::build {

namespace {
constexpr glm::vec4 kDiscTint{0.2f, 0.22f, 0.26f, 0.9f};  // with the sprite's light rim
constexpr glm::vec4 kArrowTint{1.0f, 0.84f, 0.25f, 1.0f};
constexpr glm::vec2 kDiscSize{84, 84}, kArrowSize{50, 50};

Image& quiet_image(Ui& ui, const char* sprite, glm::vec4 tint) {
    ui.image(sprite, tint);
    auto& image = *ui.object().get_component<Image>();
    image.raycast_target = false;
    return image;
}
}  // namespace

TargetPointer& build_target_pointer(const Ui& canvas) {
    Ui layer = canvas.child("Target_Pointer");
    layer.fill();
    Ui marker = layer.child("Marker");
    // Anchored to the layer's bottom-left corner, while the arrow is centred on the disc and so
    // moves with it.
    marker.at({0, 0}, {0, 0}, kDiscSize);
    Image& disc = quiet_image(marker, "target_pointer", kDiscTint);
    Ui arrow = marker.child("Arrow");
    arrow.at({0.5f, 0.5f}, {0, 0}, kArrowSize);
    Image& turned = quiet_image(arrow, "target_arrow", kArrowTint);

    auto& pointer = layer.add<TargetPointer>();
    pointer.marker = Ref<RectTransform>(&marker.rect());
    pointer.disc = Ref<Image>(&disc);
    pointer.arrow = Ref<Image>(&turned);
    // Only the marker is hidden. The TargetPointer sits on the layer above it, so its own object
    // stays active.
    marker.active(false);
    return pointer;
}

namespace {
// The object and each piece below it that draws something: a label or an icon may reach
// past its parent's rect.
void add_cover(TargetPointer& pointer, GameObject& o, bool top) {
    RectTransform* rect = o.get_component<RectTransform>();
    // A listed control counts even if it draws nothing itself: a bare group holding one button
    // with a label adds three rects.
    if (rect && (top || o.get_component<Image>() || o.get_component<Text>())) pointer.covers.emplace_back(rect);
    for (std::size_t i = 0; i < o.child_count(); ++i) add_cover(pointer, *o.child(i), false);
}
}  // namespace

void keep_clear_of(TargetPointer& pointer, std::initializer_list<GameObject*> controls) {
    for (GameObject* o : controls)
        if (o) add_cover(pointer, *o, true);
}

}  // namespace bt::build
