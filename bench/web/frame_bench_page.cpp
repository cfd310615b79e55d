// The web build's benchmark page. In the browser it plays, as the desktop's frame_bench does,
// into the busiest destruction level with the dog walking to its props (`?level=N`: level N;
// `?quest=1`: the quest scene from quest 1 with the quest pilot playing; `?scale=P`: the world at
// P% of its base size, ungoverned; `?quality=N`: the device's quality level N), then measures:
//   - kFrames frames of play: the time between the browser's animation frames and the time the
//     game's frame takes in the page (step and drawing calls; the browser rasterises after it
//     returns). Only frames of the world in play count: a level that ends is entered again, and
//     a full-screen advert that comes up is measured on its own, then closed as a player would;
//   - up to kAdvertFrames frames of the first full-screen advert, the same two times;
//   - kWrites writes of the settings store, each until its sync to IndexedDB has finished;
//   - the 3D world's render scale and size over the measured frames (lowest, last).
// The figures go to window.barktown.bench for bench/web/run.mjs, which prints them.
#include <emscripten.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/bench_game.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/store/settings_store.h"
#include "frontend/windowed_game.h"
#include "game/destruction/Gameplay_Script_Handler.h"
#include "game/menu/Menus_Script_Handler.h"
#include "game/quest/QuestAutopilot.h"
#include "scenes/quest_scene.h"
#include "sdk/ads/ads_service.h"
#include "web/web_app.h"
#include "web/web_storage.h"

namespace {

constexpr int kWarmFrames = 60;
constexpr int kFrames = 600;
constexpr int kAdvertFrames = 120;
constexpr int kWrites = 50;

// clang-format off
// The number after `name=` in the page's query; -1 without one.
EM_JS(int, js_query_number, (const char* name), {
    const v = new URLSearchParams(location.search).get(UTF8ToString(name));
    return v === null || !/^[0-9]+$/.test(v) ? -1 : Number(v);
});
// clang-format on

struct Bench {
    std::unique_ptr<bt::web::WebApp> app;
    int level = 0;
    bool quest = false;
    float lowest_scale = 1.0f;
    int highest_drop = 0;
    int draw_calls = 0;  // the most of one frame of play, the shadow pass's included
    long triangles = 0, shadow_triangles = 0;
    int frame = 0;
    double last_start = 0;
    int last_counted = -1;  // the Shown of the frame before, when it was measured
    std::vector<double> between, in_page;
    std::vector<double> advert_between, advert_in_page;
    int writes = 0;
    int syncs_before = 0;
    double write_start = 0;
    std::vector<double> write_ms, sync_ms;
    bool done = false;
};
Bench g;

nlohmann::json summary(std::vector<double> v) {
    if (v.empty()) return nullptr;
    std::sort(v.begin(), v.end());
    auto at = [&](double q) { return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))]; };
    return {{"count", v.size()}, {"median_ms", at(0.5)}, {"p99_ms", at(0.99)}};
}

void publish() {
    const bt::frontend::FrameStats& s = g.app->game().stats();
    const nlohmann::json result = {{"level", g.level},
                                   {"scene", g.quest ? "quest" : "destruction"},
                                   {"render_scale", s.render_scale},
                                   {"render_size", {s.render_size.x, s.render_size.y}},
                                   {"lowest_render_scale", g.lowest_scale},
                                   {"draw_calls", g.draw_calls},
                                   {"triangles", g.triangles},
                                   {"shadow_triangles", g.shadow_triangles},
                                   {"highest_quality_drop", g.highest_drop},
                                   {"frames_between", summary(g.between)},
                                   {"frame_in_page", summary(g.in_page)},
                                   {"advert_frames_between", summary(g.advert_between)},
                                   {"advert_frame_in_page", summary(g.advert_in_page)},
                                   {"store_write", summary(g.write_ms)},
                                   {"store_write_to_synced", summary(g.sync_ms)}};
    EM_ASM({ window.barktown = Object.assign(window.barktown || {}, {bench: JSON.parse(UTF8ToString($0))}); },
           result.dump().c_str());
}

// The store's writes: one a frame once the last one's sync has finished.
void store_step() {
    bt::web::WebStorage& storage = g.app->storage();
    if (g.writes > 0 && (storage.syncing() || storage.syncs_done() == g.syncs_before)) return;
    if (g.writes > 0) g.sync_ms.push_back(emscripten_get_now() - g.write_start);
    if (g.writes == kWrites) {
        g.done = true;
        publish();
        return;
    }
    g.syncs_before = storage.syncs_done();
    g.write_start = emscripten_get_now();
    g.app->engine().store().set_int("bench_write", g.writes);
    g.write_ms.push_back(emscripten_get_now() - g.write_start);
    ++g.writes;
}

