// SPDX-License-Identifier: MIT
// An Xvfb of its own for each test, and what a test reads from and sends to
// it: windows, titles, geometry, pixels and XTest input.
#pragma once

#include "child_process.h"
#include "weston_server.h"

#include <X11/Xlib.h>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

using namespace std::chrono_literals;

// The size of every test's screen.
inline constexpr int SCREEN_WIDTH = 1280;
inline constexpr int SCREEN_HEIGHT = 1024;

// A monitor of a desktop's layout, on the root window.
struct Monitor {
    int x, y, width, height;
    bool primary = false;
};

// How a test's X server is started.
struct ServerOptions {
    int dpi = 96;
    int width = SCREEN_WIDTH, height = SCREEN_HEIGHT; // of the screen
    int depth = 24; // bits per pixel of the screen
    int visual_class = TrueColor; // of the screen's default visual
    // When not 0, limits the server's address space, so that it runs out of
    // memory where a test wants it to.
    long address_space_mb = 0;
    // A window manager from Debian to run on the server ("openbox",
    // "xfwm4"), or none; or "weston", whose Xwayland then stands in for
    // Xvfb (with neither dpi, depth nor a limit of its own).
    std::string window_manager {};
    // A running X server to use instead (":N"), with its window manager:
    // nothing is started, and the session closes only its connection.
    std::string display {};
    // Xvfb's further arguments ("-extension", "RANDR").
    std::vector<std::string> server_arguments {};
    // RandR 1.5 monitors set before the window manager starts, in this
    // order, as xrandr --setmonitor sets them; the first takes the server's
    // one output, so that the server's own monitor for it goes.
    std::vector<Monitor> monitors {};
};

struct Geometry {
    int x, y, width, height;
};

// Starts an Xvfb with these arguments on a display number it chooses
// itself, which is stored in number; throws when it does not come up.
std::unique_ptr<ChildProcess> start_xvfb_process(std::vector<std::string> arguments, int& number,
    long address_space_mb = 0);

class XSession {
public:
    explicit XSession(const ServerOptions& options = {});
    ~XSession();

    Display* display() const { return m_display; }
    pid_t server_pid() const { return m_server ? m_server->pid() : m_weston->pid(); }
    std::string display_name() const { return std::string(":").append(std::to_string(m_number)); }
    std::unique_ptr<ChildProcess> launch(const std::string& program, std::vector<std::string> environment = {},
        const std::vector<std::string>& arguments = {});

    // The programs' top-level windows that are mapped and viewable: under a
    // window manager, the client windows inside its frames.
    std::vector<Window> viewable_windows();
    Window find_viewable(const std::function<bool(Window)>& match);
    // Waits until done() holds: it is checked again as soon as X events
    // come (windows made, mapped, configured or destroyed, properties
    // changed), and at least every 50 ms for what comes with no event
    // (pixels). Whether it held before the timeout.
    bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds timeout);
    // Returns as soon as the window shows, so the moment it appears can be
    // timed; None after the timeout.
    Window wait_for_window(const std::function<bool(Window)>& match, std::chrono::milliseconds timeout = 10s);

    // Nothing when the window has no title or is gone; title() reads that
    // as empty.
    std::optional<std::string> read_title(Window window);
    std::string title(Window window);
    std::string icon_name(Window window);
    std::string class_instance(Window window);
    Geometry client_geometry(Window window);
    // Waits until the title satisfies the predicate; returns the last title.
    std::string wait_for_title(Window window, const std::function<bool(const std::string&)>& done,
        std::chrono::milliseconds timeout = 5s);

    // Client-area pixels as 0x00RRGGBB, as the window's colormap shows them,
    // rows top to bottom.
    std::vector<std::uint32_t> capture(Window window, int width, int height);

    void move_pointer(int screen_x, int screen_y);
    void button(int number, bool press);
    void key(const char* keysym_name);
    void close_window(Window window);
    // Destroys a window of another client, as xdotool windowclose does.
    void destroy_window(Window window);
    // Kills the X server under its clients; the session's own connection is
    // closed first and nothing of the session may be used afterwards.
    void kill_server();
    // Sets the root window's resources (RESOURCE_MANAGER), which programs
    // started afterwards read, as a desktop sets them.
    void set_resources(const std::string& text);

private:
    void start_xvfb(const ServerOptions& options);
    void start_window_manager(const std::string& name);
    void set_monitors(const std::vector<Monitor>& monitors);
    void wait_until_windows_are_managed(std::chrono::steady_clock::time_point deadline);
    void take_events();

    int m_number = -1;
    std::unique_ptr<ChildProcess> m_server;
    std::unique_ptr<WestonServer> m_weston;
    std::unique_ptr<ChildProcess> m_window_manager;
    Display* m_display = nullptr;
};

}
