// SPDX-License-Identifier: MIT
#include "display_connection.h"

#include "display_probe.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

// The line the bound's handler writes, made before the wait begins.
char g_no_answer[512];
std::size_t g_no_answer_length = 0;
// Standard error as the user sees it, also while Xlib's is caught.
volatile int g_user_stderr = STDERR_FILENO;

extern "C" void on_no_answer(int)
{
    [[maybe_unused]] ssize_t written = ::write(g_user_stderr, g_no_answer, g_no_answer_length);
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

// Xlib writes a server's reason for refusing a connection straight to
// standard error; it is caught here, so that it reaches the user inside
// the program's own line.
class CaughtStandardError {
public:
    CaughtStandardError()
    {
        std::fflush(stderr);
        if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        m_saved = ::dup(STDERR_FILENO);
        g_user_stderr = m_saved;
        ::dup2(m_pipe[1], STDERR_FILENO);
    }
    // What was written meanwhile, its last line break dropped.
    std::string release()
    {
        std::string text;
        if (m_saved < 0)
            return text;
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        g_user_stderr = STDERR_FILENO;
        ::close(m_saved);
        ::close(m_pipe[1]);
        char bytes[256];
        for (ssize_t count; (count = ::read(m_pipe[0], bytes, sizeof bytes)) > 0;)
            text.append(bytes, static_cast<std::size_t>(count));
        ::close(m_pipe[0]);
        m_saved = -1;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        return text;
    }
    ~CaughtStandardError() { release(); }
    CaughtStandardError(const CaughtStandardError&) = delete;
    CaughtStandardError& operator=(const CaughtStandardError&) = delete;

private:
    int m_pipe[2] = { -1, -1 };
    int m_saved = -1;
};

// How long the look at what a server did may wait for its answer.
constexpr int PROBE_MS = 2000;

[[noreturn]] void fail(const std::string& line)
{
    std::fprintf(stderr, "%s\n", line.c_str());
    std::exit(1);
}

}

Display* open_display_or_exit(const std::string& application_title)
{
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name)
        fail(application_title + ": DISPLAY is not set; run the viewer from a desktop's terminal, or set DISPLAY to a running X server");
    const std::string quoted = std::string("\"") + name + "\"";
    Display* display;
    std::string reason;
    {
        AnswerBound bound(application_title + ": the X server at " + quoted + " does not answer (waited "
            + std::to_string(CONNECTION_ANSWER_SECONDS) + " s)\n");
        CaughtStandardError caught;
        display = XOpenDisplay(name);
        reason = caught.release();
    }
    if (display)
        return display;
    if (!reason.empty())
        fail(application_title + ": the X server at " + quoted + " refused the connection: " + reason);
    switch (probe_display(name, PROBE_MS)) {
    case ServerAnswer::Closed:
        fail(application_title + ": the X server at " + quoted + " closed the connection");
    case ServerAnswer::NotX:
        fail(application_title + ": the X server at " + quoted + " answered with something that is not X");
    case ServerAnswer::Unknown:
        break;
    }
    fail(application_title + ": cannot open the X display " + quoted + "; set DISPLAY to a running X server");
}

}
