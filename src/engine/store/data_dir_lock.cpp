/*
 * Takes an exclusive flock on a file inside the data folder, then records the folder's device and
 * inode in a process-wide list. held() answers from that list, so it sees only this process's
 * locks and matches a folder however its path is spelled. An entry goes in after the lock is taken
 * and comes out before the descriptor is closed, so a listed folder is still locked.
 */
#include "engine/store/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

namespace bt {
namespace fs = std::filesystem;

namespace {

struct Held {
    dev_t dev;
    ino_t ino;
};

std::mutex& held_mutex() {
    static std::mutex m;
    return m;
}

std::vector<Held>& held_folders() {
    static std::vector<Held> folders;
    return folders;
}

}  // namespace

std::unique_ptr<DataDirLock> DataDirLock::take(const fs::path& dir, std::string& error, Refusal& refusal) {
    // Preset so that the early returns below report a plain failure unless they say otherwise.
    refusal = Refusal::failed;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        error = "cannot create data folder " + dir.string() + ": " + ec.message();
        return nullptr;
    }
    const fs::path file = dir / kLockFileName;
    // With O_NOFOLLOW a symbolic link at the lock's name makes the open fail instead of locking
    // its target.
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        error = "cannot open the lock file " + file.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    int rc;
    do rc = flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // Saved first because close() may overwrite errno.
        const int failure = errno;
        close(fd);
        // A second take() in this process ends here too, since flock treats each open()
        // separately.
        if (failure == EWOULDBLOCK) {
            refusal = Refusal::held_elsewhere;
            error = "Barktown is already running with this data folder (" + dir.string() + ")";
        } else {
            error = "cannot lock " + file.string() + ": " + std::strerror(failure);
        }
        return nullptr;
    }
    struct stat folder_stat {};
    if (stat(dir.c_str(), &folder_stat) != 0) {
        error = "data folder " + dir.string() + ": " + std::strerror(errno);
        close(fd);
        return nullptr;
    }
    refusal = Refusal::none;
    std::lock_guard guard(held_mutex());
    held_folders().push_back({folder_stat.st_dev, folder_stat.st_ino});
    return std::unique_ptr<DataDirLock>(new DataDirLock(dir, fd, folder_stat.st_dev, folder_stat.st_ino));
}

bool DataDirLock::held(const fs::path& dir) {
    struct stat st {};
    // A bare file name has an empty parent path, which stands for the current directory here.
    if (stat(dir.empty() ? "." : dir.c_str(), &st) != 0) return false;
    std::lock_guard guard(held_mutex());
    const auto& folders = held_folders();
    return std::any_of(folders.begin(), folders.end(),
                       [&](const Held& h) { return h.dev == st.st_dev && h.ino == st.st_ino; });
}

DataDirLock::DataDirLock(fs::path folder, int fd, dev_t dev, ino_t ino)
    : folder_(std::move(folder)), fd_(fd), dev_(dev), ino_(ino) {}

DataDirLock::~DataDirLock() {
    {
        std::lock_guard guard(held_mutex());
        auto& folders = held_folders();
        auto it = std::find_if(folders.begin(), folders.end(),
                               [&](const Held& h) { return h.dev == dev_ && h.ino == ino_; });
        if (it != folders.end()) folders.erase(it);
    }
    close(fd_);  // releases the lock
}

}  // namespace bt
