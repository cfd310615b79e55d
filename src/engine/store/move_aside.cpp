#include "engine/store/move_aside.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace bt {
namespace fs = std::filesystem;

namespace {

constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};
constexpr int kMaxCandidates = 10000;

fs::path with_suffix(const fs::path& p, const char* suffix) {
    fs::path out = p;
    out += suffix;
    return out;
}

std::string utc_stamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
    return text;
}

bool taken(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

// rename() that fails with EEXIST instead of replacing the target. Falls back to link+unlink on
// file systems without RENAME_NOREPLACE.
int rename_no_replace(const fs::path& from, const fs::path& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return -1;
    if (link(from.c_str(), to.c_str()) != 0) return -1;
    return unlink(from.c_str());
}

}  // namespace

bool move_aside(const fs::path& file, fs::path& moved_to, std::string& error) {
    const std::string base = file.string() + ".corrupt-" + utc_stamp();
    for (int n = 0; n < kMaxCandidates; ++n) {
        fs::path target = n == 0 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        bool free = !taken(target);
        for (const char* c : kCompanions) free = free && !taken(with_suffix(target, c));
        if (!free) continue;
        if (rename_no_replace(file, target) != 0) {
            if (errno == EEXIST) continue;  // someone took the name just now
            error = "cannot move " + file.string() + " to " + target.string() + ": " +
                    std::strerror(errno);
            return false;
        }
        // A companion left behind would be replayed into the fresh store, so each must follow.
        for (const char* c : kCompanions) {
            fs::path from = with_suffix(file, c);
            if (!taken(from)) continue;
            fs::path to = with_suffix(target, c);
            if (rename_no_replace(from, to) != 0) {
                error = "moved " + file.string() + " to " + target.string() + " but cannot move " +
                        from.string() + " to " + to.string() + ": " + std::strerror(errno);
                return false;
            }
        }
        moved_to = target;
        return true;
    }
    error = "cannot move " + file.string() + " aside: every name " + base + "[-N] is taken";
    return false;
}

}  // namespace bt
