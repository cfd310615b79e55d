// Timing a process's start: from spawning it to the first line it prints that says its first
// frame is up, and the bare GL window that the game's start is measured against; and the
// spawn with a pipe the frame benchmark's child windows report through.
#pragma once

#include <GLES3/gl3.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "frontend/window/game_window.h"

namespace bench {

// The child's side of a start: a bare GL window of `size`, one cleared frame shown, then a
// line on stdout; it waits to be ended.
inline int run_bare_start(glm::ivec2 size) {
    bt::frontend::GameWindow window;
    bt::frontend::WindowOptions o;
    o.size = size;
    o.vsync = false;
    std::string error;
    if (!window.open(o, error)) return 2;
    glClearColor(0.5f, 0.7f, 0.9f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    window.swap();
    glFinish();
    std::printf("first frame shown\n");
    std::fflush(stdout);
    pause();
    return 0;
}

// Spawns `args` with its stdout (and, with `with_stderr`, its stderr) into a pipe: the pipe's
// read end, or -1 when it could not be started.
inline int spawn_piped(const std::vector<std::string>& args, bool with_stderr, pid_t& pid) {
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    if (with_stderr) posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return -1;
    }
    return out[0];
}

// Milliseconds from spawning `args` to the first line of its stdout or stderr holding `marker`;
// the process is then ended. 0 when it failed.
inline double start_to_line(const std::vector<std::string>& args, const std::string& marker) {
    pid_t pid = 0;
    const auto t0 = std::chrono::steady_clock::now();
    const int out = spawn_piped(args, true, pid);
    if (out < 0) return 0.0;
    std::string text;
    double ms = 0.0;
    char buffer[4096];
    for (ssize_t n; (n = read(out, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.find(marker) != std::string::npos) {
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            break;
        }
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(out);
    return ms;
}

}  // namespace bench
