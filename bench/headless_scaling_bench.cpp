// How the headless frame grows with the scene: the busiest destruction level with 1x, 2x and
// 4x its props, and the busiest quest with 1x, 2x and 4x its enemies (animals and armed
// humans), played as scenes_bench and quest_bench play them. The copies stand beside the
// originals: a level's props turned about the level's centre, a quest's enemies (and their
// patrol loops) shifted across the farm.
//
// Every (scene, size) is built and run in turn, three rounds in one process, each timing 600
// frames on the thread's CPU time (the machine may be shared). Prints per scene and size
//   scene=level8 size=2x props=40 busiest_frame_us=...
// with the median of the rounds, then the cost of each added prop or enemy, from 1x to 4x.
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench_game.h"
#include "quest_fight.h"

namespace {

constexpr int kFrames = 600;  // ten seconds of play
constexpr int kRounds = 3;
constexpr int kSizes[] = {1, 2, 4};

double thread_us() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0.0 : n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

bool is_enemy(const bt::QuestActorContent& a) {
    return a.role == bt::QuestActorRole::Patrol || a.role == bt::QuestActorRole::Armed ||
           a.role == bt::QuestActorRole::Idle;
}

// The shipped content with the busiest level's props `times` over, each copy turned a further
// 17 degrees about the level's centre (about 2.4 m apart at the props' usual 8 m).
bt::GameContent with_props(int times) {
    bt::GameContent c = bench::content();
    for (auto& level : c.levels) {
        if (level.number != bench::busiest_level()) continue;
        const std::vector<bt::PropContent> originals = level.props;
        for (int k = 1; k < times; ++k) {
            const float a = glm::radians(17.0f * static_cast<float>(k));
            for (bt::PropContent p : originals) {
                const glm::vec3 q = p.position;
                p.position = {q.x * std::cos(a) - q.z * std::sin(a), q.y, q.x * std::sin(a) + q.z * std::cos(a)};
                level.props.push_back(p);
            }
        }
    }
    return c;
}

// The shipped content with the busiest quest's enemies `times` over, copy k shifted by
// k x (2.5, 1.5) m with its patrol loop.
bt::GameContent with_enemies(int times) {
    bt::GameContent c = bench::content();
    auto& quest = c.quests[static_cast<std::size_t>(bench::busiest_template())];
    const std::vector<bt::QuestActorContent> originals = quest.actors;
    for (int k = 1; k < times; ++k)
        for (bt::QuestActorContent a : originals) {
            if (!is_enemy(a)) continue;
            const glm::vec2 shift = static_cast<float>(k) * glm::vec2(2.5f, 1.5f);
            a.position += shift;
            for (auto& w : a.waypoints) w += shift;
            a.opens_horn_panel = false;
            quest.actors.push_back(a);
        }
    return c;
}

int count_props(const bt::GameContent& c) {
    for (const auto& level : c.levels)
        if (level.number == bench::busiest_level()) return static_cast<int>(level.props.size());
    return 0;
}

int count_enemies(const bt::GameContent& c) {
    const auto& actors = c.quests[static_cast<std::size_t>(bench::busiest_template())].actors;
    return static_cast<int>(std::count_if(actors.begin(), actors.end(), is_enemy));
}

// Microseconds of CPU per frame of the level with `content`'s props.
double level_frame_us(const bt::GameContent& content) {
    bench::Game game(content);
    bench::play_level(game.engine, bench::busiest_level());
    const double t0 = thread_us();
    for (int i = 0; i < kFrames; ++i) game.engine.step(1.0 / 60);
    return (thread_us() - t0) / kFrames;
}

double quest_frame_us(const bt::GameContent& content) {
    bench::Game game(content);
    bench::enter_quest_fight(game.engine, content);
    const double t0 = thread_us();
    for (int i = 0; i < kFrames; ++i) game.engine.step(1.0 / 60);
    return (thread_us() - t0) / kFrames;
}

struct Case {
    std::string scene;
    const char* counted;  // what the size multiplies
    const char* one;      // one of them
    int size;
    std::unique_ptr<bt::GameContent> content;
    int count;
    double (*run)(const bt::GameContent&);
    std::vector<double> us;
};

double load_average() {
    double one = -1;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &one) != 1) one = -1;
        std::fclose(f);
    }
    return one;
}

}  // namespace

// --rounds=N (default 3) and --only=SCENE (e.g. level8, under a profiler) narrow the run.
int main(int argc, char** argv) {
    bt::Log::set_echo(false);
    int rounds = kRounds;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--rounds=", 0) == 0) rounds = std::max(1, std::atoi(arg.c_str() + 9));
        else if (arg.rfind("--only=", 0) == 0) only = arg.substr(7);
    }
    std::vector<Case> cases;
    const std::string level = "level" + std::to_string(bench::busiest_level());
    const std::string quest = "quest" + std::to_string(bench::busiest_template());
    for (int size : kSizes) {
        auto c = std::make_unique<bt::GameContent>(with_props(size));
        const int n = count_props(*c);
        cases.push_back({level, "props", "prop", size, std::move(c), n, &level_frame_us, {}});
    }
    for (int size : kSizes) {
        auto c = std::make_unique<bt::GameContent>(with_enemies(size));
        const int n = count_enemies(*c);
        cases.push_back({quest, "enemies", "enemy", size, std::move(c), n, &quest_frame_us, {}});
    }

    const double load_before = load_average();
    if (!only.empty())
        cases.erase(std::remove_if(cases.begin(), cases.end(), [&](const Case& c) { return c.scene != only; }),
                    cases.end());
    for (int round = 0; round < rounds; ++round)
        for (Case& c : cases) c.us.push_back(c.run(*c.content));
    const double load_after = load_average();

    std::printf("load_average=%.2f..%.2f rounds=%d frames=%d\n", load_before, load_after, rounds, kFrames);
    for (const Case& c : cases) {
        std::printf("scene=%s size=%dx %s=%d busiest_frame_us=%.1f (rounds:", c.scene.c_str(), c.size, c.counted,
                    c.count, median(c.us));
        for (double u : c.us) std::printf(" %.1f", u);
        std::printf(")\n");
    }
    for (std::size_t first = 0; first + 2 < cases.size(); first += 3) {
        const Case& one = cases[first];
        const Case& four = cases[first + 2];
        const int added = four.count - one.count;
        if (added <= 0) continue;
        std::printf("scene=%s us_per_added_%s=%.2f\n", one.scene.c_str(), one.one,
                    (median(four.us) - median(one.us)) / added);
    }
    return 0;
}
