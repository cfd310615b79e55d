/*
 * Picks the per-user folder from the environment, then proves it usable by creating and removing a
 * real file in it. When no home is known, an empty path is handed on. prepare_data_dir turns that
 * into an error, so its caller can pass the result of default_data_dir straight in.
 */
#include "engine/store/data_dir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>
#include <vector>

namespace bt {
namespace fs = std::filesystem;

namespace {

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

std::string home_dir() {
    std::string home = env("HOME");
    if (!home.empty()) return home;
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* found = nullptr;
    // The strings in pw point into buf, so the path must be copied into the returned std::string
    // before buf is destroyed.
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return "";
}

}  // namespace

fs::path default_data_dir() {
    std::string xdg = env("XDG_DATA_HOME");
    if (!xdg.empty()) return fs::path(xdg) / "barktown";
    std::string home = home_dir();
    if (home.empty()) return {};
    return fs::path(home) / ".local" / "share" / "barktown";
}

bool prepare_data_dir(const fs::path& dir, std::string& error) {
    if (dir.empty()) {
        error = "no data folder: neither XDG_DATA_HOME nor HOME is set";
        return false;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    // For a folder that already exists create_directories returns false without an error, so ec is
    // tested and not the result.
    if (ec) {
        error = "cannot create data folder " + dir.string() + ": " + ec.message();
        return false;
    }
    if (!fs::is_directory(dir, ec)) {
        error = "data folder " + dir.string() + " exists but is not a folder";
        return false;
    }
    std::string probe = (dir / ".write-probe-XXXXXX").string();
    // mkostemp overwrites the X's in probe with the name it created, which the unlink below relies
    // on.
    int fd = mkostemp(probe.data(), O_CLOEXEC);
    if (fd < 0) {
        error = "data folder " + dir.string() + " is not writable: " + std::strerror(errno);
        return false;
    }
    close(fd);
    if (unlink(probe.c_str()) != 0) {
        error = "data folder " + dir.string() + ": cannot remove the probe file " + probe + ": " +
                std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace bt
