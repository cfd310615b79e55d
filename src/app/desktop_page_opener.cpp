/*
 * Opens addresses by starting a separate program and keeps its process id until the ended child
 * has been collected.
 */
#include "app/desktop_page_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace bt {

// Does not block: an opener still running is left to run.
DesktopPageOpener::~DesktopPageOpener() { reap(false); }

bool DesktopPageOpener::open(const std::string& address, std::string& why) {
    reap(false);
    // Local copies, because argv takes pointers to writable characters.
    std::string program = program_;
    std::string argument = address;
    std::array<char*, 3> argv = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // Searches PATH, and returns the error number itself instead of setting errno.
    const int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (err != 0) {
        why = "could not start " + program + ": " + std::strerror(err);
        return false;
    }
    started_.push_back(pid);
    return true;
}

void DesktopPageOpener::wait() { reap(true); }

void DesktopPageOpener::reap(bool wait) {
    std::erase_if(started_, [wait](pid_t pid) {
        int status = 0;
        pid_t r;
        do {
            // With WNOHANG a child still running gives 0 and stays in the list.
            r = waitpid(pid, &status, wait ? 0 : WNOHANG);
        } while (r < 0 && errno == EINTR);
        return r != 0;  // done, or no longer our child
    });
}

// The returned function shares ownership, keeping the opener alive.
Device::PageOpener DesktopPageOpener::for_device(std::shared_ptr<DesktopPageOpener> opener) {
    return [opener = std::move(opener)](const std::string& address, std::string& why) {
        return opener->open(address, why);
    };
}

}  // namespace bt
