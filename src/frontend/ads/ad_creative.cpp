/*
 * Holds a fixed table of adverts and picks one by hashing the unit id, so no choice has to be
 * stored.
 */
#include "frontend/ads/ad_creative.h"

#include <array>
#include <cstdint>

namespace bt::frontend {
namespace {

const std::array<AdCreative, 5> kCreatives = {{
    {"Crumbly Bones Bakery", "Oven-baked biscuits", "Crunchy, small, and made for sitting nicely.", "Order now",
     {0.91f, 0.52f, 0.16f}},
    {"Puddle Paws", "Rain boots for dogs", "Four boots a pack, in every size from pug to hound.", "See sizes",
     {0.20f, 0.49f, 0.84f}},
    {"Fieldfare Dog Park", "Off-lead fields", "Open every weekend, with a pond for the brave.", "Book a visit",
     {0.24f, 0.60f, 0.33f}},
    {"Squeak Lab", "Toys tested by terriers", "If it survives a week with Rex, it ships.", "Install",
     {0.55f, 0.34f, 0.75f}},
    {"Wagtail Walkers", "Walks while you work", "Two walks a day, photos included.", "Learn more",
     {0.09f, 0.58f, 0.60f}},
}};

}  // namespace

// Different ids can share an advert, and adding entries changes which one an id gets. An empty id
// is valid: the loop is skipped and the starting value picks.
const AdCreative& creative_for(std::string_view unit) {
    uint32_t h = 2166136261u;  // FNV-1a
    // The cast keeps a negative char from sign-extending into the upper bits.
    for (char c : unit) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return kCreatives[h % kCreatives.size()];
}

}  // namespace bt::frontend
