// SPDX-License-Identifier: MIT
// The Windows build of the viewer under Wine, in an X server of the test's
// own under openbox, as a Linux desktop runs a Windows program: what X
// shows of it (the client area, its title, its pixels) and what Windows
// says of it (window_facts.exe, in the same prefix).
#pragma once

// gtest goes before Xlib, whose None macro would clash with it.
#include <gtest/gtest.h>

#include "status_line.h"
#include "viewer.h"
#include "wine_prefix.h"
#include "x_session.h"

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>

namespace wine {

using namespace e2e;

// A file of the Windows build: the one this was built beside, or the one
// MAPVIEW_WINDOWS_BUILD names.
inline std::string windows_build_file(const std::string& name)
{
    const char* other = std::getenv("MAPVIEW_WINDOWS_BUILD");
    return (std::filesystem::path(other && *other ? other : WINDOWS_BUILD_DIR) / name).string();
}

inline std::string window_facts_program() { return windows_build_file("bin/window_facts.exe"); }
inline const std::string WINDOWS_VIEWER = windows_build_file("bin/mapview.exe");

// The prefix every test runs in, made once for the run.
inline const Prefix& prefix()
{
    static const Prefix shared(WINE_PREFIX_DIR);
    return shared;
}

// One window as Windows itself describes it.
struct WindowFacts {
    std::string type; // MapviewApplication, MapviewForm, or #32770 for a message box
    bool visible = false, enabled = false;
    int left = 0, top = 0, right = 0, bottom = 0;
    int client_width = 0, client_height = 0, client_x = 0, client_y = 0;
    unsigned long style = 0, extended_style = 0;
    std::string title, text;
};

inline std::vector<WindowFacts> parse_facts(const std::string& output)
{
    std::vector<WindowFacts> windows;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        // Windows' C library ends lines in CR LF.
        if (line.ends_with('\r'))
            line.pop_back();
        std::vector<std::string> fields;
        std::istringstream parts(line);
        std::string field;
        while (std::getline(parts, field, '\t'))
            fields.push_back(field);
        if (fields.size() < 13)
            continue;
        WindowFacts w;
        w.type = fields[0];
        w.visible = fields[1] == "1";
        w.enabled = fields[2] == "1";
        int* numbers[] = { &w.left, &w.top, &w.right, &w.bottom, &w.client_width, &w.client_height, &w.client_x,
            &w.client_y };
        for (std::size_t i = 0; i < 8; ++i)
            *numbers[i] = std::stoi(fields[3 + i]);
        w.style = std::stoul(fields[11], nullptr, 16);
        w.extended_style = std::stoul(fields[12], nullptr, 16);
        w.title = fields.size() > 13 ? fields[13] : "";
        w.text = fields.size() > 14 ? fields[14] : "";
        windows.push_back(w);
    }
    return windows;
}

class WineViewerTest : public ::testing::Test {
protected:
    WineViewerTest()
        : session({ .window_manager = "openbox" })
    {
    }
    void SetUp() override
    {
        if (!std::filesystem::exists(WINDOWS_VIEWER) || !std::filesystem::exists(window_facts_program()))
            GTEST_SKIP() << "no Windows build at " << WINDOWS_VIEWER << " (bash tools/test.sh makes it)";
        ASSERT_TRUE(prefix().make()) << "wine could not make its prefix " << prefix().folder();
        // Every test starts Wine anew on its own X server.
        prefix().end_all();
    }
    void TearDown() override
    {
        viewer.reset();
        prefix().end_all();
    }

