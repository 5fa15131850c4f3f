// SPDX-License-Identifier: MIT
// An X server that talks nonsense, at the connection's set-up or once the
// window shows: the viewer ends with exit code 1 and one line that says
// what happened, never with a crash.
#include "viewer_folder.h"
#include "x_proxy.h"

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
    // The line's end after `mapview: the X server at "DISPLAY" `; empty
    // where any one line that names the program will do.
    std::string says;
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

TEST_P(HostileServerTest, EndsWithOneLineAndExitCodeOne)
{
    const Nonsense& nonsense = GetParam();
    XProxy proxy(std::stoi(session.display_name().substr(1)), nonsense.mode);
    ViewerFolder folder("hostile");
    viewer = std::make_unique<ChildProcess>("/bin/sh",
        std::vector<std::string> { "-c", "exec \"$@\" 2>\"$0\"", folder.errors().string(), "/usr/bin/env",
            "DISPLAY=" + proxy.display(), VIEWER },
        std::vector<std::string> {});
    if (nonsense.later) {
        Window window = wait_for_main_window();
        ASSERT_NE(window, None);
        ASSERT_TRUE(is_status_line(session.wait_for_title(window, is_status_line)));
        proxy.send_to_client(nonsense.later());
    }
    EXPECT_EQ(viewer->wait_exit(20s), 1);
    const std::string text = folder.error_text();
    const std::string begins = "mapview: the X server at \"" + proxy.display() + "\" ";
    if (nonsense.says.empty())
        EXPECT_TRUE(text.starts_with("mapview: ")) << text;
    else
        EXPECT_EQ(text, begins + nonsense.says);
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "not one line: " << text;
}

INSTANTIATE_TEST_SUITE_P(HostileServerTest, HostileServerTest,
    ::testing::Values(Nonsense { "closes the connection at once", XProxy::Mode::CloseAtOnce, nullptr,
                          "closed the connection\n" },
        Nonsense { "answers the set-up with random bytes", XProxy::Mode::AnswerWithRandomBytes, nullptr,
            "answered with something that is not X\n" },
        Nonsense { "64 KiB of garbage once the window shows", XProxy::Mode::Forward,
            [] { return XProxy::random_bytes(64 << 10, 20261217); }, "" },
        Nonsense { "an X error out of sequence once the window shows", XProxy::Mode::Forward, error_out_of_sequence,
            "" }));

}
