/*
 * Spawns one child process per address, keeps its pid in started_ and collects it later. open()
 * first sweeps up the children that have ended, then redirects the new child's standard streams
 * and starts it. wait() is the same sweep made blocking.
 */
#include "app/desktop_page_opener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace bt {

DesktopPageOpener::~DesktopPageOpener() { reap(false); }

bool DesktopPageOpener::open(const std::string& address, std::string& why) {
    reap(false);
    std::string program = program_;
    std::string argument = address;
    std::array<char*, 3> argv = {program.data(), argument.data(), nullptr};
    const std::string output = output_.empty() ? std::string("/dev/null") : output_.string();
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, output.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0644);
    // File actions run in the order added, so this must follow the opening of descriptor 1 for
    // stderr to share it.
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = 0;
    const int err = posix_spawnp(&pid, program.c_str(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    // posix_spawnp returns the error number itself, so errno is not read here.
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
            // Under WNOHANG a 0 means the child still runs, so its pid stays for a later sweep.
            r = waitpid(pid, &status, wait ? 0 : WNOHANG);
        } while (r < 0 && errno == EINTR);
        return r != 0;  // done, or no longer our child
    });
}

Device::PageOpener DesktopPageOpener::for_device(std::shared_ptr<DesktopPageOpener> opener) {
    return [opener = std::move(opener)](const std::string& address, std::string& why) {
        return opener->open(address, why);
    };
}

}  // namespace bt
