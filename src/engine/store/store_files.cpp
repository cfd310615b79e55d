/*
 * Decides, before SQLite touches the disk, whether a store path can be used, and finds journals
 * left beside a missing or empty main file. Companion names come from companion_of, so both checks
 * look at the same paths. Nothing here changes a file: the results are an error text or a list of
 * paths, and acting on them is left to the caller.
 */
#include "engine/store/store_files.h"

#include <sqlite3.h>

#include <cstring>

namespace bt {
namespace fs = std::filesystem;

namespace {

const char* kind_of(fs::file_type type) {
    switch (type) {
        case fs::file_type::fifo: return "a named pipe";
        case fs::file_type::directory: return "a folder";
        case fs::file_type::socket: return "a socket";
        case fs::file_type::block:
        case fs::file_type::character: return "a device";
        default: return "a special file";
    }
}

// A failed status or size query counts as not empty, so a file that cannot be examined is not
// mistaken for a missing one.
bool is_empty_or_missing(const fs::path& file) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (status.type() == fs::file_type::not_found) return true;
    return status.type() == fs::file_type::regular && fs::file_size(file, ec) == 0 && !ec;
}

}  // namespace

// += adds the text without a separator: "save.db" and "-wal" give "save.db-wal", where / would
// name an entry inside a folder.
fs::path companion_of(const fs::path& file, const char* suffix) {
    fs::path out = file;
    out += suffix;
    return out;
}

bool check_store_files(const fs::path& file, std::string& error) {
    std::error_code ec;
    // SQLite works on the absolute name with symbolic links resolved; its longest name is the
    // rollback journal's.
    fs::path full = fs::weakly_canonical(fs::absolute(file, ec), ec);
    if (ec) full = file;
    // With a limit of 512, the 8 characters of "-journal" leave 504 for the main path, so 505 is
    // refused.
    const size_t longest = full.string().size() + std::strlen(kStoreCompanions.back());
    const sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    const size_t limit = vfs ? static_cast<size_t>(vfs->mxPathname) : 512;
    if (longest > limit) {
        error = "the path " + full.string() + " is too long for the settings store (" +
                std::to_string(full.string().size()) + " characters; at most " +
                std::to_string(limit - std::strlen(kStoreCompanions.back())) +
                " fit); choose a data folder with a shorter path";
        return false;
    }
    std::vector<fs::path> files{file};
    for (const char* suffix : kStoreCompanions) files.push_back(companion_of(file, suffix));
    for (const fs::path& f : files) {
        // status follows symbolic links, so a link to a regular file passes.
        const fs::file_type type = fs::status(f, ec).type();
        if (type == fs::file_type::not_found || type == fs::file_type::regular) continue;
        error = f.string() + " is " + kind_of(type) + ", not a settings file; move it away to start";
        return false;
    }
    return true;
}

std::vector<fs::path> orphaned_companions(const fs::path& file) {
    std::vector<fs::path> found;
    if (!is_empty_or_missing(file)) return found;
    std::error_code ec;
    for (const char* suffix : {"-wal", "-journal"}) {
        fs::path c = companion_of(file, suffix);
        // symlink_status looks at the link itself, so a companion that is a dangling link is
        // reported too.
        if (fs::symlink_status(c, ec).type() != fs::file_type::not_found) found.push_back(c);
    }
    return found;
}

}  // namespace bt
