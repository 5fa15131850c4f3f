// SPDX-License-Identifier: MIT
#include "x_errors.h"

#include "outside_events.h"

#include <FL/Fl.H>
#include <cassert>
#include <cstdint>
#include <cstdio>
#include <map>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

std::string g_application_title;
// Where the errors of the open check (or mute) go; none is open when null.
int* g_collector = nullptr;

// Errors wait here until the events read before them have been handled:
// the DestroyNotify that explains an error comes before it, but may not
// have been handled yet when the error is read.
std::vector<XErrorEvent> g_pending;

int on_x_error(Display*, XErrorEvent* error)
{
    if (g_collector) {
        if (*g_collector == Success)
            *g_collector = error->error_code;
        return 0;
    }
    g_pending.push_back(*error);
    return 0;
}

// How often each kind of error (its code and the request that failed) has
// come. There are at most 256 × 256 × 256 kinds.
std::map<std::tuple<int, int, int>, std::uint64_t> g_seen;

// An error is reported when it first comes and again when it has come 10,
// 100, 1000 … times, so that another client that makes the program fail
// requests without end fills no log.
void report(const XErrorEvent& error)
{
    std::uint64_t times = ++g_seen[{ error.error_code, error.request_code, error.minor_code }];
    std::uint64_t power = 1;
    while (power < times)
        power *= 10;
    if (power != times)
        return;
    char text[256] = "";
    XGetErrorText(error.display, error.error_code, text, sizeof text);
    std::string repeats = times == 1 ? "" : ", " + std::to_string(times) + " times so far";
    std::fprintf(stderr, "%s: X error: %s (request %d.%d)%s\n", g_application_title.c_str(), text,
        error.request_code, error.minor_code, repeats.c_str());
}

// Called by the toolkit before it waits for events, when it has handled
// every event read so far.
void report_pending_errors(void*)
{
    for (XErrorEvent& error : g_pending) {
        if (!caused_by_outside_destruction(error))
            report(error);
    }
    g_pending.clear();
    forget_settled_windows();
}

// Xlib ends the process when this returns; nothing more can be done over a
// lost connection, and the exit handlers would only try.
int on_connection_lost(Display* display)
{
    std::fprintf(stderr, "%s: lost the connection to the X display \"%s\"\n", g_application_title.c_str(),
        DisplayString(display));
    std::fflush(stderr);
    ::_exit(1);
}

}

void install_x_error_handler(const std::string& application_title)
{
    g_application_title = application_title;
    XSetErrorHandler(on_x_error);
    XSetIOErrorHandler(on_connection_lost);
    Fl::add_check(report_pending_errors, nullptr);
}

XErrorCheck::XErrorCheck(Display* display)
    : m_display(display)
{
    // Errors of earlier requests are not this check's.
    XSync(m_display, False);
    assert(!g_collector && "X error checks and mutes do not nest");
    g_collector = &m_first_error;
}

XErrorCheck::~XErrorCheck()
{
    XSync(m_display, False);
    g_collector = nullptr;
}

int XErrorCheck::first_error()
{
    XSync(m_display, False);
    return m_first_error;
}

}
