/*
 * Copies a store into a new folder from mkdtemp, which the object owns until its destructor
 * deletes it, even when the copying failed halfway.
 */
#include "engine/store/scratch_copy.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>

#include "engine/store/store_files.h"

namespace bt {
namespace fs = std::filesystem;

ScratchCopy::~ScratchCopy() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    if (!folder_.empty()) fs::remove_all(folder_, ec);
}

bool ScratchCopy::make(const fs::path& file, std::string& error) {
    std::error_code ec;
    const fs::path temp = fs::temp_directory_path(ec);
    if (ec) {
        error = "no temporary folder for a scratch copy: " + ec.message();
        return false;
    }
    std::string name = (temp / "barktown-store-XXXXXX").string();
    if (mkdtemp(name.data()) == nullptr) {
        error = "cannot make a scratch folder " + name + ": " + std::strerror(errno);
        return false;
    }
    // Set only once the folder exists and before any copying, so a partial copy is removed too.
    folder_ = name;
    // The file name is kept because SQLite finds a log by it: "settings.db" goes with
    // "settings.db-wal".
    file_ = folder_ / file.filename();
    // The shared-memory index is left out: SQLite rebuilds it from the log.
    for (const char* suffix : {"", "-wal", "-journal"}) {
        const fs::path from = companion_of(file, suffix);
        if (!fs::exists(from, ec)) continue;
        fs::copy_file(from, companion_of(file_, suffix), ec);
        if (ec) {
            error = "cannot copy " + from.string() + " to " + folder_.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

}  // namespace bt