    // Starts a Windows program under Wine, with these settings added to
    // the prefix's environment.
    void launch(const std::string& program, const std::vector<std::string>& settings = {})
    {
        // Wine names the windows' class after the program's file, in lower case.
        m_class = std::filesystem::path(program).filename().string();
        std::transform(m_class.begin(), m_class.end(), m_class.begin(), [](unsigned char c) { return std::tolower(c); });
        std::vector<std::string> environment = prefix().environment();
        environment.insert(environment.end(), settings.begin(), settings.end());
        viewer = session.launch(wine_program(), environment, { program });
    }
    // Starts it and waits for its main window (the form's client area,
    // titled "Form1" or the status line); None, with the reason reported,
    // when it does not show.
    Window start(const std::string& program = WINDOWS_VIEWER)
    {
        launch(program);
        Window window = wait_for_viewable([&](Window w) { return is_main_window(w); });
        if (window == None)
            ADD_FAILURE() << "the main window did not show: " << diagnosis();
        return window;
    }
    Window start_showing_status(const std::string& program = WINDOWS_VIEWER)
    {
        Window window = start(program);
        if (window != None && !is_status_line(session.wait_for_title(window, is_status_line, 10s)))
            ADD_FAILURE() << "no status line in the title: " << diagnosis();
        return window;
    }
    // The program's first viewable window that matches; None when the
    // viewer ends first, or none shows within the bound (Wine's first
    // start in a prefix is slow).
    Window wait_for_viewable(const std::function<bool(Window)>& match)
    {
        Window found = None;
        session.wait_until(
            [&] {
                found = session.find_viewable(match);
                return found != None || !viewer->running();
            },
            90s);
        return found;
    }
    bool is_main_window(Window window)
    {
        if (session.class_instance(window) != m_class)
            return false;
        std::optional<std::string> title = session.read_title(window);
        return title && (*title == "Form1" || is_status_line(*title));
    }
    // Any other window of the program: the program shows no window but its
    // form and its boxes.
    bool is_box(Window window) { return session.class_instance(window) == m_class && !is_main_window(window); }

    std::vector<WindowFacts> facts()
    {
        wine::Run run = prefix().run(session.display_name(), { window_facts_program() });
        return parse_facts(run.output);
    }
    std::optional<WindowFacts> facts_of(const std::string& type)
    {
        for (const WindowFacts& w : facts()) {
            if (w.type == type)
                return w;
        }
        return std::nullopt;
    }
    // The window of this type once Windows gives it a title other than
    // this one: Windows tells no other process of a hidden window's title,
    // so one window_facts looks for it; nothing after the timeout.
    std::optional<WindowFacts> wait_for_retitled(
        const std::string& type, const std::string& title, std::chrono::seconds timeout)
    {
        wine::Run run = prefix().run(session.display_name(),
            { window_facts_program(), "wait-title", type, title, std::to_string(timeout.count()) },
            static_cast<int>(timeout.count()) + 60);
        for (const WindowFacts& w : parse_facts(run.output)) {
            if (w.type == type && w.title != title)
                return w;
        }
        return std::nullopt;
    }
    // The message box once Windows shows it; nothing when none shows, or
    // the viewer ends first. X tells when its window is mapped and titled;
    // Windows is asked once, after that.
    std::optional<WindowFacts> wait_for_box()
    {
        Window box = wait_for_viewable([&](Window w) { return is_box(w); });
        if (box == None)
            return std::nullopt;
        // Shown untitled would be a fault; the facts below tell it.
        session.wait_for_title(box, [](const std::string& title) { return !title.empty(); });
        std::optional<WindowFacts> facts = facts_of("#32770");
        return facts && facts->visible ? facts : std::nullopt;
    }
    // OK, with the box's own key.
    void dismiss(const WindowFacts& box)
    {
        session.move_pointer(box.client_x + box.client_width / 2, box.client_y + 5);
        session.key("Return");
    }
    void tell_windows(const std::string& command)
    {
        EXPECT_EQ(prefix().run(session.display_name(), { window_facts_program(), command }).exit_code, 0) << command;
    }

    // Why a window did not show: a dead X server or Wine is told as such,
    // apart from what the program itself did.
    std::string diagnosis()
    {
        if (::kill(session.server_pid(), 0) != 0)
            return "the X server has died (not the program's fault)";
        if (viewer && !viewer->running()) {
            std::optional<int> code = viewer->wait_exit(0ms);
            return std::string("wine ended with exit code ")
                .append(std::to_string(code.value_or(-1)))
                .append(" before the window showed");
        }
        wine::Run run = prefix().run(session.display_name(), { window_facts_program() }, 30);
        if (run.exit_code != 0)
            return std::string("Wine no longer runs programs in this session (window_facts: exit code ")
                .append(std::to_string(run.exit_code))
                .append("; not the program's fault)");
        return "Windows says of the viewer's windows:\n" + run.output;
    }

    XSession session;
    std::unique_ptr<ChildProcess> viewer;

private:
    std::string m_class = "mapview.exe";
};

}
