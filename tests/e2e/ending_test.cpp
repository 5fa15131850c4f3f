// SPDX-License-Identifier: MIT
// The ways a running viewer is ended from outside: the session's signals,
// its window destroyed by another client, the X server gone.
#include "viewer_folder.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <ostream>
#include <unistd.h>

namespace {

using namespace e2e;
namespace fs = std::filesystem;

class EndingTest : public ViewerTest {
protected:
    // Starts the viewer with its standard error kept; with no images beside
    // it the viewer opens an error box first.
    void launch(bool without_images)
    {
        viewer = m_folder.launch_keeping_errors(session, without_images ? m_folder.copy_viewer() : VIEWER);
    }
    std::string error_text() const { return m_folder.error_text(); }
    const std::string session_display = session.display_name();

private:
    ViewerFolder m_folder { "ending" };
};

struct WayToEnd {
    const char* name;
    bool error_box_open;
    std::function<void(XSession&, pid_t viewer, Window)> end;
    int exit_code;
    bool one_line_on_stderr; // or nothing at all
    // The session's signals end the viewer within half a second, as the
    // README promises, whatever the viewer is waiting on.
    bool within_half_a_second = false;
};

void PrintTo(const WayToEnd& way, std::ostream* out) { *out << way.name; }

// Waits until done() holds of what /proc shows of a process, which comes
// with no event to wait on: looked at again after a millisecond, then
// after twice as long each time, up to a twentieth of a second. Whether it
// held in time.
bool wait_for_process_state(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    auto deadline = std::chrono::steady_clock::now() + timeout;
    auto pause = 1ms;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(pause);
        pause = std::min(2 * pause, std::chrono::milliseconds(50));
    }
    return true;
}

// Whether the process sits in a poll without a timeout (the system call 7
// on x86-64), as Xlib does while it waits for the server; the event loop's
// waits have timeouts.
bool blocked_in_xlib(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
    std::string number, fds, count, timeout;
    // The timeout, an int of -1, may come sign-extended.
    return file >> number >> fds >> count >> timeout && number == "7"
        && (std::stoull(timeout, nullptr, 16) & 0xffffffffu) == 0xffffffffu;
}

std::function<void(XSession&, pid_t, Window)> send(int signal_number)
{
    return [signal_number](XSession&, pid_t viewer, Window) { ::kill(viewer, signal_number); };
}

class WaysToEnd : public EndingTest, public ::testing::WithParamInterface<WayToEnd> { };

TEST_P(WaysToEnd, EndWithoutACrash)
{
    const WayToEnd& way = GetParam();
    launch(way.error_box_open);
    Window window = None;
    if (way.error_box_open) {
        window = session.wait_for_window([this](Window w) { return session.title(w) == "mapview"; });
    } else {
        window = wait_for_main_window();
        ASSERT_NE(window, None);
        ASSERT_TRUE(is_status_line(session.wait_for_title(window, is_status_line)));
    }
    ASSERT_NE(window, None);
    way.end(session, viewer->pid(), window);
    auto asked = std::chrono::steady_clock::now();
    EXPECT_EQ(viewer->wait_exit(10s), way.exit_code);
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked);
    if (way.within_half_a_second) {
        EXPECT_LT(took.count(), 500) << "ms from the signal to the end";
    }
    ::kill(session.server_pid(), SIGCONT);
    std::string text = error_text();
    if (way.one_line_on_stderr) {
        EXPECT_EQ(text.rfind("mapview: lost the connection to the X display \"" + session_display + "\"", 0), 0u) << text;
        EXPECT_EQ(text.find('\n'), text.size() - 1) << text;
    } else {
        EXPECT_EQ(text, "");
    }
}

INSTANTIATE_TEST_SUITE_P(EndingTest, WaysToEnd,
    ::testing::Values(WayToEnd { "SIGTERM", false, send(SIGTERM), 0, false, true },
        WayToEnd { "SIGHUP", false, send(SIGHUP), 0, false, true },
        WayToEnd { "SIGINT", false, send(SIGINT), 0, false, true },
        WayToEnd { "SIGTERM while the error box is open", true, send(SIGTERM), 0, false, true },
        // The X server stops answering, and the viewer's event loop is soon
        // blocked in Xlib, waiting for it.
        WayToEnd { "SIGTERM with the X server frozen", false,
            [](XSession& session, pid_t viewer, Window) {
                ::kill(session.server_pid(), SIGSTOP);
                EXPECT_TRUE(wait_for_process_state([viewer] { return blocked_in_xlib(viewer); }, 20s));
                ::kill(viewer, SIGTERM);
            },
            0, false, true },
        WayToEnd { "window destroyed by another client", false,
            [](XSession& session, pid_t, Window window) { session.destroy_window(window); }, 0, false },
        WayToEnd { "X server killed", false, [](XSession& session, pid_t, Window) { session.kill_server(); }, 1, true }));

}

namespace {

// A box destroyed by another client is taken as dismissed: start-up goes
// on, and nothing crashes.
TEST_F(EndingTest, ErrorBoxDestroyedByAnotherClientIsDismissed)
{
    launch(true);
    Window box = session.wait_for_window([this](Window w) { return session.title(w) == "mapview"; });
    ASSERT_NE(box, None);
    session.destroy_window(box);
    Window window = wait_for_main_window();
    ASSERT_NE(window, None);
    EXPECT_TRUE(is_status_line(session.wait_for_title(window, is_status_line)));
    session.close_window(window);
    EXPECT_EQ(viewer->wait_exit(10s), 0);
    EXPECT_EQ(error_text(), "");
}

// Another client destroys the main window, made but not yet shown, while
// the start-up box is open: that is the window's closing, and once the box
// is dismissed the program ends with exit code 0.
TEST_F(EndingTest, MainWindowDestroyedWhileTheStartUpBoxIsOpenEndsTheProgram)
{
    launch(true);
    Window box = session.wait_for_window([this](Window w) { return session.title(w) == "mapview"; });
    ASSERT_NE(box, None);
    Window hidden = hidden_main_window("mapview");
    ASSERT_NE(hidden, None);
    session.destroy_window(hidden);
    dismiss_box(box);
    EXPECT_EQ(viewer->wait_exit(10s), 0);
    EXPECT_EQ(error_text(), "");
}

}

