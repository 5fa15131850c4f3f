// SPDX-License-Identifier: MIT
// What other clients of the same X server can do to the viewer's windows:
// forge the server's events, write its properties, flood it with events.
// Only the server's word counts, and no sender keeps the ticks or the close
// back.
#include "viewer_folder.h"

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <functional>
#include <iostream>
#include <ostream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using namespace e2e;

class OtherClientsTest : public ViewerTest {
protected:
    // Moves the pointer to a new place over the window, where it is now,
    // and waits until the title shows it: by then the viewer has handled
    // every event that came before the move. Whether it did within the time.
    bool title_follows_pointer(Window window, int x, int y, std::chrono::milliseconds timeout = 5s)
    {
        Geometry geometry = session.client_geometry(window);
        session.move_pointer(geometry.x + x, geometry.y + y);
        return parse_status_line(session.wait_for_title(
                   window,
                   [&](const std::string& title) {
                       std::optional<StatusLine> line = parse_status_line(title);
                       return line && line->star_x == x && line->star_y == y;
                   },
                   timeout))
            .has_value();
    }
    // Sends an event that only the server may send, as another client can.
    void forge(Window window, int type)
    {
        XEvent event {};
        event.type = type;
        event.xany.window = window;
        switch (type) {
        case DestroyNotify:
            event.xdestroywindow.event = event.xdestroywindow.window = window;
            break;
        case UnmapNotify:
            event.xunmap.event = event.xunmap.window = window;
            break;
        default:
            break;
        }
        XSendEvent(session.display(), window, False, StructureNotifyMask, &event);
        XSync(session.display(), False);
    }
    bool exists(Window window)
    {
        XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        XWindowAttributes attributes {};
        bool there = XGetWindowAttributes(session.display(), window, &attributes) != 0;
        XSetErrorHandler(previous);
        return there;
    }
};

// A forged DestroyNotify or UnmapNotify says nothing: the viewer goes on,
// and its box stays open until it is dismissed, and then goes.
TEST_F(OtherClientsTest, ForgedStructureEventsAreIgnored)
{
    ViewerFolder folder("forged");
    viewer = folder.launch_keeping_errors(session, folder.copy_viewer());
    Window box = session.wait_for_window([this](Window w) { return session.title(w) == "mapview"; });
    ASSERT_NE(box, None);
    forge(box, DestroyNotify);
    forge(box, UnmapNotify);
    // Escape closes the box; had the forgery been taken, the key would go
    // to no box and the window would stay.
    dismiss_box(box);
    Window window = wait_for_main_window();
    ASSERT_NE(window, None);
    EXPECT_TRUE(session.wait_until([&] { return !exists(box); }, 5s)) << "the box's window was left behind";
    forge(window, DestroyNotify);
    forge(window, UnmapNotify);
    EXPECT_TRUE(title_follows_pointer(window, 30, 40));
    EXPECT_TRUE(viewer->running());
    session.close_window(window);
    EXPECT_EQ(viewer->wait_exit(10s), 0);
    EXPECT_EQ(folder.error_text(), "");
}

// Pointer input that another client sends is no user's: it scrolls nothing.
TEST_F(OtherClientsTest, SentPointerInputIsIgnored)
{
    Window window = start_showing_status();
    ASSERT_NE(window, None);
    auto send = [&](int type, int x, int y, unsigned state) {
        XEvent event {};
        event.type = type;
        event.xbutton.window = window;
        event.xbutton.root = DefaultRootWindow(session.display());
        event.xbutton.x = x;
        event.xbutton.y = y;
        event.xbutton.state = state;
        event.xbutton.button = Button1;
        long mask = type == MotionNotify ? PointerMotionMask : type == ButtonPress ? ButtonPressMask : ButtonReleaseMask;
        XSendEvent(session.display(), window, False, mask, &event);
    };
    send(ButtonPress, 200, 200, 0);
    send(MotionNotify, 100, 100, Button1Mask);
    send(ButtonRelease, 100, 100, Button1Mask);
    XSync(session.display(), False);
    ASSERT_TRUE(title_follows_pointer(window, 30, 40));
    std::optional<StatusLine> line = parse_status_line(session.title(window));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->mx, 0);
    EXPECT_EQ(line->my, 0);
}

