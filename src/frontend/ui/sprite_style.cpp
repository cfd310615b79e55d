/*
 * Maps a sprite name to its drawing style through a constant table. Small constexpr builders fill
 * in the fields that differ from the defaults, the table pairs the results with names, and two
 * static_asserts hold the order and spelling of those names. find_sprite_style is the exact
 * lookup, blind to case, and sprite_style adds the fallbacks, so it has a style for whatever name
 * it gets. Nothing here changes at run time, so calls may come in any order.
 */
#include "frontend/ui/sprite_style.h"

#include <algorithm>
#include <array>

namespace bt::frontend {

namespace {

// Only ASCII letters change and no locale is involved; being constexpr, it also serves the
// static_asserts below, where std::tolower could not.
constexpr char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Compares as if both were lower case.
constexpr bool folded_less(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
        if (fold(a[i]) != fold(b[i])) return fold(a[i]) < fold(b[i]);
    // With no difference in the shared length the shorter one goes first: "button" before
    // "button_attack". Equal names give false both ways, and the lookup's test for equality rests
    // on that.
    return a.size() < b.size();
}

constexpr bool folded_starts_with(std::string_view s, std::string_view prefix) {
    // Neither side ordering before the other means equal up to case, so "ICON_Wolf" starts with
    // "icon_".
    return s.size() >= prefix.size() && !folded_less(s.substr(0, prefix.size()), prefix) &&
           !folded_less(prefix, s.substr(0, prefix.size()));
}

constexpr SpriteStyle rounded(float radius, float rim, float rim_lum, float shade = 0.0f) {
    // Starts from the defaults, so the box is on, the interior opaque and there is no icon.
    SpriteStyle s;
    s.radius = radius;
    s.rim = rim;
    s.rim_lum = rim_lum;
    s.shade = shade;
    return s;
}

// Takes the style by value, so adding an icon to kButton leaves the shared constant as it is.
constexpr SpriteStyle with_icon(SpriteStyle s, SpriteIcon icon, float size, float lum) {
    s.icon = icon;
    s.icon_size = size;
    s.icon_lum = lum;
    return s;
}

constexpr SpriteStyle icon_only(SpriteIcon icon, float lum = 1.0f) {
    SpriteStyle s;
    // Without the box only the picture is drawn, and a size of 1 lets it span the rect's shorter
    // side.
    s.box = false;
    s.icon = icon;
    s.icon_size = 1.0f;
    s.icon_lum = lum;
    return s;
}

constexpr SpriteStyle ring(float rim, float fill_alpha, float rim_lum = 1.0f) {
    SpriteStyle s = rounded(-1.0f, rim, rim_lum);
    // Thins the interior alone. A rim_lum above 1 lightens the tint: a channel of 0.2 times 3.8
    // gives 0.76, and the shader clamps at 1.
    s.fill_alpha = fill_alpha;
    return s;
}

constexpr SpriteStyle kButton = rounded(16, 3, 0.72f, 0.10f);
constexpr SpriteStyle kRoundButton = rounded(-1, 5, 0.72f, 0.1f);
constexpr SpriteStyle kBanner = rounded(-1, 5, 0.7f, 0.14f);  // pills in a strong tint, a darker rim

struct Entry {
    std::string_view name;  // lower case
    SpriteStyle style;
};

// Sorted by name, so a lookup is a binary search (every image asks once per frame).
constexpr std::array kTable = {
    Entry{"bar_back", rounded(-1, 0, 1.0f)},
    Entry{"bar_fill", rounded(-1, 0, 1.0f, 0.15f)},
    Entry{"black", SpriteStyle{}},  // full-screen fills stay square
    Entry{"button", kButton},
    Entry{"button_attack", with_icon(kRoundButton, SpriteIcon::Paw, 0.6f, 0.3f)},
    Entry{"button_camera", with_icon(kButton, SpriteIcon::Camera, 1.0f, 0.3f)},
    Entry{"button_jump", with_icon(kRoundButton, SpriteIcon::ArrowUp, 0.55f, 0.3f)},
    Entry{"button_jump_pad", with_icon(kButton, SpriteIcon::JumpPad, 1.0f, 0.3f)},
    Entry{"button_tongue", with_icon(kButton, SpriteIcon::Tongue, 0.8f, 0.3f)},
    Entry{"caption", rounded(14, 0, 1.0f)},
    Entry{"card", rounded(18, 3, 0.8f, 0.05f)},
    Entry{"circle", rounded(-1, 0, 1.0f)},
    Entry{"coin", icon_only(SpriteIcon::Coin)},  // the wallet's coins
    Entry{"coin_counter", rounded(-1, 0, 1.0f)},
    Entry{"dialog", rounded(22, 4, 0.78f, 0.04f)},
    Entry{"dim", SpriteStyle{}},
    Entry{"gold", rounded(-1, 3, 0.75f, 0.08f)},
    Entry{"gold_bar", icon_only(SpriteIcon::GoldBar)},  // gold
    Entry{"gold_star", icon_only(SpriteIcon::GoldStar)},
    Entry{"hint_panel", rounded(22, 3, 1.8f, 0.08f)},  // a dark tint: the rim is lighter
    Entry{"horn_0", with_icon(kButton, SpriteIcon::HornsBull, 0.78f, 1.0f)},
    Entry{"horn_1", with_icon(kButton, SpriteIcon::HornsRam, 0.78f, 1.0f)},
    Entry{"horn_2", with_icon(kButton, SpriteIcon::HornRhino, 0.78f, 1.0f)},
    Entry{"icon_bear", icon_only(SpriteIcon::Bear)},
    Entry{"icon_boar", icon_only(SpriteIcon::Boar)},
    Entry{"icon_cougar", icon_only(SpriteIcon::Cougar)},
    Entry{"icon_dear", icon_only(SpriteIcon::Deer)},  // the content's spelling
    Entry{"icon_deer", icon_only(SpriteIcon::Deer)},
    Entry{"icon_food", icon_only(SpriteIcon::Food)},
    Entry{"icon_football", icon_only(SpriteIcon::Football)},
    Entry{"icon_fox", icon_only(SpriteIcon::Fox)},
    Entry{"icon_human", icon_only(SpriteIcon::Human)},
    Entry{"icon_moose", icon_only(SpriteIcon::Moose)},
    Entry{"icon_paw", icon_only(SpriteIcon::Paw)},
    Entry{"icon_rabbit", icon_only(SpriteIcon::Rabbit)},
    Entry{"icon_racoon", icon_only(SpriteIcon::Racoon)},
    Entry{"icon_ticket", icon_only(SpriteIcon::Ticket)},
    Entry{"icon_tiger", icon_only(SpriteIcon::Tiger)},
    Entry{"icon_wolf", icon_only(SpriteIcon::Wolf)},
    Entry{"joystick_area", ring(5, 0.45f, 3.8f)},  // a dark disc in a light ring: seen on any ground
    Entry{"joystick_knob", rounded(-1, 4, 0.75f, 0.12f)},
    Entry{"lock", icon_only(SpriteIcon::Lock, 0.3f)},
    Entry{"notice", rounded(18, 3, 0.8f, 0.05f)},
    Entry{"objective_panel", rounded(24, 0, 1.0f)},
    Entry{"panel", rounded(18, 2, 0.85f)},
    Entry{"pause", icon_only(SpriteIcon::Pause)},
    Entry{"quest_completed", kBanner},
    Entry{"ring_icon", ring(5, 0.4f)},
    Entry{"score", icon_only(SpriteIcon::Score)},  // a level's running total
    Entry{"slogan_ouch", rounded(-1, 4, 0.8f, 0.08f)},
    Entry{"slogan_woof", rounded(-1, 4, 0.8f, 0.08f)},
    Entry{"star", icon_only(SpriteIcon::Star)},
    Entry{"target_arrow", icon_only(SpriteIcon::ArrowUp)},
    Entry{"target_pointer", ring(4, 0.55f, 3.6f)},  // as the stick: a dark disc in a light ring
    Entry{"task_row", rounded(14, 2, 0.8f)},
    Entry{"tick", icon_only(SpriteIcon::Tick)},
    Entry{"wao_popup", rounded(-1, 6, 0.68f, 0.18f)},
    Entry{"window", rounded(22, 4, 0.78f, 0.04f)},
};

// Looks for a neighbour pair whose left name is not less than its right one, which catches wrong
// order and duplicates alike. It uses the lookup's own comparison, so a misplaced entry stops the
// build instead of being missed by the binary search.
static_assert(std::adjacent_find(kTable.begin(), kTable.end(),
                                 [](const Entry& a, const Entry& b) { return !folded_less(a.name, b.name); }) ==
                  kTable.end(),
              "sprite names must be sorted and unique");
// The search folds both sides and would find a mixed-case entry too; this only holds the table to
// one spelling.
static_assert(std::all_of(kTable.begin(), kTable.end(),
                          [](const Entry& e) {
                              return std::none_of(e.name.begin(), e.name.end(), [](char c) { return fold(c) != c; });
                          }),
              "sprite names are written in lower case");

constexpr SpriteStyle kUnknownCreature = icon_only(SpriteIcon::Creature);

}  // namespace

std::optional<SpriteStyle> find_sprite_style(std::string_view name) {
    const auto it = std::lower_bound(kTable.begin(), kTable.end(), name,
                                     [](const Entry& e, std::string_view n) { return folded_less(e.name, n); });
    // lower_bound gives the first entry not less than the name, which may be a different one:
    // "coin_x" lands on "dialog", and since it orders before that, it is unknown. The test for the
    // end must come first, as there is no entry to read there.
    if (it == kTable.end() || folded_less(name, it->name)) return std::nullopt;
    return it->style;
}

SpriteStyle sprite_style(std::string_view name) {
    if (auto style = find_sprite_style(name)) return *style;
    // "icon_badger" gets the creature badge, while a bare "icon_" of five characters has nothing
    // after the prefix and falls through to the plain box.
    if (name.size() > 5 && folded_starts_with(name, "icon_")) return kUnknownCreature;
    return SpriteStyle{};  // a plain box
}

}  // namespace bt::frontend
