// SPDX-License-Identifier: MIT
// The ways a running viewer is ended from outside: the session's signals,
// its window destroyed by another client, the X server gone.
#include "viewer_folder.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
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
};

void PrintTo(const WayToEnd& way, std::ostream* out) { *out << way.name; }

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
    EXPECT_EQ(viewer->wait_exit(10s), way.exit_code);
    std::string text = error_text();
    if (way.one_line_on_stderr) {
        EXPECT_EQ(text.rfind("mapview: lost the connection to the X display \"" + session_display + "\"", 0), 0u) << text;
        EXPECT_EQ(text.find('\n'), text.size() - 1) << text;
    } else {
        EXPECT_EQ(text, "");
    }
}

INSTANTIATE_TEST_SUITE_P(EndingTest, WaysToEnd,
    ::testing::Values(WayToEnd { "SIGTERM", false, send(SIGTERM), 0, false },
        WayToEnd { "SIGHUP", false, send(SIGHUP), 0, false }, WayToEnd { "SIGINT", false, send(SIGINT), 0, false },
        WayToEnd { "SIGTERM while the error box is open", true, send(SIGTERM), 0, false },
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

}

namespace {

// Without a display to open the viewer says which one it tried, in one
// line, and ends with exit code 1.
TEST(StartingWithoutADisplay, OneLineNamingTheDisplayAndExitCodeOne)
{
    struct Case {
        const char* name;
        std::vector<std::string> command;
        std::string line;
    } cases[] = {
        { "DISPLAY not set", { "/usr/bin/env", "-u", "DISPLAY", VIEWER }, "\"\"" },
        { "no server at DISPLAY", { "/usr/bin/env", "DISPLAY=:4093", VIEWER }, "\":4093\"" },
    };
    ViewerFolder folder("nodisplay");
    for (const Case& c : cases) {
        std::vector<std::string> arguments { "-c", "exec \"$@\" 2>\"$0\"", folder.errors().string() };
        arguments.insert(arguments.end(), c.command.begin(), c.command.end());
        ChildProcess viewer("/bin/sh", arguments, {});
        EXPECT_EQ(viewer.wait_exit(10s), 1) << c.name;
        EXPECT_EQ(folder.error_text(),
            "mapview: cannot open the X display " + c.line + "; set DISPLAY to a running X server\n")
            << c.name;
    }
}

}