// _NET_FRAME_EXTENTS written by another client with no window manager: a
// frame that leaves the window no room on the screen, or of a negative
// size, is none, and the window stays where it is; a frame that may be one
// places it by its size.
TEST_F(OtherClientsTest, FrameExtentsOutsideTheScreenAreNotTaken)
{
    Window window = start_showing_status();
    ASSERT_NE(window, None);
    Atom extents = XInternAtom(session.display(), "_NET_FRAME_EXTENTS", False);
    const long width = DisplayWidth(session.display(), 0), height = DisplayHeight(session.display(), 0);
    struct Case {
        long left, right, top, bottom;
        int x, y; // where the client area is then
    } cases[] = {
        { 40000, 0, 40000, 0, LEFT, TOP },
        { -5, -5, -5, -5, LEFT, TOP },
        { width, 0, height, 0, LEFT, TOP },
        { 0, width - 400, 30, 0, LEFT, TOP },
        { 2000, 0, 30, 0, LEFT, TOP },
        { 4, 4, 20, 4, LEFT + 4, TOP + 20 },
    };
    int step = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + ", " + std::to_string(c.top));
        long values[4] = { c.left, c.right, c.top, c.bottom };
        XChangeProperty(session.display(), window, extents, XA_CARDINAL, 32, PropModeReplace,
            reinterpret_cast<unsigned char*>(values), 4);
        XSync(session.display(), False);
        ++step;
        ASSERT_TRUE(title_follows_pointer(window, 10 + step, 10));
        EXPECT_TRUE(session.wait_until(
            [&] {
                Geometry geometry = session.client_geometry(window);
                return geometry.x == c.x && geometry.y == c.y;
            },
            2s))
            << session.client_geometry(window).x << "," << session.client_geometry(window).y;
    }
}

// How another client floods the viewer with events, one request at a time
// as fast as its connection takes them.
struct Flood {
    const char* name;
    std::function<void(Display*, Window, long n)> request;
};

void PrintTo(const Flood& flood, std::ostream* out) { *out << flood.name; }

// Three clients flooding one window, each over a connection of its own,
// until stopped; then each waits until the server has taken all it sent.
class Flooders {
public:
    Flooders(const XSession& session, Window window, const Flood& flood)
    {
        for (int i = 0; i < 3; ++i) {
            Display* display = XOpenDisplay(session.display_name().c_str());
            if (!display)
                throw std::runtime_error("a flooder cannot connect");
            m_threads.emplace_back([this, display, window, flood] {
                for (long n = 0; !m_stop; ++n) {
                    flood.request(display, window, n);
                    if (n % 1024 == 0)
                        XFlush(display);
                    ++m_sent;
                }
                XCloseDisplay(display);
            });
        }
    }
    ~Flooders() { stop(); }
    Flooders(const Flooders&) = delete;
    Flooders& operator=(const Flooders&) = delete;

    long sent() const { return m_sent; }
    void stop()
    {
        m_stop = true;
        for (std::thread& thread : m_threads)
            thread.join();
        m_threads.clear();
    }

private:
    std::atomic<bool> m_stop = false;
    std::atomic<long> m_sent = 0;
    std::vector<std::thread> m_threads;
};

// A client that takes no events, so that no flood's backlog stands between
// it and the server's answers: it moves the pointer and reads the title.
class QuietWatcher {
public:
    explicit QuietWatcher(const XSession& session)
        : m_display(XOpenDisplay(session.display_name().c_str()))
    {
        if (!m_display)
            throw std::runtime_error("the watcher cannot connect");
    }
    ~QuietWatcher() { XCloseDisplay(m_display); }
    QuietWatcher(const QuietWatcher&) = delete;
    QuietWatcher& operator=(const QuietWatcher&) = delete;

    // Moves the pointer over the client area, a pixel further each time,
    // and reads the title after each move, for the time given: the longest
    // the title stayed the same. The ticks show every new place, so that is
    // about the longest gap between two ticks.
    std::chrono::steady_clock::duration longest_still_title(
        Window window, const Geometry& client, std::chrono::seconds watched)
    {
        std::string last;
        auto start = std::chrono::steady_clock::now(), changed = start;
        std::chrono::steady_clock::duration longest {};
        for (int step = 0; std::chrono::steady_clock::now() - start < watched; ++step) {
            XTestFakeMotionEvent(
                m_display, DefaultScreen(m_display), client.x + 20 + step % 400, client.y + 60, CurrentTime);
            char* name = nullptr;
            std::string title;
            if (XFetchName(m_display, window, &name) && name) {
                title = name;
                XFree(name);
            }
            auto now = std::chrono::steady_clock::now();
            if (title != last) {
                longest = std::max(longest, now - changed);
                changed = now;
                last = title;
            }
            std::this_thread::sleep_for(2ms);
        }
        return std::max(longest, std::chrono::steady_clock::now() - changed);
    }

private:
    Display* m_display;
};

