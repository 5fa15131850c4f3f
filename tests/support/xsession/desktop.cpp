// SPDX-License-Identifier: MIT
#include "desktop.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace e2e {

namespace {

// The 32-bit items of a property, as longs; empty when it is not there.
std::vector<long> long_items(Display* display, Window window, const char* name, Atom type)
{
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> items;
    // A property that is missing, or has another type or format, gives an empty list and not an
    // error. At most 1 << 20 items are read.
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1 << 20, False, type, &actual,
            &format, &count, &after, &data)
            == Success
        && data && format == 32) {
        // Xlib returns format 32 data as an array of long, even where long has 64 bits, so the
        // items must not be read as 32-bit integers.
        const long* values = reinterpret_cast<const long*>(data);
        items.assign(values, values + count);
    }
    // Xlib can allocate data even when the type does not match or there are no items, so it is
    // freed whether or not anything was copied.
    if (data)
        XFree(data);
    return items;
}

}

std::array<long, 4> frame_extents(XSession& session, Window window)
{
    std::vector<long> items = long_items(session.display(), window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    // Entries the property does not supply stay 0, so a window without the property looks like one
    // with a frame of no width.
    std::array<long, 4> extents {};
    for (std::size_t i = 0; i < items.size() && i < 4; ++i)
        extents[i] = items[i];
    return extents;
}

std::vector<std::string> atom_names(XSession& session, Window window, const char* property)
{
    std::vector<std::string> names;
    for (long atom : long_items(session.display(), window, property, XA_ATOM)) {
        char* name = XGetAtomName(session.display(), static_cast<Atom>(atom));
        // An atom the server cannot name is left out, so the result can be shorter than the
        // property.
        if (name) {
            names.emplace_back(name);
            XFree(name);
        }
    }
    return names;
}

std::vector<std::pair<long, long>> icon_sizes(XSession& session, Window window)
{
    std::vector<long> items = long_items(session.display(), window, "_NET_WM_ICON", XA_CARDINAL);
    std::vector<std::pair<long, long>> sizes;
    // Each picture is stored as width, height and then width * height pixels. A 16 x 16 picture
    // takes 2 + 256 = 258 items, so the next one starts at index 258.
    for (std::size_t at = 0; at + 2 <= items.size();) {
        long width = items[at], height = items[at + 1];
        // A size that is not positive ends the walk, as the step could otherwise stand still: -1
        // by 2 would advance by 2 - 2 = 0 and loop for ever.
        if (width <= 0 || height <= 0)
            break;
        sizes.emplace_back(width, height);
        at += 2 + static_cast<std::size_t>(width * height);
    }
    return sizes;
}

Window transient_for(XSession& session, Window window)
{
    Window owner = None;
    if (!XGetTransientForHint(session.display(), window, &owner))
        return None;
    return owner;
}

Window active_window(XSession& session)
{
    Display* display = session.display();
    std::vector<long> items = long_items(display, DefaultRootWindow(display), "_NET_ACTIVE_WINDOW", XA_WINDOW);
    // None stands both for a root window without the property and for a property that itself says
    // no window is active.
    return items.empty() ? None : static_cast<Window>(items[0]);
}

bool is_iconic(XSession& session, Window window)
{
    Display* display = session.display();
    Atom wm_state = XInternAtom(display, "WM_STATE", False);
    // The property's type is the WM_STATE atom as well, not XA_CARDINAL, and its first item is the
    // state.
    std::vector<long> items = long_items(display, window, "WM_STATE", wm_state);
    return !items.empty() && items[0] == IconicState;
}

void send_to_window_manager(XSession& session, Window window, const char* type, std::array<long, 5> data)
{
    Display* display = session.display();
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, type, False);
    event.xclient.format = 32;
    for (std::size_t i = 0; i < data.size(); ++i)
        event.xclient.data.l[i] = data[i];
    // The event goes to the root window, but window names the one it is about. The two masks make
    // the server deliver it to the window manager, which selects for them on the root.
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    // Waits until the server has handled the event, not until the window manager has acted on it,
    // so a caller still has to wait for the effect.
    XSync(display, False);
}

void request_state(XSession& session, Window window, long action, const char* first, const char* second)
{
    Display* display = session.display();
    long one = static_cast<long>(XInternAtom(display, first, False));
    // A 0 in the second place tells the window manager that only one state is to change.
    long two = second ? static_cast<long>(XInternAtom(display, second, False)) : 0;
    // Source 2: a pager or taskbar, acting for the user.
    send_to_window_manager(session, window, "_NET_WM_STATE", { action, one, two, 2, 0 });
}

void request_close(XSession& session, Window window)
{
    send_to_window_manager(session, window, "_NET_CLOSE_WINDOW", { CurrentTime, 2, 0, 0, 0 });
}

void request_activate(XSession& session, Window window)
{
    // The source indication comes first here and the time second, the reverse of
    // _NET_CLOSE_WINDOW.
    send_to_window_manager(session, window, "_NET_ACTIVE_WINDOW", { 2, CurrentTime, 0, 0, 0 });
}

void request_iconify(XSession& session, Window window)
{
    send_to_window_manager(session, window, "WM_CHANGE_STATE", { IconicState, 0, 0, 0, 0 });
}

void request_resize(XSession& session, Window window, unsigned width, unsigned height)
{
    XResizeWindow(session.display(), window, width, height);
    XSync(session.display(), False);
}

}
