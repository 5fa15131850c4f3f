// SPDX-License-Identifier: MIT
#include "x_session.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xrandr.h>
#include <algorithm>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <stdexcept>
#include <unistd.h>

namespace e2e {

namespace {

// Reads byte by byte up to the newline, so "99\n" gives "99". When the pipe closes or the time is
// up first, whatever has come is returned, which may be empty; start_xvfb_process takes empty as a
// failed start.
std::string read_display_number(int fd)
{
    std::string number;
    char c;
    auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline && ::read(fd, &c, 1) == 1) {
        if (c == '\n')
            return number;
        number += c;
    }
    return number;
}

// Nothing when the window has no such property or is gone.
std::optional<std::string> text_property(Display* display, Window window, const char* name)
{
    Atom property = XInternAtom(display, name, False);
    Atom type = None;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    // The length is counted in 32-bit units, so up to 16384 bytes of text are read. An absent
    // property still returns Success, and only the type None tells it apart from an empty one.
    if (XGetWindowProperty(display, window, property, 0, 4096, False, AnyPropertyType, &type, &format, &count, &after,
            &data)
            != Success
        || type == None) {
        return std::nullopt;
    }
    // The explicit count keeps NUL bytes inside the value, which class_instance needs to split
    // WM_CLASS.
    std::string text(reinterpret_cast<char*>(data), count);
    XFree(data);
    return text;
}

bool has_property(Display* display, Window window, const char* name)
{
    int count = 0;
    // For a window without properties, or one that is gone, this returns null and leaves count 0;
    // the search then runs over an empty range and finds nothing.
    Atom* properties = XListProperties(display, window, &count);
    Atom wanted = XInternAtom(display, name, False);
    bool found = std::find(properties, properties + count, wanted) != properties + count;
    if (properties)
        XFree(properties);
    return found;
}

// The client window at or under a top-level window: the one a window
// manager marked with WM_STATE, or the window itself on a bare server.
Window client_window(Display* display, Window top)
{
    if (has_property(display, top, "WM_STATE"))
        return top;
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    Window found = None;
    if (XQueryTree(display, top, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && found == None; ++i) {
            // The recursive call falls back to the window it was given when it finds no client, so
            // the property is checked again to tell a real client from that fallback.
            Window inner = client_window(display, children[i]);
            if (has_property(display, inner, "WM_STATE"))
                found = inner;
        }
    }
    if (children)
        XFree(children);
    return found == None ? top : found;
}

// Windows come and go while a test looks at them (an error box closes);
// a request about a window that is gone fails and its answer reads as empty.
int ignore_x_error(Display*, XErrorEvent*) { return 0; }

}

XSession::XSession(const ServerOptions& options)
{
    // Xlib's default handler ends the process on an error such as BadWindow. The handler is global
    // to the process, so it holds for every connection the tests make.
    XSetErrorHandler(ignore_x_error);
    bool running = !options.display.empty();
    if (running) {
        // Drops the colon: ":5" gives 5. A server that already runs is only connected to; no
        // window manager is started on it.
        m_number = std::stoi(options.display.substr(1));
    } else if (options.window_manager == "weston") {
        m_weston = std::make_unique<WestonServer>(SCREEN_WIDTH, SCREEN_HEIGHT);
        m_number = m_weston->display_number();
    } else {
        start_xvfb(options);
    }
    m_display = XOpenDisplay(display_name().c_str());
    if (!m_display)
        throw std::runtime_error("cannot open " + display_name());
    // Every window made from now on is announced here, and watched from then.
    XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask | PropertyChangeMask);
    // The selection has to be in force at the server before a window manager or program starts, or
    // its first windows would go unannounced.
    XSync(m_display, False);
    set_monitors(options.monitors);
    if (m_weston)
        wait_until_windows_are_managed(std::chrono::steady_clock::now() + 10s);
    else if (!options.window_manager.empty() && !running)
        start_window_manager(options.window_manager);
}

void XSession::start_xvfb(const ServerOptions& options)
{
    // With -noreset the server keeps its state when its last client leaves, so properties and
    // monitors outlive a program that exits. A width of 800, a height of 600 and a depth of 24
    // make the screen "800x600x24".
    std::vector<std::string> arguments { "-dpi", std::to_string(options.dpi), "-screen", "0",
        std::to_string(options.width) + "x" + std::to_string(options.height) + "x" + std::to_string(options.depth),
        "-nolisten", "tcp", "-noreset", "-cc", std::to_string(options.visual_class) };
    arguments.insert(arguments.end(), options.server_arguments.begin(), options.server_arguments.end());
    m_server = start_xvfb_process(arguments, m_number, options.address_space_mb);
}