namespace {

// True once the process runs the program (not the shell that starts it) and
// catches SIGTERM.
bool catches_sigterm(pid_t pid, const std::string& program)
{
    std::error_code error;
    if (fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", error) != fs::canonical(program))
        return false;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("SigCgt:"))
            return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1) & 1) != 0;
    }
    return false;
}

// A session-end signal ends the viewer with exit code 0 at any moment of its
// start-up: as soon as its own code runs, also when the X server never
// answers the connection.
TEST(SignalDuringStartUp, EndsTheViewerWithExitCodeZero)
{
    for (bool server_frozen : { false, true }) {
        SCOPED_TRACE(server_frozen ? "X server frozen before the start" : "at once after exec");
        XSession session;
        ViewerFolder folder("startup-signal");
        if (server_frozen)
            ::kill(session.server_pid(), SIGSTOP);
        std::unique_ptr<ChildProcess> viewer = folder.launch_keeping_errors(session, VIEWER);
        EXPECT_TRUE(wait_for_process_state([&] { return catches_sigterm(viewer->pid(), VIEWER); }, 10s));
        ::kill(viewer->pid(), SIGTERM);
        EXPECT_EQ(viewer->wait_exit(10s), 0);
        ::kill(session.server_pid(), SIGCONT);
        EXPECT_EQ(folder.error_text(), "");
    }
}

// An X authority file with one cookie, which the server then asks of every
// client: the viewer, which has none, is refused.
fs::path authority_with_a_cookie(const fs::path& folder)
{
    auto field = [](std::string text) {
        return std::string { static_cast<char>(text.size() >> 8), static_cast<char>(text.size() & 0xFF) } + text;
    };
    const std::string family_local { 1, 0 };
    fs::path path = folder / "server.auth";
    std::ofstream(path, std::ios::binary) << family_local << field("mapview-test") << field("0")
                                          << field("MIT-MAGIC-COOKIE-1") << field("0123456789abcdef");
    return path;
}

// A TCP port for display :N, taken and listening, whose connections are
// accepted by the system and never answered.
struct SilentServer {
    int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int number = -1;
    SilentServer()
    {
        for (int n = 50; n < 1000 && number < 0; ++n) {
            sockaddr_in address {};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<std::uint16_t>(6000 + n));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(socket, 4) == 0)
                number = n;
        }
    }
    ~SilentServer() { ::close(socket); }
};

// Without a display to open the viewer says why in one line, naming the
// display it tried, and ends with exit code 1: also when the server
// refuses it (the X library writes the server's reason before that line),
// and when the server takes the connection and never answers.
TEST(StartingWithoutADisplay, OneLineThatSaysWhyAndExitCodeOne)
{
    ViewerFolder folder("nodisplay");
    int refusing = -1;
    auto refusing_server = start_xvfb_process(
        { "-auth", authority_with_a_cookie(folder.path()).string(), "-nolisten", "tcp" }, refusing);
    SilentServer silent;
    ASSERT_GE(silent.number, 0) << "no free port for a display";
    const std::string advice = "; run the viewer from a desktop's terminal, or set DISPLAY to a running X server\n";
    auto no_connection = [](const std::string& display) {
        std::string line = "mapview: cannot open the X display \"";
        line += display;
        line += "\": no X server there, or the server refused or dropped the connection\n";
        return line;
    };
    // Appended: g++ 12 at -O3 warns wrongly (-Wrestrict) of a short
    // literal + a temporary string.
    const std::string refused_at = std::string(":").append(std::to_string(refusing));
    const std::string silent_at = "127.0.0.1:" + std::to_string(silent.number);
    struct Case {
        const char* name;
        std::string display; // "-" for none
        std::string line; // the last line
        bool reason_before = false; // the server's reason, written by the X library
    } cases[] = {
        { "DISPLAY not set", "-", "mapview: DISPLAY is not set" + advice },
        { "DISPLAY empty", "", "mapview: DISPLAY is not set" + advice },
        { "DISPLAY names no display", "nonsense", "mapview: DISPLAY \"nonsense\" names no X display" + advice },
        { "no server at DISPLAY", ":4093", no_connection(":4093") },
        { "a server that refuses", refused_at, no_connection(refused_at), true },
        { "a server that never answers", silent_at,
            "mapview: the X server at \"" + silent_at + "\" does not answer (waited 5 s)\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments { "-c", "exec \"$@\" 2>\"$0\"", folder.errors().string(), "/usr/bin/env",
            "-u", "DISPLAY", "XAUTHORITY=/nonexistent" };
        if (c.display != "-")
            arguments.push_back("DISPLAY=" + c.display);
        arguments.emplace_back(VIEWER);
        ChildProcess viewer("/bin/sh", arguments, {});
        EXPECT_EQ(viewer.wait_exit(30s), 1);
        const std::string text = folder.error_text();
        ASSERT_TRUE(text.ends_with(c.line)) << text;
        const std::string before = text.substr(0, text.size() - c.line.size());
        if (c.reason_before)
            EXPECT_TRUE(before.size() > 1 && before.ends_with("\n")) << "the server's reason is missing: " << text;
        else
            EXPECT_EQ(before, "");
    }
}

}
