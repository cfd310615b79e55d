// The settings store under kill -9, for scripts/soak: a writer that reports each write once
// it has returned, and a checker that reopens the store after the kill.
//
//   store_burst write DIR FROM     writes round i = FROM, FROM+1, ... until killed; round i sets
//                                  "burst.<i>" (a new key), "last" (one key written over and
//                                  over) and "note.<i mod 64>" (a string written over), then
//                                  prints "i" on a line of its own
//   store_burst check DIR FROM NEXT [full]
//                                  NEXT rounds were reported in all; checks the rounds from
//                                  FROM on (every round with "full", else 256 earlier ones
//                                  chosen at random too), that round NEXT landed whole or not
//                                  at all, in order, and nothing after it, that the store opened without
//                                  a word and that nothing was moved aside; prints one line
//                                  with the figures, exits 1 on any loss
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/store/data_dir_lock.h"
#include "engine/store/settings_store.h"

namespace {

namespace fs = std::filesystem;
using bt::StoredValue;

constexpr int64_t kNotes = 64;
constexpr int kSampled = 256;

std::string burst_key(int64_t i) { return "burst." + std::to_string(i); }
int32_t burst_value(int64_t i) { return static_cast<int32_t>((i * 7919 + 13) % 2000000011); }
std::string note_key(int64_t i) { return "note." + std::to_string(i % kNotes); }
std::string note_value(int64_t i) { return "round " + std::to_string(i); }

bool parse(const char* text, int64_t& out) {
    char* end = nullptr;
    out = std::strtoll(text, &end, 10);
    return end && *end == '\0' && end != text && out >= 0;
}

int write_rounds(const fs::path& dir, int64_t from) {
    bt::Log::set_echo(false);
    std::string why;
    bt::DataDirLock::Refusal refusal{};
    const auto lock = bt::DataDirLock::take(dir, why, refusal);  // as the game opens its store
    auto store = lock ? bt::SettingsStore::open(dir / "settings.db", why) : nullptr;
    if (!store) {
        std::cerr << "store_burst: cannot open the store: " << why << "\n";
        return 2;
    }
    for (int64_t i = from;; ++i) {
        store->set_int(burst_key(i), burst_value(i));
        store->set_int("last", static_cast<int32_t>(i));
        store->set_string(note_key(i), note_value(i));
        // Straight to the descriptor: a line that is there was written after the round returned.
        std::string line = std::to_string(i) + "\n";
        if (::write(1, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 3;
    }
}

int check(const fs::path& dir, int64_t from, int64_t next, bool full) {
    bt::Log::set_echo(false);
    bt::Log::clear_capture();
    std::string why;
    bt::DataDirLock::Refusal refusal{};
    const auto lock = bt::DataDirLock::take(dir, why, refusal);
    auto store = lock ? bt::SettingsStore::open(dir / "settings.db", why) : nullptr;
    int faults = 0;
    auto fault = [&](const std::string& what) {
        if (++faults <= 10) std::cout << "LOST: " << what << "\n";
    };
    if (!store) {
        std::cout << "LOST: the store does not open: " << why << "\n";
        return 1;
    }
    for (const std::string& line : bt::Log::captured()) fault("the store said \"" + line + "\" on opening");
    const std::set<std::string> ours{"settings.db", "settings.db-wal", "settings.db-shm", bt::kLockFileName};
    for (const auto& entry : fs::directory_iterator(dir))
        if (!ours.count(entry.path().filename().string())) fault("a file beside the store: " + entry.path().filename().string());

    auto expect_round = [&](int64_t i) {
        if (store->lookup(burst_key(i)) != StoredValue(burst_value(i))) fault(burst_key(i) + " is missing or wrong");
    };
    std::set<int64_t> rounds;
    for (int64_t i = full ? 0 : from; i < next; ++i) rounds.insert(i);
    if (!full && from > 0) {
        std::mt19937_64 pick(static_cast<uint64_t>(next));
        for (int k = 0; k < kSampled; ++k) rounds.insert(std::uniform_int_distribution<int64_t>(0, from - 1)(pick));
    }
    for (int64_t i : rounds) expect_round(i);

    // The round in flight at the kill: each of its writes is there whole or not at all, and
    // in the order they were made.
    const bool in_flight = store->lookup(burst_key(next)).has_value();
    if (in_flight) expect_round(next);
    const bool last_landed = store->lookup("last") == StoredValue(static_cast<int32_t>(next));
    const bool note_landed = store->lookup(note_key(next)) == StoredValue(note_value(next));
    if ((last_landed && !in_flight) || (note_landed && !last_landed))
        fault("round " + std::to_string(next) + "'s writes landed out of order");
    const int landed = in_flight + last_landed + note_landed;
    for (int64_t i = next + 1; i < next + 8; ++i)
        if (store->lookup(burst_key(i))) fault(burst_key(i) + " is there, yet round " + std::to_string(i) + " was never begun");
    if (next > 0) {
        auto last = store->lookup("last");
        const auto* n = last ? std::get_if<int32_t>(&*last) : nullptr;
        if (!n || *n < next - 1 || *n > next) fault("\"last\" should be " + std::to_string(next - 1) + " or " + std::to_string(next));
        for (int64_t slot = 0; slot < kNotes && slot < next + 1; ++slot) {
            // The latest reported round that wrote this note, or the one in flight.
            int64_t latest = next - 1 - ((next - 1 - slot) % kNotes + kNotes) % kNotes;
            auto note = store->lookup(note_key(slot));
            const bool reported_ok = latest >= 0 && note == StoredValue(note_value(latest));
            const bool in_flight_ok = next % kNotes == slot && note == StoredValue(note_value(next));
            const bool never_ok = latest < 0 && !note;
            if (!reported_ok && !in_flight_ok && !never_ok) fault(note_key(slot) + " lost its last reported value");
        }
    }
    std::cout << (faults ? "FAULTY" : "ok") << " rounds " << next << " checked " << rounds.size()
              << " in-flight " << landed << "/3 faults " << faults << "\n";
    return faults ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    int64_t from = 0, next = 0;
    if (mode == "write" && argc == 4 && parse(argv[3], from)) return write_rounds(argv[2], from);
    if (mode == "check" && (argc == 5 || (argc == 6 && std::string(argv[5]) == "full")) && parse(argv[3], from) &&
        parse(argv[4], next) && from <= next)
        return check(argv[2], from, next, argc == 6);
    std::cerr << "usage: store_burst write DIR FROM | store_burst check DIR FROM NEXT [full]\n";
    return 2;
}
