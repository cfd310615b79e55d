/*
 * Carries the menu's choice into a game scene by way of the settings store. on_enable() reads the
 * stored number, checks it against the texture list and sets that texture on the material. The
 * reflected properties give scripts a view of the result by name.
 */
#include "game/menu/Dog_material_set.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/store/settings_store.h"

BT_REFLECT(Dog_material_set) {
    // Materials and textures are assets reflection cannot hold: scripts see their names.
    t.computed<std::string>("Dog_mat", [](const Dog_material_set& d) { return d.Dog_mat ? d.Dog_mat->name : ""; })
        .computed<std::string>("Dog_textures",
                               [](const Dog_material_set& d) {
                                   // Joins the names in list order with an empty slot kept as
                                   // "none", so two textures around a gap read like "a, none, b".
                                   std::string names;
                                   for (const auto& tex : d.Dog_textures) {
                                       if (!names.empty()) names += ", ";
                                       names += tex ? tex->name() : "none";
                                   }
                                   return names;
                               })
        .computed<std::string>("applied_texture",
                               [](const Dog_material_set& d) {
                                   // Asks the material itself, so this shows what is really set on
                                   // it, not what Selected_Dog points to.
                                   bt::TexturePtr tex = d.Dog_mat ? d.Dog_mat->main_texture() : nullptr;
                                   return tex ? tex->name() : "";
                               })
        .field("Selected_Dog", &Dog_material_set::Selected_Dog);
}

void Dog_material_set::on_enable() {
    Selected_Dog = bt::Engine::get().store().get_int("SelectedDog", 0);
    // Covers a negative number and one past the end. Only the field falls back to 0; the stored
    // choice stays as it was.
    if (Selected_Dog < 0 || static_cast<std::size_t>(Selected_Dog) >= Dog_textures.size()) {
        bt::log("Dog_material_set: stored SelectedDog ", Selected_Dog, " is not one of the ", Dog_textures.size(),
                " dog textures; dog 0 is used");
        Selected_Dog = 0;
    }
    // Still needed after the fallback, because index 0 does not exist in an empty list.
    if (!Dog_mat || Dog_textures.empty()) return;
    const bt::TexturePtr& coat = Dog_textures[static_cast<std::size_t>(Selected_Dog)];
    Dog_mat->set_main_texture(coat);
    Dog_mat->set_texture("_EmissionMap", coat);
}
