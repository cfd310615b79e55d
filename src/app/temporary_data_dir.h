// TemporaryDataDir: a data folder of its own for a run that must not touch the player's save
// (the headless demo), made fresh under the system's temporary folder and removed with
// everything in it when it goes.
#pragma once

#include <filesystem>
#include <string>

namespace bt {

class TemporaryDataDir {
public:
    // Makes "barktown-demo-XXXXXX" under the temporary folder; path() is empty when that failed,
    // with the reason in `error`.
    explicit TemporaryDataDir(std::string& error);
    ~TemporaryDataDir();
    TemporaryDataDir(const TemporaryDataDir&) = delete;
    TemporaryDataDir& operator=(const TemporaryDataDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace bt
