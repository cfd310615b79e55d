/*
 * Places a marker that leads the player to a world position. Each late_update() projects the
 * target to the screen, then passes a Placement through place(), beside() and clear_of(), which
 * put it over the target or at the edge, move it off a panel covering the target, and keep its
 * whole body clear of the panels. The three work in screen pixels with y down; canvas units come
 * in only when the marker is finally positioned.
 */
#include "game/effects/TargetPointer.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_service.h"

BT_REFLECT(TargetPointer) {
    t.field("marker", &TargetPointer::marker)
        .field("disc", &TargetPointer::disc)
        .field("arrow", &TargetPointer::arrow)
        .field("covers", &TargetPointer::covers)
        .readonly("onScreen", &TargetPointer::onScreen)
        .computed<bool>("pointing", [](const TargetPointer& p) { return p.pointing(); })
        .op("clear", &TargetPointer::clear);
}

TargetPointer::Placement TargetPointer::place(glm::vec2 point, bool in_front, glm::vec2 lo, glm::vec2 hi) {
    const glm::vec2 centre = (lo + hi) * 0.5f;
    // At least 1 pixel each way, so that reach below stays positive even when the margins leave no
    // area.
    const glm::vec2 half = glm::max((hi - lo) * 0.5f, glm::vec2(1.0f));
    if (in_front && point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y)
        return {point, 180.0f, true};  // over it, pointing down
    glm::vec2 way = point - centre;
    // Straight behind: show it below, where turning round starts.
    if (!(glm::length(way) > 1e-3f)) way = {0.0f, 1.0f};
    // Scales way until it meets the nearer border of the area. With lo (0, 0), hi (200, 100) and
    // point (400, 150), way is (300, 100) and reach is min(100/300, 50/100) = 1/3, which gives
    // (200, 83.3).
    const float reach = std::min(std::abs(way.x) > 1e-6f ? half.x / std::abs(way.x) : 1e30f,
                                 std::abs(way.y) > 1e-6f ? half.y / std::abs(way.y) : 1e30f);
    // Angle 0 points up and 90 right; y is negated because it grows downwards.
    return {centre + way * reach, glm::degrees(std::atan2(way.x, -way.y)), false};
}

TargetPointer::Placement TargetPointer::beside(glm::vec2 point, const bt::UiRect& cover, float gap, glm::vec2 lo,
                                               glm::vec2 hi) {
    const glm::vec2 a = cover.min, b = cover.max();
    // Distances to the four sides: left, right, top, bottom (y down).
    const float to[4] = {point.x - a.x, b.x - point.x, point.y - a.y, b.y - point.y};
    // The point lies inside the cover, so the smallest distance names the nearest side; on a tie
    // the earlier one in the list wins.
    const int side = static_cast<int>(std::min_element(to, to + 4) - to);
    glm::vec2 at = point;
    float angle = 0;
    switch (side) {
        case 0: at.x = a.x - gap; angle = 90; break;    // left of the panel, pointing right
        case 1: at.x = b.x + gap; angle = -90; break;   // right of it, pointing left
        case 2: at.y = a.y - gap; angle = 180; break;   // above it, pointing down
        default: at.y = b.y + gap; angle = 0; break;    // below it, pointing up
    }
    // The clamp can push the marker back over a panel that lies close to the edge; clear_of() then
    // moves it, and leaves this angle alone because on_screen is false.
    return {glm::clamp(at, lo, hi), angle, false};
}

