// One game per data folder: an advisory lock on "barktown.lock" in the folder, held for as long
// as the lock object lives (the game keeps it for the whole run). The descriptor is
// close-on-exec, so a program the game starts (a browser for a link) never inherits it and never
// keeps the folder locked after the game ends. Files of the store are only ever moved aside
// under this lock (see held()).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>

namespace bt {

constexpr const char* kLockFileName = "barktown.lock";

class DataDirLock {
public:
    enum class Refusal { none, held_elsewhere, failed };

    // Creates `dir` when missing and locks it. nullptr with `error` set when it cannot; `refusal`
    // says whether another process holds the folder (nothing in it was touched then) or the lock
    // could not be taken at all.
    static std::unique_ptr<DataDirLock> take(const std::filesystem::path& dir, std::string& error,
                                             Refusal& refusal);

    // Whether this process holds the lock on the folder `dir` names (compared as the same folder
    // on disk, whatever path spells it).
    static bool held(const std::filesystem::path& dir);

    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    const std::filesystem::path& folder() const { return folder_; }

private:
    DataDirLock(std::filesystem::path folder, int fd, dev_t dev, ino_t ino);

    std::filesystem::path folder_;
    int fd_;
    dev_t dev_;
    ino_t ino_;
};

}  // namespace bt
