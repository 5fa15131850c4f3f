// SPDX-License-Identifier: MIT
// What the layer's classes need from a windowing system. The X11 system
// and the Win32 system implement it for the program; tests put in fakes.
#pragma once

#include "bmp/picture.h"
#include "classes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

// A picture held by the display server, made once from decoded pixels, of
// their size.
class NativePicture {
public:
    explicit NativePicture(const bmp::Picture& made_from)
        : width(made_from.width)
        , height(made_from.height)
    {
    }
    virtual ~NativePicture() = default;

    const int width, height;
};

class TimerPeer {
public:
    virtual ~TimerPeer() = default;
};

enum class PointerAction { Press, Release, Move };
enum class PhysicalButton { Left, Middle, Right, Other };

// One pointer event as the system reports it, in client coordinates.
struct PointerInput {
    PointerAction action = PointerAction::Move;
    PhysicalButton button = PhysicalButton::Other;
    int x = 0;
    int y = 0;
    bool inside_client = false;
    bool double_click = false;
    // The keys and buttons held: ssShift, ssAlt, ssCtrl, ssLeft, ssRight,
    // ssMiddle.
    TShiftState held = 0;
};

// What a system window reports to the one who made it.
class WindowEvents {
public:
    virtual void pointer_input(const PointerInput& input) = 0;
    // The user asked to close the window (its close button, the taskbar).
    virtual void close_requested() = 0;
    // The system ended the window's pointer capture otherwise than by the
    // left release (another window took the pointer): no release is
    // reported for it.
    virtual void capture_lost() = 0;

protected:
    ~WindowEvents() = default;
};

struct WindowSettings {
    int left = 0;
    int top = 0;
    int client_width = 0;
    int client_height = 0;
    std::uint32_t color = 0; // 0x00RRGGBB
    std::string caption;
};

// One system window. The drawing surface is obtained once and held until
// the event that drew on it has been handled.
class WindowPeer {
public:
    virtual ~WindowPeer() = default;
    virtual void set_title(const std::string& title) = 0;
    virtual void show() = 0;
    // False when the window cannot be drawn on now: Win32's GetDC can fail
    // (and the tests' fault decorator says so on purpose); the X11
    // system's windows always can (a window not shown yet draws nothing).
    virtual bool obtain_surface() = 0;
    virtual void release_surface() = 0;
    // Copies the part (source_x, source_y, width, height) of a picture to
    // (x, y); the caller has already clipped it to the client area.
    virtual void copy_picture(const NativePicture& picture, int source_x, int source_y, int width, int height, int x,
        int y)
        = 0;
    virtual void release_pointer_capture() = 0;
};

// The resolution the stored window definitions are made at, and the one a
// screen that tells no size of its own is taken at.
inline constexpr int DESIGN_PIXELS_PER_INCH = 96;

class WindowSystem {
public:
    virtual ~WindowSystem() = default;
    // Vertical resolution of the screen, in pixels per inch.
    virtual int screen_pixels_per_inch() = 0;
    virtual std::unique_ptr<WindowPeer> create_window(WindowEvents& events, const WindowSettings& settings) = 0;
    // Calls tick every interval; nullptr when no timer can be had (Win32's
    // SetTimer can refuse, and the tests' fault decorator does on purpose;
    // the X11 system's loop always has one).
    virtual std::unique_ptr<TimerPeer> start_timer(unsigned interval_ms, std::function<void()> tick) = 0;
    // nullptr for an empty picture, which shows nothing; raises
    // EOutOfResources when the system cannot hold this one.
    virtual std::unique_ptr<NativePicture> upload_picture(const bmp::Picture& picture) = 0;
    // A modal box that keeps dispatching the thread's events until OK, or
    // until the session ends.
    virtual void show_message_box(const std::string& caption, const std::string& text) = 0;
    // Calls ended, from the event loop, when the desktop session ends the
    // program (a system without sessions never does); boxes close then and
    // open no more.
    virtual void report_session_end(std::function<void()> ended) { (void)ended; }
    // Waits for the next events and dispatches them.
    virtual void wait_and_dispatch() = 0;
};

}