class FloodTest : public OtherClientsTest, public ::testing::WithParamInterface<Flood> {
protected:
    static long ms(std::chrono::steady_clock::duration d)
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
    }
};

// Through 3 s of three clients' flood the title shows the moving pointer
// and stands still for half a second at most: the ticks keep coming. Then the
// title follows within 1.5 s, and a close ends the viewer with exit code 0
// within 1 s: the events are taken at the speed they come, and a due tick
// waits for no more than those that were waiting.
TEST_P(FloodTest, TicksAndTheCloseKeepComing)
{
    Window window = start_showing_status();
    ASSERT_NE(window, None);
    Geometry client = session.client_geometry(window);
    QuietWatcher watcher(session);
    Flooders flooders(session, window, GetParam());
    std::chrono::steady_clock::duration longest = watcher.longest_still_title(window, client, 3s);
    EXPECT_LE(longest, 500ms) << "the title stood still for " << ms(longest) << " ms";
    flooders.stop();
    // The test's own connection was sent the flood's events too: they go,
    // so that it sees the viewer's title as it changes.
    XSync(session.display(), True);
    auto moved = std::chrono::steady_clock::now();
    EXPECT_TRUE(title_follows_pointer(window, 70, 80, 1500ms))
        << "after " << flooders.sent() << " requests: " << session.title(window);
    auto closed = std::chrono::steady_clock::now();
    session.close_window(window);
    EXPECT_EQ(viewer->wait_exit(1s), 0);
    auto ended = std::chrono::steady_clock::now();
    std::cout << GetParam().name << ": " << flooders.sent() << " requests; title still for "
              << ms(longest) << " ms at most; title " << ms(closed - moved) << " ms, close " << ms(ended - closed)
              << " ms\n";
    EXPECT_EQ(viewer->wait_exit(10s), 0);
}

// SIGTERM in the middle of a flood ends the viewer through its normal
// shutdown within a second, with exit code 0, as the close does: the
// deadline that ends a blocked viewer as promptly is held off (SIGALRM
// blocked, as a child inherits the mask), so only the loop's serving the
// signal and the shutdown's not waiting on the flood's backlog can end it.
TEST_P(FloodTest, SessionEndIsServedDuringTheFlood)
{
    sigset_t alarm, previous;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    pthread_sigmask(SIG_BLOCK, &alarm, &previous);
    Window window = start_showing_status();
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    ASSERT_NE(window, None);
    Flooders flooders(session, window, GetParam());
    ASSERT_TRUE(title_follows_pointer(window, 20, 60, 10s));
    auto signalled = std::chrono::steady_clock::now();
    ::kill(viewer->pid(), SIGTERM);
    EXPECT_EQ(viewer->wait_exit(1s), 0);
    std::cout << GetParam().name << ": ended " << ms(std::chrono::steady_clock::now() - signalled)
              << " ms after SIGTERM, " << flooders.sent() << " requests sent\n";
}

void write_property(Display* display, Window window, const char* name, Atom type, std::vector<long> values)
{
    XChangeProperty(display, window, XInternAtom(display, name, False), type, 32, PropModeReplace,
        reinterpret_cast<unsigned char*>(values.data()), static_cast<int>(values.size()));
}

INSTANTIATE_TEST_SUITE_P(OtherClientsTest, FloodTest,
    ::testing::Values(
        Flood { "_NET_WM_STATE",
            [](Display* display, Window window, long n) {
                Atom above = XInternAtom(display, "_NET_WM_STATE_ABOVE", False);
                write_property(display, window, "_NET_WM_STATE", XA_ATOM,
                    n % 2 ? std::vector<long> { static_cast<long>(above) } : std::vector<long> {});
            } },
        Flood { "_NET_FRAME_EXTENTS",
            [](Display* display, Window window, long n) {
                write_property(display, window, "_NET_FRAME_EXTENTS", XA_CARDINAL, { n % 3, n % 3, 20 + n % 3, n % 3 });
            } },
        Flood { "moves and resizes", [](Display* display, Window window, long n) {
                   XMoveResizeWindow(display, window, 100 + static_cast<int>(n % 50), 100,
                       400 + static_cast<unsigned>(n % 100), 400);
               } }));

}
