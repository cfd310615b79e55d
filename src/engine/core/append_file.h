// A file the game appends lines to (its log, the analytics events): every write goes straight
// to the file, and the descriptor is close-on-exec, so a program the game starts (the page
// opener) never inherits it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace bt {

class AppendFile {
public:
    enum class Start { keep, empty };

    AppendFile() = default;
    ~AppendFile();
    AppendFile(AppendFile&& other) noexcept;
    AppendFile& operator=(AppendFile&& other) noexcept;
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    // Opens (creating it when absent) `path` for appending; Start::empty cuts it to nothing
    // first. On failure returns false with `error` naming the file and the reason; the file
    // that was open before is closed either way.
    bool open(const std::filesystem::path& path, Start start, std::string& error);
    void close();
    bool is_open() const { return fd_ >= 0; }

    // Writes all of `bytes`. False with `error` set when the write failed.
    bool write(std::string_view bytes, std::string& error);

private:
    int fd_ = -1;
    std::filesystem::path path_;
};

}  // namespace bt
