/*
 * Creates a uniquely named folder with mkdtemp and deletes it with its contents on destruction.
 */
#include "app/temporary_data_dir.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

namespace bt {

TemporaryDataDir::TemporaryDataDir(std::string& error) {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) {
        error = "no temporary folder for the demo's data: " + ec.message();
        return;
    }
    std::string pattern = (base / "barktown-demo-XXXXXX").string();
    // mkdtemp rewrites the X's in place, so it needs a writable, null-terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) {
        error = "cannot make a data folder for the demo under " + base.string() + ": " + std::strerror(errno);
        return;
    }
    path_ = name.data();
}

TemporaryDataDir::~TemporaryDataDir() {
    // An empty path means the constructor failed, so there is nothing to delete.
    if (path_.empty()) return;
    std::error_code ec;  // a folder that cannot go is left behind, never a reason to fail
    std::filesystem::remove_all(path_, ec);
}

}  // namespace bt
