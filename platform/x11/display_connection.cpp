// SPDX-License-Identifier: MIT
#include "display_connection.h"

#include <xcb/xcb.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace platform {

namespace {

// The line the bound's handler writes, made before the wait begins.
char g_no_answer[512];
std::size_t g_no_answer_length = 0;

extern "C" void on_no_answer(int)
{
    [[maybe_unused]] ssize_t written = ::write(STDERR_FILENO, g_no_answer, g_no_answer_length);
    ::_exit(1);
}

// A one-shot timer of its own signal: SIGALRM already carries the session
// signals' deadline.
class AnswerBound {
public:
    explicit AnswerBound(const std::string& line)
    {
        g_no_answer_length = static_cast<std::size_t>(std::snprintf(g_no_answer, sizeof g_no_answer, "%s", line.c_str()));
        if (g_no_answer_length >= sizeof g_no_answer)
            g_no_answer_length = sizeof g_no_answer - 1;
        struct sigaction action {};
        action.sa_handler = on_no_answer;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGRTMIN, &action, nullptr);
        sigevent event {};
        event.sigev_notify = SIGEV_SIGNAL;
        event.sigev_signo = SIGRTMIN;
        m_armed = ::timer_create(CLOCK_MONOTONIC, &event, &m_timer) == 0;
        itimerspec when {};
        when.it_value.tv_sec = CONNECTION_ANSWER_SECONDS;
        if (m_armed)
            ::timer_settime(m_timer, 0, &when, nullptr);
    }
    ~AnswerBound()
    {
        if (m_armed)
            ::timer_delete(m_timer);
    }
    AnswerBound(const AnswerBound&) = delete;
    AnswerBound& operator=(const AnswerBound&) = delete;

private:
    timer_t m_timer {};
    bool m_armed = false;
};

[[noreturn]] void fail(const std::string& line)
{
    std::fprintf(stderr, "%s\n", line.c_str());
    std::exit(1);
}

}

DisplayConnections open_display_or_exit(const std::string& application_title)
{
    const char* name = std::getenv("DISPLAY");
    const std::string advice = "; run the viewer from a desktop's terminal, or set DISPLAY to a running X server";
    if (!name || !*name)
        fail(application_title + ": DISPLAY is not set" + advice);
    const std::string quoted = std::string("\"") + name + "\"";
    // The name is parsed as libxcb, which Xlib connects through, parses it.
    char* host = nullptr;
    int number = 0, screen = 0;
    if (!xcb_parse_display(name, &host, &number, &screen))
        fail(application_title + ": DISPLAY " + quoted + " names no X display" + advice);
    std::free(host);
    Display* display;
    Display* queries = nullptr;
    {
        AnswerBound bound(application_title + ": the X server at " + quoted + " does not answer (waited "
            + std::to_string(CONNECTION_ANSWER_SECONDS) + " s)\n");
        display = XOpenDisplay(name);
        if (display)
            queries = XOpenDisplay(name);
    }
    // Neither library tells more than that the connection failed: no
    // server took it, or one refused it (its reason, where it gave one,
    // came from the library just now), closed it or answered with
    // something that is not X.
    if (!display)
        fail(application_title + ": cannot open the X display " + quoted
            + ": no X server there, or the server refused or dropped the connection");
    return { display, queries ? queries : display };
}

}
