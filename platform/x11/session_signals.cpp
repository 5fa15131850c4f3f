// SPDX-License-Identifier: MIT
#include "session_signals.h"
#include "../system_entry.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

namespace platform {

namespace {

// The handler writes to a pipe, which the event loop reads, and sets a
// deadline: where the loop cannot run the normal shutdown in time (it is
// blocked on a frozen X server, a server that never finishes the
// connection's set-up, or a file read that never returns), the deadline
// ends the process at once, as a normal end would, with exit code 0. A
// signal handler can reach nothing but these.
int g_pipe[2] = { -1, -1 };
// Well inside the half second the user is promised: the timer, the exit and
// a busy machine all take their share of it.
constexpr suseconds_t DEADLINE_US = 350'000;
volatile std::sig_atomic_t g_deadline_set = 0;

extern "C" void on_signal(int)
{
    int saved = errno;
    const char byte = 1;
    [[maybe_unused]] ssize_t written = ::write(g_pipe[1], &byte, 1);
    // A later signal does not put the deadline off.
    if (!g_deadline_set) {
        g_deadline_set = 1;
        itimerval deadline {};
        deadline.it_value.tv_usec = DEADLINE_US;
        ::setitimer(ITIMER_REAL, &deadline, nullptr);
    }
    errno = saved;
}

extern "C" void on_deadline(int) { ::_exit(0); }

void handle(int number, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    ::sigaction(number, &action, nullptr);
}

}

bool take_session_signals()
{
    if (g_pipe[0] >= 0)
        return true;
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    handle(SIGALRM, on_deadline);
    for (int number : { SIGTERM, SIGHUP, SIGINT })
        handle(number, on_signal);
    return true;
}

void watch_session_signals(EventLoop& loop, std::function<void()> ended)
{
    if (g_pipe[0] < 0)
        return;
    loop.watch_readable(g_pipe[0], [ended = std::move(ended)] {
        char bytes[64];
        while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {
        }
        ended();
    });
}

}
