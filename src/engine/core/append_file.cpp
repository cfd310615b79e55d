/*
 * Appends bytes to a file through a POSIX descriptor opened with O_APPEND, so each write lands at
 * the file's current end and nothing is buffered in the object. fd_ is -1 while closed; a move
 * hands the descriptor over and leaves -1 behind, so only one object closes it.
 */
#include "engine/core/append_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace bt {

AppendFile::~AppendFile() { close(); }

AppendFile::AppendFile(AppendFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

AppendFile& AppendFile::operator=(AppendFile&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

bool AppendFile::open(const std::filesystem::path& path, Start start, std::string& error) {
    close();
    int flags = O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC;
    if (start == Start::empty) flags |= O_TRUNC;
    int fd;
    // A signal can interrupt the call; that is a reason to retry, not a failure.
    do {
        fd = ::open(path.c_str(), flags, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error = "cannot open " + path.string() + " for appending: " + std::strerror(errno);
        return false;
    }
    fd_ = fd;
    // Kept after close, so a later write can still name the file in its error.
    path_ = path;
    return true;
}

void AppendFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool AppendFile::write(std::string_view bytes, std::string& error) {
    if (fd_ < 0) {
        error = "cannot write to " + path_.string() + ": the file is not open";
        return false;
    }
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = "cannot write to " + path_.string() + ": " + (n < 0 ? std::strerror(errno) : "nothing written");
            return false;
        }
        // The kernel may take fewer bytes than asked: if 4 of 10 go, the loop tries the last 6.
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace bt
