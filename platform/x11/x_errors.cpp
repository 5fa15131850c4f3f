// SPDX-License-Identifier: MIT
#include "x_errors.h"

#include <cstdio>

namespace platform {

namespace {

std::string g_application_title;
int* g_open_check = nullptr;

int on_x_error(Display* display, XErrorEvent* error)
{
    if (g_open_check) {
        if (*g_open_check == Success)
            *g_open_check = error->error_code;
        return 0;
    }
    char text[256] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "%s: X error: %s (request %d.%d)\n", g_application_title.c_str(), text, error->request_code,
        error->minor_code);
    return 0;
}

}

void install_x_error_handler(const std::string& application_title)
{
    g_application_title = application_title;
    XSetErrorHandler(on_x_error);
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
