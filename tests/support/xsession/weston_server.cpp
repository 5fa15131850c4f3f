// SPDX-License-Identifier: MIT
#include "weston_server.h"

#include "../file_bytes.h"

#include <chrono>
#include <filesystem>
#include <poll.h>
#include <stdexcept>
#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace e2e {

namespace {

// Runs a headless weston with an X server for as long as the object lives, and finds out which X
// display it was given. The constructor makes a private runtime folder, watches it for changes,
// starts weston with its log inside, and rereads the log until a display is announced, weston ends
// or 20 seconds pass. A log that does not exist yet reads as empty text, which counts as not
// announced.
std::string file_text(const std::string& path)
{
    std::vector<std::uint8_t> bytes = testing_support::read_file_bytes(path);
    return { bytes.begin(), bytes.end() };
}

// The X display weston's log announces ("xserver listening on display
// :N"), or -1 while it has not.
int announced_display(const std::string& log)
{
    const std::string line = file_text(log);
    const std::string sign = "listening on display :";
    std::size_t at = line.find(sign);
    if (at == std::string::npos)
        return -1;
    std::size_t digits = at + sign.size();
    std::size_t end = line.find_first_not_of("0123456789", digits);
    // Digits at the very end of the text are not trusted yet, as weston may still be writing: ":1"
    // could become ":12". Some character must follow them.
    if (end == std::string::npos || end == digits)
        return -1;
    return std::stoi(line.substr(digits, end - digits));
}

}

WestonServer::WestonServer(int width, int height)
{
    // Where weston makes its X display's socket; X servers and a booted
    // system make it, weston does not.
    if (::mkdir("/tmp/.X11-unix", 01777) == 0)
        ::chmod("/tmp/.X11-unix", 01777);
    // A writable array, because mkdtemp replaces the X's in place with the name it made.
    char folder[] = "/tmp/mapview-weston.XXXXXX";
    if (!::mkdtemp(folder))
        throw std::runtime_error("cannot make weston's runtime folder");
    m_runtime_folder = folder;
    const std::string log = m_runtime_folder + "/weston.log";
    // The folder's changes wake the wait for the announcement.
    int changes = ::inotify_init1(IN_CLOEXEC);
    ::inotify_add_watch(changes, folder, IN_MODIFY | IN_CREATE);
    // The empty WAYLAND_DISPLAY and DISPLAY displace the caller's values, which ChildProcess would
    // otherwise pass on.
    m_process = std::make_unique<ChildProcess>("/usr/bin/weston",
        std::vector<std::string> { "--backend=headless-backend.so", "--xwayland", "--no-config", "--idle-time=0",
            "--socket=mapview-test", "--width=" + std::to_string(width), "--height=" + std::to_string(height),
            "--log=" + log },
        std::vector<std::string> { "XDG_RUNTIME_DIR=" + m_runtime_folder, "WAYLAND_DISPLAY=", "DISPLAY=" });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The watch was set before weston started, so a write that falls between reading the log and
    // polling is still queued and wakes the poll at once. The 100 ms limit lets the loop notice
    // weston's end or the deadline when the folder stays unchanged.
    while ((m_display_number = announced_display(log)) < 0 && m_process->running()
        && std::chrono::steady_clock::now() < deadline) {
        pollfd wake { changes, POLLIN, 0 };
        if (::poll(&wake, 1, 100) > 0) {
            // The queued events are drained, or the next poll would return at once and the loop
            // would spin.
            char events[4096];
            [[maybe_unused]] ssize_t read = ::read(changes, events, sizeof events);
        }
    }
    ::close(changes);
    if (m_display_number < 0)
        throw std::runtime_error("weston made no X display:\n" + file_text(log));
}

WestonServer::~WestonServer()
{
    // Weston is ended first, so that it is not still writing into the folder while that is
    // removed.
    m_process.reset();
    std::error_code ignored;
    std::filesystem::remove_all(m_runtime_folder, ignored);
}

}
