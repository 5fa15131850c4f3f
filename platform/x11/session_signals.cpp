// SPDX-License-Identifier: MIT
#include "session_signals.h"

#include <FL/Fl.H>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

// The handler only writes to a pipe, the one thing it may safely do; the
// event loop reads the other end.
int g_pipe[2] = { -1, -1 };
std::function<void()> g_ended;

extern "C" void on_signal(int)
{
    int saved = errno;
    const char byte = 1;
    [[maybe_unused]] ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

void on_readable(int fd, void*)
{
    char bytes[64];
    while (::read(fd, bytes, sizeof bytes) > 0) {
    }
    if (g_ended)
        g_ended();
}

}

void watch_session_signals(std::function<void()> ended)
{
    g_ended = std::move(ended);
    if (g_pipe[0] < 0) {
        if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        Fl::add_fd(g_pipe[0], FL_READ, on_readable);
    }
    struct sigaction action {};
    action.sa_handler = on_signal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int number : { SIGTERM, SIGHUP, SIGINT })
        ::sigaction(number, &action, nullptr);
}

}