bt::ads::SimulatedAdSdk* ad_sdk() {
    auto* service = g.app->engine().service<bt::ads::AdsService>();
    return service ? &service->simulator() : nullptr;
}

// What the last frame showed: the world in play, a full-screen advert, or neither (a level's
// end, a loading screen).
enum class Shown { Play, Advert, Other };

Shown shown() {
    if (bt::ads::SimulatedAdSdk* sdk = ad_sdk(); sdk && sdk->screen().full_screen) return Shown::Advert;
    if (!g.quest) {
        Gameplay_Script_Handler* gsh = Gameplay_Script_Handler::gsh.get();
        if (!gsh || gsh->level_complete_or_fail_event) return Shown::Other;
    }
    return Shown::Play;
}

// Back into play: the advert closed, a finished level entered again.
void resume_play(Shown now) {
    if (now == Shown::Advert && g.advert_between.size() >= kAdvertFrames) ad_sdk()->close_shown();
    if (now == Shown::Other && !g.quest) {
        bench::play_level(g.app->engine(), g.level);
        g.app->engine().run_frames(128);
    }
}

void frame() {
    const double start = emscripten_get_now();
    if (g.frame % 60 == 0)
        EM_ASM({ window.barktown = Object.assign(window.barktown || {}, {benchProgress: {frames: $0, writes: $1}}); },
               static_cast<int>(g.between.size()), g.writes);
    const bool measuring = g.between.size() < kFrames;
    if (measuring) {
        g.app->frame();
        const double end = emscripten_get_now();
        const Shown now = shown();
        // The time between two frames counts for the kind the second one showed, when the first
        // showed the same.
        std::vector<double>* between = now == Shown::Play ? &g.between : now == Shown::Advert ? &g.advert_between : nullptr;
        std::vector<double>* in_page = now == Shown::Play ? &g.in_page : now == Shown::Advert ? &g.advert_in_page : nullptr;
        const bool full = now == Shown::Advert && g.advert_between.size() >= kAdvertFrames;
        if (g.frame >= kWarmFrames && between && !full) {
            if (g.last_counted == static_cast<int>(now)) between->push_back(start - g.last_start);
            in_page->push_back(end - start);
            if (now == Shown::Play) {
                g.lowest_scale = std::min(g.lowest_scale, g.app->game().stats().render_scale);
                const bt::frontend::FrameStats& stats = g.app->game().stats();
                g.highest_drop = std::max(g.highest_drop, stats.quality_drop);
                g.draw_calls = std::max(g.draw_calls, stats.scene_draw_calls);
                g.triangles = std::max(g.triangles, stats.triangles);
                g.shadow_triangles = std::max(g.shadow_triangles, stats.shadow_triangles);
            }
            g.last_counted = static_cast<int>(now);
        } else {
            g.last_counted = -1;
        }
        if (g.frame >= kWarmFrames && (full || now == Shown::Other)) {
            resume_play(now);
            g.last_counted = -1;
        }
    } else if (!g.done) {
        store_step();
        g.app->frame();
    }
    g.last_start = start;
    ++g.frame;
}

}  // namespace

int main() {
    bt::web::WebStorage::load([](const std::string& storage_error) {
        g.app = std::make_unique<bt::web::WebApp>();
        std::string error;
        if (!g.app->start(storage_error, error)) {
            EM_ASM({ console.error("frame_bench: " + UTF8ToString($0)); }, error.c_str());
            return;
        }
        try {
            bt::Engine& engine = g.app->engine();
            // `?scale=P`: the world drawn at P% of its base size, the governor off.
            if (const int percent = js_query_number("scale"); percent >= 10 && percent <= 100)
                g.app->game().set_render_scale(static_cast<float>(percent) / 100.0f);
            // `?quality=N`: the device's quality level N (0 the lowest) in place of the one chosen.
            if (const int level = js_query_number("quality"); level >= 0)
                if (auto* device = engine.service<bt::Device>()) device->set_quality_level(level);
            g.quest = js_query_number("quest") == 1;
            if (g.quest) {
                Menus_Script_Handler::ismode3 = false;
                engine.store().set_int("QuestCompleted", 0);
                engine.load_scene_now(bt::kQuestSceneIndex);
                engine.run_frames(2);
                if (auto* pilot = engine.find_object_of_type<QuestAutopilot>()) pilot->play_quests();
            } else {
                const int asked = js_query_number("level");
                g.level = asked >= 1 ? asked : bench::busiest_level();
                bench::enter_level(engine, g.level);  // from the menu the app has loaded
                engine.run_frames(128);               // the controls come up
            }
        } catch (const std::exception& e) {
            EM_ASM({ console.error("frame_bench: " + UTF8ToString($0)); }, e.what());
            return;
        }
        emscripten_set_main_loop(frame, 0, false);
    });
    return 0;
}
