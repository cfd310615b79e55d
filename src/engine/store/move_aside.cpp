#include "engine/store/move_aside.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/store/data_dir_lock.h"
#include "engine/store/store_files.h"

namespace bt {
namespace fs = std::filesystem;

namespace {

constexpr int kMaxCandidates = 10000;
constexpr const char* kRecordSuffix = ".moving-aside";
constexpr const char* kRecordDraftSuffix = ".moving-aside.new";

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

std::string errno_text() { return std::strerror(errno); }

// rename() that fails with EEXIST instead of replacing the target. Falls back to link+unlink on
// file systems without RENAME_NOREPLACE, and to a look before the rename where there are no hard
// links either (a browser's file system, which only this process uses).
int rename_no_replace(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return -1;
#endif
    if (link(from.c_str(), to.c_str()) == 0) return unlink(from.c_str());
    if (errno != EPERM && errno != ENOSYS && errno != ENOTSUP && errno != EOPNOTSUPP) return -1;
    if (taken(to)) {
        errno = EEXIST;
        return -1;
    }
    return std::rename(from.c_str(), to.c_str());
}

// Makes the renames and removals in `dir` durable before the next step relies on them.
bool sync_folder(const fs::path& dir, std::string& error) {
    const fs::path folder = dir.empty() ? fs::path(".") : dir;
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || fsync(fd) != 0) {
        error = "cannot sync the folder " + folder.string() + ": " + errno_text();
        if (fd >= 0) close(fd);
        return false;
    }
    close(fd);
    return true;
}

fs::path with_suffix(const fs::path& p, const char* suffix) {
    fs::path out = p;
    out += suffix;
    return out;
}

// The record holds the target's file name; it is written under a draft name, synced and then
// renamed into place, so a record that exists is always whole.
bool write_record(const fs::path& file, const fs::path& target, std::string& error) {
    const fs::path draft = with_suffix(file, kRecordDraftSuffix);
    const fs::path record = with_suffix(file, kRecordSuffix);
    int fd = open(draft.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + draft.string() + ": " + errno_text();
        return false;
    }
    const std::string text = target.filename().string() + "\n";
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && fsync(fd) == 0;
    const std::string why = errno_text();
    close(fd);
    if (!written) {
        error = "cannot write " + draft.string() + ": " + why;
        unlink(draft.c_str());
        return false;
    }
    if (rename_no_replace(draft, record) != 0) {
        error = "cannot put " + draft.string() + " in place as " + record.string() + ": " + errno_text();
        unlink(draft.c_str());
        return false;
    }
    return sync_folder(file.parent_path(), error);
}

// Renames the companions, then the main file, to the target's names. A file already at its
// target (the move got that far) is skipped; a link left by the fallback rename is undone.
bool carry_out(const fs::path& file, const fs::path& target, std::string& error) {
    std::vector<std::pair<fs::path, fs::path>> moves;
    for (const char* c : kStoreCompanions) moves.emplace_back(with_suffix(file, c), with_suffix(target, c));
    moves.emplace_back(file, target);
    for (const auto& [from, to] : moves) {
        if (!taken(from)) continue;
        if (rename_no_replace(from, to) == 0) continue;
        const int failure = errno;
        std::error_code ec;
        if (failure == EEXIST && fs::equivalent(from, to, ec) && unlink(from.c_str()) == 0) continue;
        error = "cannot move " + from.string() + " to " + to.string() + ": " + std::strerror(failure);
        return false;
    }
    return sync_folder(file.parent_path(), error);
}

bool remove_record(const fs::path& file, std::string& error) {
    const fs::path record = with_suffix(file, kRecordSuffix);
    if (unlink(record.c_str()) != 0 && errno != ENOENT) {
        error = "cannot remove " + record.string() + ": " + errno_text();
        return false;
    }
    return sync_folder(file.parent_path(), error);
}

// Another game on the same folder may be using the very files that look damaged from here.
bool folder_locked(const fs::path& file, std::string& error) {
    if (DataDirLock::held(file.parent_path())) return true;
    error = "the data folder " + file.parent_path().string() + " is not locked by this game, so nothing was moved aside";
    return false;
}

// The first "<file>.corrupt-<time>[-N]" taken by neither a file nor one of its companions.
std::optional<fs::path> free_aside_name(const fs::path& file, std::string& error) {
    const std::string base = file.string() + ".corrupt-" + utc_stamp();
    for (int n = 0; n < kMaxCandidates; ++n) {
        fs::path target = n == 0 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        bool free = !taken(target);
        for (const char* c : kStoreCompanions) free = free && !taken(with_suffix(target, c));
        if (free) return target;
    }
    error = "cannot set " + file.string() + " aside: every name " + base + "[-N] is taken";
    return std::nullopt;
}

}  // namespace

bool move_aside(const fs::path& file, fs::path& moved_to, std::string& error) {
    if (!folder_locked(file, error)) return false;
    const std::optional<fs::path> target = free_aside_name(file, error);
    if (!target || !write_record(file, *target, error) || !carry_out(file, *target, error) ||
        !remove_record(file, error))
        return false;
    moved_to = *target;
    return true;
}

bool copy_aside(const fs::path& file, fs::path& copied_to, std::string& error) {
    if (!folder_locked(file, error)) return false;
    const std::optional<fs::path> target = free_aside_name(file, error);
    if (!target) return false;
    for (const char* suffix : {"", "-wal"}) {
        const fs::path from = with_suffix(file, suffix), to = with_suffix(*target, suffix);
        std::error_code ec;
        if (!taken(from)) continue;
        fs::copy_file(from, to, fs::copy_options::none, ec);
        if (ec) {
            error = "cannot copy " + from.string() + " to " + to.string() + ": " + ec.message();
            return false;
        }
    }
    copied_to = *target;
    return sync_folder(file.parent_path(), error);
}

bool finish_move_aside(const fs::path& file, std::optional<fs::path>& finished, std::string& error) {
    finished.reset();
    const fs::path draft = with_suffix(file, kRecordDraftSuffix);
    const fs::path record = with_suffix(file, kRecordSuffix);
    if (!taken(draft) && !taken(record)) return true;
    if (!folder_locked(file, error)) return false;
    // A draft is only ever a copy of a record that never took effect.
    unlink(draft.c_str());
    if (!taken(record)) return true;

    std::ifstream in(record);
    std::string name;
    std::getline(in, name);
    const std::string prefix = file.filename().string() + ".corrupt-";
    if (!in || name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.find('/') != std::string::npos) {
        error = record.string() + " does not name a moved-aside settings file; remove it to start";
        return false;
    }
    const fs::path target = file.parent_path() / name;
    if (!carry_out(file, target, error) || !remove_record(file, error)) return false;
    finished = target;
    return true;
}

}  // namespace bt
