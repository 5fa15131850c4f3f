// SPDX-License-Identifier: MIT
#include "x_errors.h"

#include <FL/x.H>
#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

std::string g_application_title;
int* g_open_check = nullptr;
std::vector<XID> g_forgotten;
// Requests made between a window's destruction and the program hearing of
// it, as [first, end) of their serial numbers.
std::vector<std::pair<unsigned long, unsigned long>> g_unaware;

// The program destroys a window only after FLTK has let go of it. So a
// window that FLTK still holds and the server calls bad, or one seen
// destroyed, was destroyed by another client.
bool names_window_destroyed_outside(const XErrorEvent* error)
{
    XID id = error->resourceid;
    if (std::find(g_forgotten.begin(), g_forgotten.end(), id) != g_forgotten.end())
        return true;
    for (auto [first, end] : g_unaware) {
        if (error->serial >= first && error->serial < end)
            return true;
    }
    return (error->error_code == BadWindow || error->error_code == BadDrawable) && fl_find(id) != nullptr;
}

int on_x_error(Display* display, XErrorEvent* error)
{
    if (g_open_check) {
        if (*g_open_check == Success)
            *g_open_check = error->error_code;
        return 0;
    }
    if (names_window_destroyed_outside(error))
        return 0;
    char text[256] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "%s: X error: %s (request %d.%d)\n", g_application_title.c_str(), text, error->request_code,
        error->minor_code);
    return 0;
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
}

void forget_window(Display* display, Window window, unsigned long destroyed_at)
{
    g_forgotten.push_back(window);
    g_unaware.emplace_back(destroyed_at, NextRequest(display));
}

XErrorCheck::XErrorCheck(Display* display)
    : m_display(display)
{
    // Errors of earlier requests are not this check's.
    XSync(m_display, False);
    g_open_check = &m_first_error;
}

XErrorCheck::~XErrorCheck()
{
    XSync(m_display, False);
    g_open_check = nullptr;
}

int XErrorCheck::first_error()
{
    XSync(m_display, False);
    return m_first_error;
}

}
