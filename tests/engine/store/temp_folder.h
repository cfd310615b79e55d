// A private folder under the test temp directory, removed with everything in it afterwards. It
// holds the data folder lock, as the game does, unless made `unlocked`.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/store/data_dir_lock.h"

namespace bt::test {

class TempFolder {
public:
    enum Locking { locked, unlocked };
    explicit TempFolder(Locking locking = locked) {
        std::string tmpl = (std::filesystem::path(::testing::TempDir()) / "bt-store-XXXXXX").string();
        // ASSERT macros return from the function and cannot be used in a constructor, so failures
        // are recorded with ADD_FAILURE and the constructor runs on.
        if (mkdtemp(tmpl.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed for " << tmpl;
        // mkdtemp writes the chosen name over the Xs in place, so the path is taken only
        // afterwards.
        path_ = tmpl;
        if (locking == locked) {
            std::string error;
            DataDirLock::Refusal refusal{};
            lock_ = DataDirLock::take(path_, error, refusal);
            if (!lock_) ADD_FAILURE() << error;
        }
    }
    ~TempFolder() {
        // The lock goes first, since its file lies inside the folder about to be deleted.
        lock_.reset();
        std::error_code ec;
        // The error_code overload reports file system errors through ec instead of throwing out of
        // a destructor.
        std::filesystem::remove_all(path_, ec);
    }
    // A second owner would delete the folder while the first still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
    std::unique_ptr<DataDirLock> lock_;
};

inline void write_file(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Returns the bytes untranslated; a file that cannot be opened gives an empty string.
inline std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace bt::test
