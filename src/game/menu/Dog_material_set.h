// Dog_material_set: gives the dog of a game scene the coat chosen in the menu. When enabled it
// reads "SelectedDog" and puts that dog's texture on the shared dog material, as its main
// texture and its "_EmissionMap".
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

class Dog_material_set : public bt::Component {
    BT_COMPONENT(Dog_material_set, bt::Component)
public:
    bt::MaterialPtr Dog_mat;                 // shared by every dog model
    std::vector<bt::TexturePtr> Dog_textures;  // one per dog
    int32_t Selected_Dog = 0;                // the dog last applied

protected:
    void on_enable() override;
};
