// SPDX-License-Identifier: MIT
#include "x_errors.h"

#include <cassert>
#include <cstdio>
#include <unistd.h>

namespace platform {

namespace {

// Xlib's handlers take no data of the caller's: the installed answer is
// found here.
XErrors* g_installed = nullptr;
const std::string* g_title = nullptr;

// Xlib ends the process when this returns; nothing more can be done over a
// lost connection, and the exit handlers would only try.
int on_connection_lost(Display* display)
{
    std::fprintf(stderr, "%s: lost the connection to the X display \"%s\"\n", g_title ? g_title->c_str() : "",
        DisplayString(display));
    std::fflush(stderr);
    ::_exit(1);
}

}

XErrors::XErrors(const X11Connection& connection)
    : m_connection(connection)
{
    assert(!g_installed && "one answer to X errors at a time");
    g_installed = this;
    g_title = &connection.application_title;
    XSetErrorHandler(on_x_error);
    XSetIOErrorHandler(on_connection_lost);
}

// The handler stays: errors that come as the connection closes are dropped,
// where Xlib's own would end the process.
XErrors::~XErrors() { g_installed = nullptr; }

int XErrors::on_x_error(Display*, XErrorEvent* error)
{
    XErrors* errors = g_installed;
    if (!errors)
        return 0;
    if (errors->m_collector) {
        if (*errors->m_collector == Success)
            *errors->m_collector = error->error_code;
        return 0;
    }
    errors->m_pending.push_back(*error);
    return 0;
}

void XErrors::report_pending()
{
    // The filter may look at the server; errors that brings wait their turn.
    std::vector<XErrorEvent> pending;
    pending.swap(m_pending);
    for (const XErrorEvent& error : pending) {
        if (!m_no_news || !m_no_news(error))
            report(error);
    }
}

// An error is reported when it first comes and again when it has come 10,
// 100, 1000 … times, so that another client that makes the program fail
// requests without end fills no log.
void XErrors::report(const XErrorEvent& error)
{
    std::uint64_t times = ++m_seen[{ error.error_code, error.request_code, error.minor_code }];
    std::uint64_t power = 1;
    while (power < times)
        power *= 10;
    if (power != times)
        return;
    char text[256] = "";
    XGetErrorText(error.display, error.error_code, text, sizeof text);
    std::string repeats = times == 1 ? "" : ", " + std::to_string(times) + " times so far";
    std::fprintf(stderr, "%s: X error: %s (request %d.%d)%s\n", m_connection.application_title.c_str(), text,
        error.request_code, error.minor_code, repeats.c_str());
}

XErrorCheck::XErrorCheck(Display* display)
    : m_display(display)
{
    // Errors of earlier requests are not this check's.
    XSync(m_display, False);
    assert(g_installed && !g_installed->m_collector && "X error checks and mutes do not nest");
    g_installed->m_collector = &m_first_error;
}

XErrorCheck::~XErrorCheck()
{
    XSync(m_display, False);
    g_installed->m_collector = nullptr;
}

int XErrorCheck::first_error()
{
    XSync(m_display, False);
    return m_first_error;
}

}
