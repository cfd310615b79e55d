// DesktopPageOpener: outside pages on the desktop. Each accepted address goes as the one
// argument of the opener program (xdg-open), started directly without a shell; it inherits none
// of the game's files (they are all opened close-on-exec). What it prints (a browser's
// complaints) is appended to `output`, the game's log, never to the player's terminal, and it
// reads nothing from the terminal. Started openers are reaped at the next opening and when the
// opener goes, so none lingers as a zombie.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/device/device.h"

namespace bt {

class DesktopPageOpener {
public:
    // Without an output file the program's output is dropped.
    explicit DesktopPageOpener(std::string program = "xdg-open", std::filesystem::path output = {})
        : program_(std::move(program)), output_(std::move(output)) {}
    ~DesktopPageOpener();
    DesktopPageOpener(const DesktopPageOpener&) = delete;
    DesktopPageOpener& operator=(const DesktopPageOpener&) = delete;

    // Starts the program for `address`; false with `why` when it could not be started.
    bool open(const std::string& address, std::string& why);
    void wait();  // until every started opener has ended

    // For Device::set_page_opener; the device then shares the opener.
    static Device::PageOpener for_device(std::shared_ptr<DesktopPageOpener> opener);

private:
    void reap(bool wait);

    std::string program_;
    std::filesystem::path output_;
    std::vector<pid_t> started_;
};

}  // namespace bt