std::unique_ptr<ChildProcess> start_xvfb_process(std::vector<std::string> arguments, int& number, long address_space_mb)
{
    // The server inherits the write end and prints its number there. The read end is
    // close-on-exec, so only this process holds it once the server runs.
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0)
        throw std::runtime_error("pipe");
    ::fcntl(pipe_fds[0], F_SETFD, FD_CLOEXEC);
    // The server takes a display number that is free, and tells it.
    arguments.insert(arguments.begin(), { "-displayfd", std::to_string(pipe_fds[1]) });
    std::string server = "/usr/bin/Xvfb";
    if (address_space_mb > 0) {
        // prlimit sets the limit and runs the server in its own place.
        arguments.insert(arguments.begin(), { "--as=" + std::to_string(address_space_mb << 20), "--", server });
        server = "/usr/bin/prlimit";
    }
    auto process = std::make_unique<ChildProcess>(server, arguments, std::vector<std::string> {});
    ::close(pipe_fds[1]);
    // This process has closed its own write end by now; otherwise a server that dies early would
    // never bring the end of the pipe, and the read would block.
    std::string told = read_display_number(pipe_fds[0]);
    ::close(pipe_fds[0]);
    if (told.empty())
        throw std::runtime_error("Xvfb did not start");
    number = std::stoi(told);
    return process;
}

void XSession::set_monitors(const std::vector<Monitor>& monitors)
{
    // An empty list leaves the monitors as the server set them up.
    if (monitors.empty())
        return;
    Window root = DefaultRootWindow(m_display);
    XRRScreenResources* resources = XRRGetScreenResources(m_display, root);
    if (!resources || resources->noutput < 1)
        throw std::runtime_error("the server has no RandR output for the monitors");
    int number = 0;
    for (const Monitor& monitor : monitors) {
        // Only the first monitor is tied to the server's output; the others are allocated with no
        // outputs, so one output is enough for any number of monitors.
        bool first = number == 0;
        XRRMonitorInfo* info = XRRAllocateMonitor(m_display, first ? 1 : 0);
        info->name = XInternAtom(m_display, ("monitor-" + std::to_string(number++)).c_str(), False);
        info->primary = monitor.primary;
        info->automatic = False;
        info->x = monitor.x;
        info->y = monitor.y;
        info->width = monitor.width;
        info->height = monitor.height;
        // 96 pixels to the inch.
        info->mwidth = monitor.width * 254 / 960;
        // Multiplying first keeps the whole-number division useful, as 254 / 960 alone would be 0.
        // A height of 1080 gives 274320 / 960, which is 285 mm.
        info->mheight = monitor.height * 254 / 960;
        if (first)
            info->outputs[0] = resources->outputs[0];
        XRRSetMonitor(m_display, root, info);
        XRRFreeMonitors(info);
    }
    XRRFreeScreenResources(resources);
    XSync(m_display, False);
}

// Starts the window manager and waits until it has taken the screen, which
// it tells by setting _NET_SUPPORTING_WM_CHECK on the root window.
void XSession::start_window_manager(const std::string& name)
{
    std::string program = "/usr/bin/" + name;
    std::vector<std::string> arguments;
    if (name == "openbox") {
        arguments = { "--sm-disable" };
    } else if (name == "xfwm4") {
        // xfwm4 reads its settings over a session bus of its own.
        arguments = { "--", program, "--compositor=off", "--sm-client-disable" };
        program = "/usr/bin/dbus-run-session";
    }
    m_window_manager = std::make_unique<ChildProcess>(program, arguments,
        std::vector<std::string> { "DISPLAY=" + display_name() });
    // One deadline covers both waits: the time spent on the announcement is taken from the time
    // left for the probe window.
    auto deadline = std::chrono::steady_clock::now() + 10s;
    bool announced = wait_until([&] {
        return has_property(m_display, DefaultRootWindow(m_display), "_NET_SUPPORTING_WM_CHECK")
            || !m_window_manager->running();
    }, 10s);
    // The wait also ends when the process has exited, so a true result alone does not mean that
    // the window manager is there.
    if (!announced || !m_window_manager->running())
        throw std::runtime_error(name + " did not start");
    wait_until_windows_are_managed(deadline);
}

