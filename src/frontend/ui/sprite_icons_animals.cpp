// The creature badges. Each is a light head on the dark badge, told apart by its outline at a
// glance (ears, snout, antlers, tusks) and by a few dark marks (eyes, nose, mask, stripes).
// Faces seen from the front are drawn for their right half and mirrored.
#include "frontend/ui/sprite_icons_painters.h"

namespace bt::frontend::icons {

namespace {

// Subtracting `r` pushes the outline out by `r` and rounds its corners, so the drawn shape is
// larger than its corner list.
float rounded_polygon(vec2 p, std::span<const vec2> corners, float r) { return polygon(p, corners) - r; }

// Like the other faces, this is painted in layers: one light silhouette, then dark marks over it.
// A profile has no symmetry, so `p` is used unmirrored throughout.
void wolf(IconCanvas& c) {
    // In profile, looking left: a long snout, two tall pointed ears and a ruffed neck.
    static const vec2 near_ear[] = {{0.5f, 0.37f}, {0.555f, 0.12f}, {0.645f, 0.33f}};
    static const vec2 far_ear[] = {{0.63f, 0.35f}, {0.72f, 0.14f}, {0.77f, 0.39f}};
    // The neck runs down to y = 0.98, past the badge, and relies on `inside_badge` to trim it. The
    // corners stepping in and out along its left side make the ruff.
    static const vec2 neck[] = {{0.47f, 0.54f}, {0.7f, 0.36f}, {0.86f, 0.56f}, {0.88f, 0.98f}, {0.42f, 0.98f},
                                {0.45f, 0.9f},  {0.4f, 0.84f}, {0.45f, 0.78f}, {0.39f, 0.7f},  {0.45f, 0.66f}};
    c.paint([](vec2 p) {
        float d = ellipse(p, {0.585f, 0.44f}, {0.16f, 0.14f});
        // The snout narrows from 0.085 to 0.038 and is blended into the skull, where a plain
        // minimum would leave a crease.
        d = smooth_union(d, taper(p, {0.5f, 0.46f}, {0.19f, 0.54f}, 0.085f, 0.038f), 0.04f);
        // The lower jaw is a second, thinner taper under the snout.
        d = smooth_union(d, taper(p, {0.5f, 0.56f}, {0.25f, 0.6f}, 0.05f, 0.026f), 0.03f);
        // A plain minimum keeps the ears crisp where they meet the head.
        d = std::min({d, rounded_polygon(p, near_ear, 0.01f), rounded_polygon(p, far_ear, 0.01f)});
        d = smooth_union(d, polygon(p, neck), 0.03f);
        // The limit is 0.44, slightly past the rim's inner edge at 0.43, so no dark gap shows
        // between picture and rim.
        return IconCanvas::inside_badge(p, d);
    }, kLight);
    static const vec2 inner_ear[] = {{0.535f, 0.33f}, {0.565f, 0.2f}, {0.61f, 0.32f}};
    c.paint([](vec2 p) {
        // A negative angle turns the eye anticlockwise about its own centre, so its snout end sits
        // lower. The marks need no trimming, as they lie well inside the badge.
        return std::min({ellipse(turned(p, {0.49f, 0.42f}, -15.0f), {0.49f, 0.42f}, {0.03f, 0.019f}),
                         circle(p, {0.185f, 0.535f}, 0.032f), segment(p, {0.25f, 0.585f}, {0.42f, 0.59f}, 0.011f),
                         polygon(p, inner_ear)});
    }, kDark);
}

void fox(IconCanvas& c) {
    // From the front: big ears, a wide face narrowing to a pointed snout, cheek tufts.
    static const vec2 chin[] = {{0.3f, 0.5f}, {0.7f, 0.5f}, {0.5f, 0.8f}};
    // Ears and tufts list only their right-hand corners and must be evaluated at the mirrored
    // point.
    static const vec2 tuft[] = {{0.64f, 0.48f}, {0.82f, 0.61f}, {0.62f, 0.63f}};
    static const vec2 ear[] = {{0.55f, 0.41f}, {0.74f, 0.1f}, {0.77f, 0.47f}};
    static const vec2 inner_ear[] = {{0.6f, 0.39f}, {0.725f, 0.19f}, {0.735f, 0.42f}};
    c.paint([](vec2 p) {
        const vec2 q = mirrored(p);
        // The skull and chin are already symmetric about x = 0.5, so they take `p` directly.
        float d = smooth_union(ellipse(p, {0.5f, 0.49f}, {0.22f, 0.14f}), rounded_polygon(p, chin, 0.015f), 0.06f);
        d = std::min({d, polygon(q, tuft), rounded_polygon(q, ear, 0.012f)});
        return IconCanvas::inside_badge(p, d);
    }, kLight);
    c.paint([](vec2 p) {
        const vec2 q = mirrored(p);
        // The eye's tilt is mirrored with it, so the outer corners rise on both sides.
        return std::min({polygon(q, inner_ear), ellipse(turned(q, {0.595f, 0.52f}, -22.0f), {0.595f, 0.52f}, {0.045f, 0.022f}),
                         circle(p, {0.5f, 0.765f}, 0.036f)});
    }, kDark);
}

void rabbit(IconCanvas& c) {
    // Long upright ears over a round head with full cheeks.
    c.paint([](vec2 p) {
        const vec2 q = mirrored(p);
        // The head's top is at 0.63 - 0.15 = 0.48, and the ears reach down to about 0.5, so they
        // overlap it.
        float d = ellipse(p, {0.5f, 0.63f}, {0.18f, 0.15f});
        // One off-centre ellipse at the mirrored point gives both cheeks, blended softly into the
        // head.
        d = smooth_union(d, ellipse(q, {0.58f, 0.71f}, {0.12f, 0.085f}), 0.03f);
        // Turned 9 degrees clockwise, the right ear leans outward, and the mirrored one leans the
        // other way.
        d = std::min(d, ellipse(turned(q, {0.585f, 0.31f}, 9.0f), {0.585f, 0.31f}, {0.065f, 0.19f}));
        return IconCanvas::inside_badge(p, d);
    }, kLight);
    c.paint([](vec2 p) {
        const vec2 q = mirrored(p);
        // The inner ear shares the outer one's turn, so an even light border is left along its
        // sides. The last segment is the line down from the nose.
        return std::min({ellipse(turned(q, {0.585f, 0.32f}, 9.0f), {0.585f, 0.32f}, {0.027f, 0.13f}),
                         circle(q, {0.575f, 0.6f}, 0.027f), ellipse(p, {0.5f, 0.685f}, {0.032f, 0.022f}),
                         segment(p, {0.5f, 0.7f}, {0.5f, 0.745f}, 0.011f)});
    }, kDark);
}

void deer(IconCanvas& c) {
    // A narrow face, leaf ears out to the sides and small forked antlers.
    static const vec2 beam[] = {{0.555f, 0.4f}, {0.6f, 0.28f}, {0.62f, 0.15f}};
    // The tine starts beside the beam's middle point at (0.6, 0.28), so the two strokes overlap
    // and read as a fork.
    static const vec2 tine[] = {{0.6f, 0.29f}, {0.7f, 0.22f}};
    c.paint([](vec2 p) {
        const vec2 q = mirrored(p);
        // The muzzle narrows from 0.11 to 0.065, which gives the slim face.
        float d = smooth_union(circle(p, {0.5f, 0.5f}, 0.13f), taper(p, {0.5f, 0.53f}, {0.5f, 0.76f}, 0.11f, 0.065f), 0.04f);
        d = std::min({d, ellipse(turned(q, {0.7f, 0.45f}, -20.0f), {0.7f, 0.45f}, {0.1f, 0.045f}),
                      stroke(q, beam, 0.028f, 0.017f), stroke(q, tine, 0.022f, 0.015f)});
        return IconCanvas::inside_badge(p, d);
    }, kLight);
    c.paint([](vec2 p) {
        const vec2 q = mirrored(p);
        // The inner ear is centred 0.015 further out than the ear itself, leaving more light at
        // the root than at the tip.
        return std::min({ellipse(turned(q, {0.715f, 0.45f}, -20.0f), {0.715f, 0.45f}, {0.06f, 0.02f}),
                         ellipse(q, {0.57f, 0.5f}, {0.025f, 0.02f}), ellipse(p, {0.5f, 0.765f}, {0.05f, 0.03f})});
    }, kDark);
}

void moose(IconCanvas& c) {
    // Broad flat antlers with short points, a long heavy muzzle and the bell under the chin.
    static const vec2 palm[] = {{0.55f, 0.44f}, {0.58f, 0.37f}, {0.66f, 0.33f}, {0.7f, 0.2f},  {0.74f, 0.3f},
                                {0.78f, 0.18f}, {0.81f, 0.29f}, {0.87f, 0.24f}, {0.88f, 0.35f}, {0.82f, 0.42f},
                                {0.7f, 0.44f},  {0.6f, 0.46f}};
    c.paint([](vec2 p) {
        const vec2 q = mirrored(p);
        // Here the taper widens downwards, from 0.1 to 0.115, the opposite of the deer's.
        float d = smooth_union(circle(p, {0.5f, 0.48f}, 0.1f), taper(p, {0.5f, 0.5f}, {0.5f, 0.7f}, 0.1f, 0.115f), 0.03f);
        // A wide ellipse over the lower end makes the muzzle heavier still.
        d = smooth_union(d, ellipse(p, {0.5f, 0.74f}, {0.125f, 0.085f}), 0.03f);
        d = std::min({d, taper(p, {0.5f, 0.8f}, {0.5f, 0.9f}, 0.035f, 0.022f),
                      ellipse(turned(q, {0.64f, 0.51f}, -15.0f), {0.64f, 0.51f}, {0.07f, 0.03f}),
                      rounded_polygon(q, palm, 0.008f)});
        // Trimming matters for the antlers: the corner at (0.87, 0.24) is about 0.45 from the
        // centre, beyond the 0.44 limit.
        return IconCanvas::inside_badge(p, d);
    }, kLight);
    c.paint([](vec2 p) {
        const vec2 q = mirrored(p);
        // Eyes and nostrils, each a single shape doubled by the mirroring.
        return std::min(circle(q, {0.565f, 0.5f}, 0.021f), ellipse(q, {0.545f, 0.76f}, {0.024f, 0.018f}));
    }, kDark);
}

void bear(IconCanvas& c) {
    // A big round head with round ears.
    c.paint([](vec2 p) {
        const vec2 q = mirrored(p);
        // The ears sit at the head's upper corners and overlap it, so they need no blending.
        return IconCanvas::inside_badge(p, std::min(ellipse(p, {0.5f, 0.56f}, {0.24f, 0.21f}),
                                                    circle(q, {0.69f, 0.35f}, 0.085f)));
    }, kLight);
    c.paint([](vec2 p) {
        const vec2 q = mirrored(p);
        // The inner ear shares the ear's centre, leaving a light band 0.085 - 0.04 = 0.045 wide.
        // The mirrored last segment splits the line under the nose into an upside-down Y.
        return std::min({circle(q, {0.69f, 0.35f}, 0.04f), circle(q, {0.585f, 0.5f}, 0.025f),
                         ellipse(p, {0.5f, 0.6f}, {0.055f, 0.037f}), segment(p, {0.5f, 0.62f}, {0.5f, 0.67f}, 0.012f),
                         segment(q, {0.5f, 0.67f}, {0.56f, 0.695f}, 0.012f)});
    }, kDark);
}

void boar(IconCanvas& c) {
    // A bristly crest, ears out to the sides, a head narrowing to a big flat snout, and tusks
    // curling up beside it.
    static const vec2 head[] = {{0.3f, 0.33f}, {0.7f, 0.33f}, {0.63f, 0.6f}, {0.37f, 0.6f}};
    // The crest's lower corners lie inside the head, whose rounded top is at 0.33 - 0.06 = 0.27,
    // so only the peaks show. Mirroring turns two peaks into four.
    static const vec2 crest[] = {{0.5f, 0.3f}, {0.53f, 0.19f}, {0.57f, 0.29f}, {0.62f, 0.2f}, {0.64f, 0.31f}};
    static const vec2 ear[] = {{0.63f, 0.33f}, {0.85f, 0.25f}, {0.74f, 0.45f}};
    static const vec2 tusk[] = {{0.6f, 0.76f}, {0.7f, 0.745f}, {0.765f, 0.67f}, {0.775f, 0.58f}};
    c.paint([](vec2 p) {
        const vec2 q = mirrored(p);
        // Head and snout are separate shapes joined without blending, so the snout keeps its own
        // flat outline.
        return IconCanvas::inside_badge(p, std::min({rounded_polygon(p, head, 0.06f), polygon(q, crest),
                                                     rounded_polygon(q, ear, 0.01f), ellipse(p, {0.5f, 0.69f}, {0.13f, 0.085f})}));
    }, kLight);
    c.paint([](vec2 p) {
        const vec2 q = mirrored(p);
        // The snout is the same light tone as the head, so a dark ring on the same ellipse sets it
        // apart; keep the two ellipses in step. The wide tusk stroke is the backing for the light
        // one painted next.
        return std::min({ring(ellipse(p, {0.5f, 0.69f}, {0.13f, 0.085f}), 0.014f), ellipse(q, {0.55f, 0.69f}, {0.024f, 0.034f}),
                         circle(q, {0.585f, 0.47f}, 0.023f), stroke(q, tusk, 0.046f, 0.026f)});
    }, kDark);
    // This must come last: it repeats the tusk about 0.016 thinner on each side, so the dark
    // stroke beneath remains as an outline.
    c.paint([](vec2 p) { return stroke(mirrored(p), tusk, 0.03f, 0.009f); }, kLight);
}

// A cat's face; `tiger` gives it round ears, cheek ruffs and stripes.
void cat(IconCanvas& c, bool tiger) {
    // Both cats share these corner lists; the pointed ears serve the plain cat and the ruff serves
    // the tiger.
    static const vec2 pointed_ear[] = {{0.58f, 0.43f}, {0.69f, 0.23f}, {0.77f, 0.46f}};
    static const vec2 pointed_inner[] = {{0.62f, 0.415f}, {0.69f, 0.29f}, {0.735f, 0.43f}};
    static const vec2 ruff[] = {{0.66f, 0.55f}, {0.83f, 0.66f}, {0.65f, 0.73f}};
    static const vec2 nose[] = {{0.455f, 0.6f}, {0.545f, 0.6f}, {0.5f, 0.65f}};
    static const vec2 mouth[] = {{0.5f, 0.68f}, {0.53f, 0.7f}, {0.565f, 0.685f}};
    // Only `tiger` is captured, by value; the static arrays are reachable without capture.
    c.paint([=](vec2 p) {
        const vec2 q = mirrored(p);
        float d = ellipse(p, {0.5f, 0.56f}, {0.22f, 0.19f});
        // The two ear shapes sit in different places, so each has its own inner ear below.
        d = std::min(d, tiger ? circle(q, {0.675f, 0.385f}, 0.07f) : rounded_polygon(q, pointed_ear, 0.03f));
        if (tiger) d = std::min(d, polygon(q, ruff));
        return IconCanvas::inside_badge(p, d);
    }, kLight);
    c.paint([=](vec2 p) {
        const vec2 q = mirrored(p);
        // The inner ear must follow the same choice as the silhouette, or its mark would miss the
        // ear.
        float d = std::min({tiger ? circle(q, {0.675f, 0.39f}, 0.033f) : polygon(q, pointed_inner),
                            ellipse(turned(q, {0.59f, 0.53f}, -12.0f), {0.59f, 0.53f}, {0.046f, 0.027f}),
                            rounded_polygon(p, nose, 0.008f), segment(p, {0.5f, 0.64f}, {0.5f, 0.68f}, 0.012f),
                            stroke(q, mouth, 0.012f, 0.01f)});
        // One stripe lies on the centre line and four are mirrored, nine in all. Each starts thick
        // on the outside and thins towards the middle of the face.
        if (tiger)
            d = std::min({d, taper(p, {0.5f, 0.38f}, {0.5f, 0.47f}, 0.022f, 0.008f),
                          taper(q, {0.565f, 0.39f}, {0.55f, 0.45f}, 0.018f, 0.007f),
                          taper(q, {0.74f, 0.545f}, {0.665f, 0.565f}, 0.02f, 0.006f),
                          taper(q, {0.75f, 0.615f}, {0.675f, 0.63f}, 0.02f, 0.006f),
                          taper(q, {0.8f, 0.67f}, {0.725f, 0.675f}, 0.016f, 0.005f)});
        return d;
    }, kDark);
}

void racoon(IconCanvas& c) {
    // A wide face with a pointed muzzle, the dark mask over the eyes split by a light stripe.
    static const vec2 head[] = {{0.22f, 0.5f}, {0.34f, 0.37f}, {0.66f, 0.37f}, {0.78f, 0.5f},
                                {0.63f, 0.67f}, {0.5f, 0.76f}, {0.37f, 0.67f}};
    static const vec2 ear[] = {{0.58f, 0.4f}, {0.7f, 0.2f}, {0.79f, 0.44f}};
    static const vec2 inner_ear[] = {{0.625f, 0.385f}, {0.7f, 0.27f}, {0.75f, 0.41f}};
    c.paint([](vec2 p) {
        // The head lists both sides and takes `p`; the ear lists one and is mirrored.
        return IconCanvas::inside_badge(p, std::min(rounded_polygon(p, head, 0.04f), rounded_polygon(mirrored(p), ear, 0.02f)));
    }, kLight);
    c.paint([](vec2 p) {
        const vec2 q = mirrored(p);
        // The mask ellipse reaches inward only to about x = 0.522, so a light stripe some 0.044
        // wide is left between the halves.
        return std::min({polygon(q, inner_ear), ellipse(turned(q, {0.625f, 0.52f}, 14.0f), {0.625f, 0.52f}, {0.105f, 0.062f}),
                         ellipse(p, {0.5f, 0.735f}, {0.042f, 0.03f})});
    }, kDark);
    // The eyes fall on the dark mask, so they are light and need a third layer after it.
    c.paint([](vec2 p) { return circle(mirrored(p), {0.615f, 0.515f}, 0.022f); }, kLight);
}

void human(IconCanvas& c) {
    c.paint([](vec2 p) {
        // The head ends at y = 0.525 and the shoulders start at 0.61, so the dark disc shows
        // between them as a neckline. The shoulders run past the badge and are trimmed.
        const float head = circle(p, {0.5f, 0.38f}, 0.145f), shoulders = ellipse(p, {0.5f, 0.88f}, {0.3f, 0.27f});
        return IconCanvas::inside_badge(p, std::min(head, shoulders));
    }, kLight);
}

}  // namespace

// Chooses the painter before touching the canvas, so an icon it does not know leaves the canvas
// blank for the next painter.
bool paint_animal_icon(SpriteIcon icon, IconCanvas& c) {
    void (*picture)(IconCanvas&) = nullptr;
    switch (icon) {
    case SpriteIcon::Wolf: picture = wolf; break;
    case SpriteIcon::Fox: picture = fox; break;
    case SpriteIcon::Rabbit: picture = rabbit; break;
    case SpriteIcon::Deer: picture = deer; break;
    case SpriteIcon::Moose: picture = moose; break;
    case SpriteIcon::Bear: picture = bear; break;
    case SpriteIcon::Boar: picture = boar; break;
    // Lambdas without captures convert to the plain function pointer, which lets one painter serve
    // two icons.
    case SpriteIcon::Cougar: picture = [](IconCanvas& k) { cat(k, false); }; break;
    case SpriteIcon::Tiger: picture = [](IconCanvas& k) { cat(k, true); }; break;
    case SpriteIcon::Racoon: picture = racoon; break;
    case SpriteIcon::Human: picture = human; break;
    // At full size the toes reach about 0.433 from the centre, onto the rim; at 0.62 they reach
    // about 0.27 and need no trimming.
    case SpriteIcon::Creature: picture = [](IconCanvas& k) { k.paint([](vec2 p) { return paw(p, 0.62f); }, kLight); }; break;
    default: return false;
    }
    // The order is fixed: the disc would cover the picture if painted later, and the rim has to
    // trim and cover the picture's edge.
    c.badge_back();
    picture(c);
    c.badge_rim();
    return true;
}

}  // namespace bt::frontend::icons
