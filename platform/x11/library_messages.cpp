// SPDX-License-Identifier: MIT
#include "library_messages.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <stdio_ext.h>
#include <unistd.h>

namespace platform {

namespace {

// Standard error's buffer, and the line said where Xlib gives up, made
// before anything can go wrong.
char g_held[1 << 14];
char g_gave_up[512];
std::size_t g_gave_up_length = 0;
// Xlib's lines where it gives up on the server's stream all begin so.
constexpr char XLIB_GIVES_UP[] = "[xcb] ";

bool held_text_has(std::string_view text)
{
    std::string_view held(g_held, std::min(__fpending(stderr), sizeof g_held));
    return held.find(text) != std::string_view::npos;
}

}

// Xlib gives up through assert(), which the program answers here for the
// whole process: the executable's definition comes before the C library's.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the C library's own name
extern "C" void __assert_fail(const char* assertion, const char* file, unsigned line, const char* function) noexcept
{
    if (held_text_has(XLIB_GIVES_UP)) {
        [[maybe_unused]] ssize_t written = ::write(STDERR_FILENO, g_gave_up, g_gave_up_length);
        ::_exit(1);
    }
    std::fflush(stderr);
    std::fprintf(stderr, "%s: %s:%u: %s: Assertion `%s' failed.\n", program_invocation_short_name, file, line,
        function, assertion);
    std::fflush(stderr);
    std::abort();
}

LibraryMessages::LibraryMessages(const X11Connection& connection, EventLoop& loop)
{
    int length = std::snprintf(g_gave_up, sizeof g_gave_up,
        "%s: the X server at \"%s\" sent something that is not X; the connection is given up\n",
        connection.application_title.c_str(), DisplayString(connection.display));
    g_gave_up_length = length < 0 ? 0 : std::min(static_cast<std::size_t>(length), sizeof g_gave_up - 1);
    std::fflush(stderr);
    std::setvbuf(stderr, g_held, _IOFBF, sizeof g_held);
    loop.after_batch([] { std::fflush(stderr); });
}

// The buffer stays standard error's to the end of the process.
LibraryMessages::~LibraryMessages() { std::fflush(stderr); }

}