// A window manager announces itself before it takes windows on, and one
// mapped in between is never taken on (openbox). A probe window is mapped
// again every tenth of a second until the window manager frames it (gives
// it WM_STATE).
void XSession::wait_until_windows_are_managed(std::chrono::steady_clock::time_point deadline)
{
    Window probe = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 10, 10, 0, 0, 0);
    // The change of WM_STATE then arrives as an event and wakes wait_until before its 100 ms are
    // over.
    XSelectInput(m_display, probe, PropertyChangeMask);
    auto managed = [&] { return has_property(m_display, probe, "WM_STATE"); };
    while (!managed()) {
        if (std::chrono::steady_clock::now() >= deadline)
            throw std::runtime_error("the window manager takes no windows on");
        XUnmapWindow(m_display, probe);
        XMapWindow(m_display, probe);
        XSync(m_display, False);
        wait_until(managed, 100ms);
    }
    // Left mapped, the probe would turn up among the viewable windows that tests search.
    XDestroyWindow(m_display, probe);
    XSync(m_display, False);
}

XSession::~XSession()
{
    // Runs before the members are destroyed, so the connection is closed while the server still
    // lives. After kill_server the pointer is null and there is nothing to close.
    if (m_display)
        XCloseDisplay(m_display);
}

std::unique_ptr<ChildProcess> XSession::launch(const std::string& program, std::vector<std::string> environment,
    const std::vector<std::string>& arguments)
{
    environment.push_back("DISPLAY=" + display_name());
    // Sanitized builds of the viewer report leaks; the X and font libraries'
    // own caches are not ours.
    environment.push_back("LSAN_OPTIONS=suppressions=" LSAN_SUPPRESSIONS ":print_suppressions=0");
    // The caller owns the process; letting go of it kills the program and its group.
    return std::make_unique<ChildProcess>(program, arguments, environment);
}

std::vector<Window> XSession::viewable_windows()
{
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    std::vector<Window> found;
    // Children come in stacking order, bottom first, so find_viewable returns the lowest window
    // that matches.
    XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count);
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        // A window that went away since the query fails here and is skipped. The map state is that
        // of the top-level window, which may be a frame, while the client inside it is what gets
        // listed.
        if (XGetWindowAttributes(m_display, children[i], &attributes) && attributes.map_state == IsViewable)
            found.push_back(client_window(m_display, children[i]));
    }
    if (children)
        XFree(children);
    return found;
}

Window XSession::find_viewable(const std::function<bool(Window)>& match)
{
    for (Window window : viewable_windows()) {
        if (match(window))
            return window;
    }
    return None;
}

Window XSession::wait_for_window(const std::function<bool(Window)>& match, std::chrono::milliseconds timeout)
{
    Window found = None;
    // The predicate stores each look in found, so after a timeout it holds None from the last one.
    wait_until([&] { return (found = find_viewable(match)) != None; }, timeout);
    return found;
}

// Takes the events that have come: each new window is watched from now on
// for its properties, its mapping and its geometry, and for windows made
// inside it (a window manager's frame).
void XSession::take_events()
{
    // Events serve mainly to wake the waiting loop. Apart from CreateNotify they are dropped,
    // because the predicates read the state afresh from the server.
    while (XPending(m_display)) {
        XEvent event;
        XNextEvent(m_display, &event);
        if (event.type == CreateNotify) {
            XSelectInput(m_display, event.xcreatewindow.window,
                PropertyChangeMask | StructureNotifyMask | SubstructureNotifyMask);
        }
    }
}

bool XSession::wait_until(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    // Pixels change without an event to tell it; they are looked at again
    // this often.
    constexpr auto RECHECK = 50ms;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        take_events();
        // The windows just watched are read after their selection is in
        // force, so no change between the two goes unseen.
        XSync(m_display, False);
        if (done())
            return true;
        // The clock is checked after the predicate, so even a timeout of 0 looks once.
        auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return false;
        // Reading the state may have queued events already.
        if (XPending(m_display))
            continue;
        // Rounding up matters for poll, which takes whole milliseconds: 0.4 ms left becomes 1,
        // where 0 would spin. With 300 ms left the wait is cut to 50.
        auto wait = std::min<std::chrono::steady_clock::duration>(deadline - now, RECHECK);
        // Xlib's queue is empty at this point. An event already read into it would not make the
        // connection readable, and poll would sleep past it.
        pollfd connection { ConnectionNumber(m_display), POLLIN, 0 };
        ::poll(&connection, 1, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(wait).count()));
    }
}

std::optional<std::string> XSession::read_title(Window window) { return text_property(m_display, window, "WM_NAME"); }

// A missing title and an empty one read the same here; read_title keeps them apart.
std::string XSession::title(Window window) { return read_title(window).value_or(""); }

std::string XSession::icon_name(Window window)
{
    return text_property(m_display, window, "WM_ICON_NAME").value_or("");
}

