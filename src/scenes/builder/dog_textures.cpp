/*
 * Makes the coats in the order of the content's dogs, so a dog's index also finds its coat, and
 * the one lit material they are shown on.
 */
#include "scenes/builder/dog_textures.h"

#include <memory>

namespace bt::build {

std::vector<TexturePtr> make_dog_textures(const GameContent& content) {
    std::vector<TexturePtr> coats;
    coats.reserve(content.dogs.size());
    for (const DogContent& dog : content.dogs) {
        const Color coat{dog.colour.r, dog.colour.g, dog.colour.b, 1.0f};
        // Each channel at 80%, so a red of 0.5 becomes 0.4; alpha stays 1.
        const Color shade{dog.colour.r * 0.8f, dog.colour.g * 0.8f, dog.colour.b * 0.8f, 1.0f};
        coats.push_back(Texture::checker("Coat " + dog.name, 64, 64, 8, coat, shade));
    }
    return coats;
}

MaterialPtr make_dog_material() { return std::make_shared<Material>("Dog", Shading::Lit); }

}  // namespace bt::build
