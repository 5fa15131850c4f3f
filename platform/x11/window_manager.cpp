// SPDX-License-Identifier: MIT
#include "window_manager.h"

#include <X11/Xatom.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <poll.h>
#include <string>

namespace platform {

namespace {

// The 32-bit items of a window's property; none when it is not there.
std::vector<long> property_items(const X11Connection& x, Window window, Atom property, Atom type)
{
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> items;
    if (XGetWindowProperty(x.queries, window, property, 0, 64, False, type, &actual, &format, &count, &after, &data)
            == Success
        && data && format == 32) {
        const long* values = reinterpret_cast<const long*>(data);
        items.assign(values, values + count);
    }
    if (data)
        XFree(data);
    return items;
}

// The window's ancestor that is a child of the root: its frame, under a
// window manager that frames it.
Window top_level_of(const X11Connection& x, Window window)
{
    Window root = None, parent = None, *children = nullptr;
    unsigned count = 0;
    while (XQueryTree(x.queries, window, &root, &parent, &children, &count) && parent != root && parent != None) {
        if (children)
            XFree(children);
        children = nullptr;
        window = parent;
    }
    if (children)
        XFree(children);
    return window;
}

bool offers_frame_extents_before_mapping(const X11Connection& x)
{
    std::vector<long> supported = property_items(x, x.root, x.atoms.net_supported, XA_ATOM);
    return std::find(supported.begin(), supported.end(), static_cast<long>(x.atoms.net_request_frame_extents))
        != supported.end();
}

// Waits until the window's frame extents change, or the deadline passes;
// other events stay queued for the event loop.
bool wait_for_frame_extents(const X11Connection& x, Window window, std::chrono::steady_clock::time_point deadline)
{
    Atom extents = x.atoms.net_frame_extents;
    for (;;) {
        XEvent event;
        while (XCheckTypedWindowEvent(x.display, window, PropertyNotify, &event)) {
            if (event.xproperty.atom == extents)
                return true;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd connection { ConnectionNumber(x.display), POLLIN, 0 };
        if (::poll(&connection, 1, static_cast<int>(left.count())) > 0)
            XEventsQueued(x.display, QueuedAfterReading);
    }
}

// The name the window manager gives itself on its check window
// (_NET_SUPPORTING_WM_CHECK), or empty.
std::string window_manager_name(const X11Connection& x)
{
    std::vector<long> checks = property_items(x, x.root, x.atoms.net_supporting_wm_check, XA_WINDOW);
    if (checks.empty())
        return {};
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string text;
    if (XGetWindowProperty(x.queries, static_cast<Window>(checks[0]), x.atoms.net_wm_name, 0, 64, False,
            x.atoms.utf8_string, &actual, &format,
            &count, &after, &data)
            == Success
        && data && format == 8)
        text.assign(reinterpret_cast<const char*>(data), count);
    if (data)
        XFree(data);
    return text;
}

// kwin ties a taskbar's minimise to the permission for the title bar's
// button (kwin 5.27), so the main window keeps it there; other window
// managers minimise from the taskbar whatever the hints say, and draw the
// button only where it is permitted (openbox 3.6, xfwm4 4.18).
bool minimise_needs_permission(const X11Connection& x)
{
    return window_manager_name(x) == "KWin";
}

// _NET_WM_STATE remove, as the application (source 1) asks it.
void request_state_removal(const X11Connection& x, Window window, Atom state)
{
    constexpr long REMOVE = 0, FROM_APPLICATION = 1;
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = x.atoms.net_wm_state;
    event.xclient.format = 32;
    event.xclient.data.l[0] = REMOVE;
    event.xclient.data.l[1] = static_cast<long>(state);
    event.xclient.data.l[3] = FROM_APPLICATION;
    XSendEvent(x.display, x.root, False, SubstructureRedirectMask | SubstructureNotifyMask,
        &event);
}

}

void ask_for_dialog_frame(const X11Connection& x, Window window, FrameFor kind)
{
    // The Motif window manager hints, as Motif's MwmUtil.h numbers them.
    constexpr unsigned long MWM_HINTS_FUNCTIONS = 1, MWM_HINTS_DECORATIONS = 2;
    constexpr unsigned long MWM_FUNC_MOVE = 4, MWM_FUNC_MINIMIZE = 8, MWM_FUNC_CLOSE = 32;
    constexpr unsigned long MWM_DECOR_BORDER = 2, MWM_DECOR_TITLE = 8;
    struct {
        unsigned long flags, functions, decorations;
        long input_mode;
        unsigned long status;
    } hints { MWM_HINTS_FUNCTIONS | MWM_HINTS_DECORATIONS,
        MWM_FUNC_MOVE | MWM_FUNC_CLOSE
            | (kind == FrameFor::MainWindow && minimise_needs_permission(x) ? MWM_FUNC_MINIMIZE : 0),
        MWM_DECOR_BORDER | MWM_DECOR_TITLE, 0, 0 };
    Atom motif = x.atoms.motif_wm_hints;
    XChangeProperty(x.display, window, motif, motif, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&hints), 5);
}

std::optional<FrameOffset> frame_offset_before_mapping(const X11Connection& x, int width, int height)
{
    if (!offers_frame_extents_before_mapping(x))
        return std::nullopt;
    // A stand-in with the window's size and frame hints, never mapped.
    Window stand_in = XCreateSimpleWindow(x.display, x.root, 0, 0, static_cast<unsigned>(width),
        static_cast<unsigned>(height), 0, 0, 0);
    XSelectInput(x.display, stand_in, PropertyChangeMask);
    XSizeHints size {};
    size.flags = PMinSize | PMaxSize;
    size.min_width = size.max_width = width;
    size.min_height = size.max_height = height;
    XSetWMNormalHints(x.display, stand_in, &size);
    ask_for_dialog_frame(x, stand_in, FrameFor::MainWindow);
    XEvent request {};
    request.xclient.type = ClientMessage;
    request.xclient.window = stand_in;
    request.xclient.message_type = x.atoms.net_request_frame_extents;
    request.xclient.format = 32;
    XSendEvent(x.display, x.root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush(x.display);
    // A window manager that says it offers this answers within a few round
    // trips; the bound keeps a silent one from holding the window back.
    constexpr auto BOUND = std::chrono::milliseconds(250);
    std::optional<FrameOffset> offset;
    if (wait_for_frame_extents(x, stand_in, std::chrono::steady_clock::now() + BOUND))
        offset = frame_offset(x, stand_in, width, height);
    XDestroyWindow(x.display, stand_in);
    return offset;
}

std::optional<FrameOffset> frame_offset(const X11Connection& x, Window window, int width, int height)
{
    // Left, right, top, bottom.
    std::vector<long> extents = property_items(x, window, x.atoms.net_frame_extents, XA_CARDINAL);
    if (extents.size() != 4 || (extents[0] == 0 && extents[2] == 0))
        return std::nullopt;
    // Any client may write the property: a frame of a negative size, or
    // one that leaves the framed window no room on the screen, is none that
    // a window manager drew.
    const long screen_width = DisplayWidth(x.display, x.screen), screen_height = DisplayHeight(x.display, x.screen);
    if (std::any_of(extents.begin(), extents.end(), [](long extent) { return extent < 0; })
        || extents[0] + extents[1] > screen_width - width || extents[2] + extents[3] > screen_height - height)
        return std::nullopt;
    return FrameOffset { static_cast<int>(extents[0]), static_cast<int>(extents[2]) };
}

std::optional<FrameOffset> frame_offset_in_x_pixels(const X11Connection& x, Window window, FrameOffset published)
{
    Window frame = top_level_of(x, window);
    if (frame == window)
        return std::nullopt;
    int left = 0, top = 0;
    Window child = None;
    XTranslateCoordinates(x.queries, window, frame, 0, 0, &left, &top, &child);
    if (published.top <= 0 || top <= published.top || top % published.top != 0)
        return published;
    int factor = top / published.top;
    if (left != published.left * factor)
        return published;
    return FrameOffset { left, top };
}

std::vector<Atom> size_changing_states(const X11Connection& x, Window window)
{
    const X11Atoms& atoms = x.atoms;
    std::vector<long> states = property_items(x, window, atoms.net_wm_state, XA_ATOM);
    std::vector<Atom> found;
    for (Atom state : { atoms.net_wm_state_fullscreen, atoms.net_wm_state_maximized_vert,
             atoms.net_wm_state_maximized_horz }) {
        if (std::find(states.begin(), states.end(), static_cast<long>(state)) != states.end())
            found.push_back(state);
    }
    return found;
}

void take_back_size_changing_states(const X11Connection& x, Window window)
{
    for (Atom state : size_changing_states(x, window))
        request_state_removal(x, window, state);
}

ManagedState managed_state(const X11Connection& x, Window window)
{
    constexpr long NORMAL_STATE = 1, ICONIC_STATE = 3;
    std::vector<long> state = property_items(x, window, x.atoms.wm_state, x.atoms.wm_state);
    if (state.empty())
        return ManagedState::Withdrawn;
    return state[0] == ICONIC_STATE ? ManagedState::Iconic
        : state[0] == NORMAL_STATE  ? ManagedState::Normal
                                    : ManagedState::Withdrawn;
}

std::optional<int> desktop_pixels_per_inch(const X11Connection& x)
{
    const char* resources = XResourceManagerString(x.display);
    if (!resources)
        return std::nullopt;
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resources);
    std::optional<int> pixels_per_inch;
    char* type = nullptr;
    XrmValue value {};
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
        char* end = nullptr;
        double dpi = std::strtod(value.addr, &end);
        if (end != value.addr && dpi >= 1 && dpi <= 10000)
            pixels_per_inch = static_cast<int>(std::lround(dpi));
    }
    XrmDestroyDatabase(database);
    return pixels_per_inch;
}

}
