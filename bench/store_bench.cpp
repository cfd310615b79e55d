// Settings store latency on a real file: every write is a durable commit (WAL, synchronous=FULL),
// so write latency is mostly the disk's flush time. Reports per-operation median and p99.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/settings_store.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Indexes wrap at this count, so each one stays inside the vector keys() returns and names a row
// that open_filled() has written.
constexpr int kKeys = 1000;

class BenchFolder {
public:
    BenchFolder() {
        const char* tmp = std::getenv("TMPDIR");
        // mkdtemp replaces the six X's in place, so the template has to be a writable string. An
        // unset or empty TMPDIR falls back to /tmp, and path_ stays empty when the folder can't be
        // made.
        std::string tmpl = (fs::path(tmp && *tmp ? tmp : "/tmp") / "bt-store-bench-XXXXXX").string();
        if (mkdtemp(tmpl.data())) path_ = tmpl;
    }
    ~BenchFolder() {
        // The error_code overload reports a failed removal here instead of throwing out of a
        // destructor.
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Null means the state is already marked as skipped, so the caller must return without timing.
// Callers declare the folder before the store, so the store is destroyed before its folder is
// removed.
std::unique_ptr<bt::SettingsStore> open_filled(benchmark::State& state, const BenchFolder& folder) {
    std::string error;
    auto store = bt::SettingsStore::open(folder.path() / "settings.db", error);
    if (!store) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    // Both kinds of key are written for each benchmark, so reads and writes alike run against
    // 2,000 entries.
    for (int i = 0; i < kKeys; ++i) {
        store->set_int("int." + std::to_string(i), i);
        store->set_string("text." + std::to_string(i), "value " + std::to_string(i));
    }
    return store;
}

std::vector<std::string> keys(const char* prefix) {
    std::vector<std::string> out;
    for (int i = 0; i < kKeys; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}

void report(benchmark::State& state, std::vector<double>& us) {
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    // Sorted in place above, so 1,000 samples give index 500 for the median and index 990 for the
    // p99.
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    state.counters["max_us"] = us.back();
}

// Times `op(i)` once per iteration and reports the distribution.
template <typename Op>
void timed(benchmark::State& state, Op op) {
    std::vector<double> us;
    // The end time is read before push_back runs, so a reallocation stays out of the samples,
    // though it would still count in the library's own loop time.
    us.reserve(100000);
    size_t i = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        op(i++ % kKeys);
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    report(state, us);
}

void BM_WriteInt(benchmark::State& state) {
    bt::Log::set_echo(false);
    BenchFolder folder;
    auto store = open_filled(state, folder);
    if (!store) return;
    const auto names = keys("int.");
    int32_t v = 0;
    // Key k starts at k and first receives k + 1, then k + 1001 on the next pass, so each write
    // stores a changed value.
    timed(state, [&](size_t k) { store->set_int(names[k], ++v); });
}

void BM_WriteString(benchmark::State& state) {
    bt::Log::set_echo(false);
    BenchFolder folder;
    auto store = open_filled(state, folder);
    if (!store) return;
    const auto names = keys("text.");
    // Each write changes the value: SQLite skips rewriting a row whose bytes did not change.
    std::string value = "Biscuit the spotted terrier #";
    const size_t base = value.size();
    int32_t n = 0;
    timed(state, [&](size_t k) {
        // Cuts the last number off so the text doesn't grow: write 12 ends in "#12", not "#1112".
        value.resize(base);
        value += std::to_string(++n);
        store->set_string(names[k], value);
    });
}

void BM_ReadInt(benchmark::State& state) {
    bt::Log::set_echo(false);
    BenchFolder folder;
    auto store = open_filled(state, folder);
    if (!store) return;
    const auto names = keys("int.");
    // DoNotOptimize keeps the compiler from dropping a read whose result is unused.
    timed(state, [&](size_t k) { benchmark::DoNotOptimize(store->get_int(names[k], -1)); });
}

void BM_ReadString(benchmark::State& state) {
    bt::Log::set_echo(false);
    BenchFolder folder;
    auto store = open_filled(state, folder);
    if (!store) return;
    const auto names = keys("text.");
    timed(state, [&](size_t k) { benchmark::DoNotOptimize(store->get_string(names[k])); });
}

BENCHMARK(BM_WriteInt)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_WriteString)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_ReadInt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadString)->Unit(benchmark::kMicrosecond);

}  // namespace
