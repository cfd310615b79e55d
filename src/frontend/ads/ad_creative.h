// AdCreative: what a stand-in advert advertises. The adverts are made up: a few dog-minded
// small businesses, one picked for each ad unit by its id, so a fallback unit shows another.
#pragma once

#include <string>
#include <string_view>

#include <glm/vec3.hpp>

namespace bt::frontend {

struct AdCreative {
    std::string brand;
    std::string headline;
    std::string body;
    std::string cta;        // the button's word
    glm::vec3 colour{1.0f};  // the brand's colour: the picture and the button
};

// The same unit id always gives the same advert.
const AdCreative& creative_for(std::string_view unit);

}  // namespace bt::frontend
