// A private copy of a store's files (the main file and its "-wal" and "-journal") in a folder of
// its own under the system's temporary folder, removed with the copy. It lets SQLite recover a
// copy first, so the store's own files are changed only once it is known what they hold.
#pragma once

#include <filesystem>
#include <string>

namespace bt {

class ScratchCopy {
public:
    ScratchCopy() = default;
    ~ScratchCopy();
    ScratchCopy(const ScratchCopy&) = delete;
    ScratchCopy& operator=(const ScratchCopy&) = delete;

    // Copies `file` and its companions. False with `error` set when that fails.
    bool make(const std::filesystem::path& file, std::string& error);
    // The copy of the main file; its companions lie beside it under their usual names.
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path folder_;
    std::filesystem::path file_;
};

}  // namespace bt