std::string XSession::class_instance(Window window)
{
    std::string both = text_property(m_display, window, "WM_CLASS").value_or("");
    // WM_CLASS holds the instance and the class, each ended by a NUL: "viewer\0Viewer\0" gives
    // "viewer".
    return both.substr(0, both.find('\0'));
}

Geometry XSession::client_geometry(Window window)
{
    // Zeroed, so a window that is gone reads as 0 x 0 at 0, 0.
    XWindowAttributes attributes {};
    XGetWindowAttributes(m_display, window, &attributes);
    int x = 0, y = 0;
    Window child;
    // The position in the attributes is relative to the parent, which under a window manager can
    // be its frame; translating the origin gives screen coordinates.
    XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), 0, 0, &x, &y, &child);
    return { x, y, attributes.width, attributes.height };
}

std::string XSession::wait_for_title(Window window, const std::function<bool(const std::string&)>& done,
    std::chrono::milliseconds timeout)
{
    std::string last;
    // Keeps each title it tests, so after a timeout the caller gets the last one seen and must
    // check it itself.
    wait_until([&] { return done(last = title(window)); }, timeout);
    return last;
}

// Pixels are returned row by row from the top as 0xRRGGBB. The result is empty when the window is
// gone or the area cannot be read, for instance because it reaches outside the window.
std::vector<std::uint32_t> XSession::capture(Window window, int width, int height)
{
    std::vector<std::uint32_t> pixels;
    XWindowAttributes attributes {};
    XImage* image = nullptr;
    if (XGetWindowAttributes(m_display, window, &attributes))
        image = XGetImage(m_display, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
            AllPlanes, ZPixmap);
    if (!image)
        return pixels;
    // Collects each distinct pixel value once, so a single colormap query answers for the whole
    // picture. Going through the colormap makes palette and direct-color visuals compare alike.
    std::map<unsigned long, std::uint32_t> shown;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            shown.emplace(XGetPixel(image, x, y), 0);
    }
    std::vector<XColor> colors;
    for (const auto& [pixel, rgb] : shown) {
        XColor color {};
        color.pixel = pixel;
        colors.push_back(color);
    }
    XQueryColors(m_display, attributes.colormap, colors.data(), static_cast<int>(colors.size()));
    // The server gives 16 bits per channel, and the high byte is kept: red 0xffff, green 0x8080
    // and blue 0 become 0xff8000.
    for (const XColor& color : colors)
        shown[color.pixel] = static_cast<std::uint32_t>((color.red >> 8) << 16 | (color.green >> 8) << 8 | color.blue >> 8);
    pixels.reserve(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            pixels.push_back(shown[XGetPixel(image, x, y)]);
    }
    XDestroyImage(image);
    return pixels;
}

void XSession::move_pointer(int screen_x, int screen_y)
{
    // XTest input passes through the server like a real device's, so grabs, focus and the window
    // manager act on it.
    XTestFakeMotionEvent(m_display, DefaultScreen(m_display), screen_x, screen_y, CurrentTime);
    XSync(m_display, False);
}

void XSession::button(int number, bool press)
{
    XTestFakeButtonEvent(m_display, static_cast<unsigned>(number), press, CurrentTime);
    XSync(m_display, False);
}

void XSession::key(const char* keysym_name)
{
    // Only the key itself is pressed, with no modifier: the name "A" sends the same key as "a".
    KeyCode code = XKeysymToKeycode(m_display, XStringToKeysym(keysym_name));
    XTestFakeKeyEvent(m_display, code, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, False, CurrentTime);
    XSync(m_display, False);
}

void XSession::close_window(Window window)
{
    // The polite request to close, sent straight to the window without the window manager; the
    // program decides what to do with it. destroy_window, in contrast, leaves it no choice.
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(m_display, window, False, NoEventMask, &event);
    XSync(m_display, False);
}

void XSession::destroy_window(Window window)
{
    XDestroyWindow(m_display, window);
    XSync(m_display, False);
}

void XSession::kill_server()
{
    // Closed before the server dies, since Xlib ends the process when it finds its connection
    // broken. Only a session that started its own Xvfb has m_server, and nothing that uses the
    // display may be called afterwards.
    XCloseDisplay(m_display);
    m_display = nullptr;
    m_server->kill();
}

void XSession::set_resources(const std::string& text)
{
    // Replaces the whole resource text. Xlib reads it when a program opens the display, so it has
    // to be set before launch to take effect.
    XChangeProperty(m_display, DefaultRootWindow(m_display), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    XSync(m_display, False);
}

}
