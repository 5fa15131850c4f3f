// SPDX-License-Identifier: MIT
// An X server that talks nonsense. At the connection's set-up the viewer
// ends with exit code 1 and one line of its own that says the connection
// failed. Once the window shows, it ends as every Xlib client does there
// (Xlib's own lines, and an abort where Xlib gives up on the stream), and
// leaves no window behind; it never hangs.
#include "viewer_folder.h"
#include "x_proxy.h"

#include <csignal>
#include <functional>
#include <ostream>

namespace {

using namespace e2e;

struct Nonsense {
    const char* name;
    XProxy::Mode mode;
    // What the server sends once the window shows the status line; nothing
    // for the set-up's cases.
    std::function<std::vector<std::uint8_t>()> later;
};

void PrintTo(const Nonsense& nonsense, std::ostream* out) { *out << nonsense.name; }

// An X error for a request the client never made: its sequence number lies
// far past the client's.
std::vector<std::uint8_t> error_out_of_sequence()
{
    std::vector<std::uint8_t> error(32, 0);
    error[1] = BadWindow;
    error[2] = 0x34; // sequence 0x1234, little-endian as the client asked
    error[3] = 0x12;
    error[10] = 4; // DestroyWindow
    return error;
}

class HostileServerTest : public ViewerTest, public ::testing::WithParamInterface<Nonsense> { };

TEST_P(HostileServerTest, EndsWithoutHangingOrLeavingAWindow)
{
    const Nonsense& nonsense = GetParam();
    XProxy proxy(std::stoi(session.display_name().substr(1)), nonsense.mode);
    ViewerFolder folder("hostile");
    viewer = std::make_unique<ChildProcess>("/bin/sh",
        std::vector<std::string> { "-c", "exec \"$@\" 2>\"$0\"", folder.errors().string(), "/usr/bin/env",
            "DISPLAY=" + proxy.display(), VIEWER },
        std::vector<std::string> {});
    if (!nonsense.later) {
        EXPECT_EQ(viewer->wait_exit(20s), 1);
        const std::string text = folder.error_text();
        EXPECT_TRUE(text.ends_with("mapview: cannot open the X display \"" + proxy.display()
            + "\": no X server there, or the server refused or dropped the connection\n"))
            << text;
        return;
    }
    Window window = wait_for_main_window();
    ASSERT_NE(window, None);
    ASSERT_TRUE(is_status_line(session.wait_for_title(window, is_status_line)));
    proxy.send_to_client(nonsense.later());
    std::optional<int> ended = viewer->wait_exit(20s);
    ASSERT_TRUE(ended) << "the viewer hangs";
    EXPECT_TRUE(*ended == 1 || *ended == 128 + SIGABRT) << "ended with " << *ended;
    EXPECT_TRUE(session.wait_until([&] { return session.find_viewable([&](Window w) { return w == window; }) == None; },
        10s))
        << "the window stays";
}

INSTANTIATE_TEST_SUITE_P(HostileServerTest, HostileServerTest,
    ::testing::Values(Nonsense { "closes the connection at once", XProxy::Mode::CloseAtOnce, nullptr },
        Nonsense { "answers the set-up with random bytes", XProxy::Mode::AnswerWithRandomBytes, nullptr },
        Nonsense { "64 KiB of garbage once the window shows", XProxy::Mode::Forward,
            [] { return XProxy::random_bytes(64 << 10, 20261217); } },
        Nonsense { "an X error out of sequence once the window shows", XProxy::Mode::Forward,
            error_out_of_sequence }));

}