TargetPointer::Placement TargetPointer::clear_of(Placement p, const std::vector<bt::UiRect>& covers, glm::vec2 half,
                                                 glm::vec2 lo, glm::vec2 hi) {
    // The covers grown by the marker's half size and a hair: the marker's centre must stay
    // out of them.
    constexpr float kGap = 3;
    std::vector<bt::UiRect> grown;
    grown.reserve(covers.size());
    // A cover from 100 to 150 with a half size of 20 grows by 23 on each side, to 77 through 173.
    for (const bt::UiRect& c : covers) grown.push_back({c.min - half - kGap, c.size + 2.0f * (half + kGap)});
    const auto free = [&](glm::vec2 q) {
        // Strict comparisons leave the border itself free, which the candidates need since they
        // lie right on it.
        for (const bt::UiRect& g : grown)
            if (q.x > g.min.x && q.x < g.max().x && q.y > g.min.y && q.y < g.max().y) return false;
        return true;
    };
    if (free(p.point)) return p;
    // Candidates: the point pushed out through each side of each cover, and each cover's
    // corners, so a spot between two covers that touch is found as well.
    std::vector<glm::vec2> spots;
    for (const bt::UiRect& g : grown) {
        const glm::vec2 a = g.min, b = g.max();
        spots.insert(spots.end(), {{a.x, p.point.y}, {b.x, p.point.y}, {p.point.x, a.y}, {p.point.x, b.y}, a, b,
                                   {a.x, b.y}, {b.x, a.y}});
    }
    bool found = false;
    glm::vec2 best{0.0f};
    float best_distance = 0;
    for (glm::vec2 q : spots) {
        // Clamped before the test, as the clamp may carry a spot into a cover. Of the free spots
        // the one nearest to the original point wins.
        q = glm::clamp(q, lo, hi);
        const float d = glm::distance(q, p.point);
        if (free(q) && (!found || d < best_distance)) {
            found = true;
            best = q;
            best_distance = d;
        }
    }
    // With no free spot the marker stays where it was, overlapping a cover.
    if (!found) return p;
    // A marker over its target points straight down, which is wrong once it is moved, so it is
    // turned to face the spot it left. Markers at an edge or beside a panel keep their angle.
    if (p.on_screen) {
        const glm::vec2 way = p.point - best;
        p.angle = glm::degrees(std::atan2(way.x, -way.y));
        p.on_screen = false;
    }
    p.point = best;
    return p;
}

void TargetPointer::point_at(const glm::vec3& world) {
    // Stores a position, not an object: for a moving target this has to be called again as it
    // moves.
    target_ = world;
    pointing_ = true;
}

void TargetPointer::clear() { pointing_ = false; }

void TargetPointer::show(bool on) {
    if (marker && marker->game_object().active_self() != on) marker->game_object().set_active(on);
}

void TargetPointer::late_update() {
    const bt::Camera* camera = bt::Camera::main();
    bt::Engine& engine = bt::Engine::get();
    const bt::UiService* ui = engine.service<bt::UiService>();
    const bt::Canvas* canvas = marker ? marker->canvas() : nullptr;
    if (!pointing_ || !camera || !ui || !canvas) {
        onScreen = false;
        show(false);
        return;
    }
    const glm::vec2 screen = ui->screen_size();
    const float f = canvas->scale_factor();
    const glm::vec3 aim = target_ + glm::vec3(0.0f, kLift, 0.0f);
    const glm::vec3 seen = camera->world_to_screen_point(aim, screen);
    glm::vec2 point(seen.x, seen.y);
    const bool in_front = seen.z > 0.0f;
    if (!in_front) {
        // Behind the camera the projection means nothing: take the side it lies to.
        const bt::Transform& eye = camera->transform();
        const glm::vec3 to = aim - eye.position();
        // Uses how far the aim lies to the right of and above the eye, with up negated for y down.
        // place() skips its inside test for a target behind, so this point serves only to give a
        // direction.
        point = screen * 0.5f + glm::vec2(glm::dot(to, eye.right()), -glm::dot(to, eye.up())) * 1000.0f;
    }
    const float margin = kEdgeMargin * f;
    const bt::UiRect area = ui->layout_area();
    const glm::vec2 lo = area.min + glm::vec2(margin), hi = area.max() - glm::vec2(margin);
    std::vector<bt::UiRect> shown;
    // Closed panels are left out, so they do not push the marker around.
    for (const auto& cover : covers)
        if (cover && cover->game_object().active_in_hierarchy()) shown.push_back(cover->screen_rect());
    Placement p = place(point, in_front, lo, hi);
    if (p.on_screen)
        for (const bt::UiRect& cover : shown)
            if (cover.contains(p.point)) {
                p = beside(p.point, cover, margin, lo, hi);
                break;
            }
    p = clear_of(p, shown, marker->size_delta * (0.5f * f), lo, hi);
    // True only while the marker stands over the target; a target in view whose marker had to move
    // aside for a panel counts as false.
    onScreen = p.on_screen;
    show(true);
    // Canvas units from its bottom-left corner, that of the layout area.
    marker->set_anchored_position({(p.point.x - area.min.x) / f, (area.max().y - p.point.y) / f});
    if (disc) disc->set_enabled(!p.on_screen);
    if (arrow) arrow->rotation = p.angle;
}
