// SPDX-License-Identifier: MIT
#include "window_manager.h"

#include <FL/platform.H>
#include <X11/Xatom.h>
#include <X11/Xresource.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace platform {

namespace {

// The 32-bit items of a window's property; none when it is not there.
std::vector<long> property_items(Window window, Atom property, Atom type)
{
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> items;
    if (XGetWindowProperty(fl_display, window, property, 0, 64, False, type, &actual, &format, &count, &after, &data)
            == Success
        && data && format == 32) {
        const long* values = reinterpret_cast<const long*>(data);
        items.assign(values, values + count);
    }
    if (data)
        XFree(data);
    return items;
}

WindowManagerAtoms intern_atoms()
{
    std::array<const char*, 6> names { "_MOTIF_WM_HINTS", "_NET_FRAME_EXTENTS", "_NET_WM_STATE",
        "_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ" };
    std::array<Atom, 6> atoms {};
    XInternAtoms(fl_display, const_cast<char**>(names.data()), static_cast<int>(names.size()), False, atoms.data());
    return { atoms[0], atoms[1], atoms[2], atoms[3], atoms[4], atoms[5] };
}

// _NET_WM_STATE remove, as the application (source 1) asks it.
void request_state_removal(Window window, Atom state)
{
    constexpr long REMOVE = 0, FROM_APPLICATION = 1;
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = window_manager_atoms().state;
    event.xclient.format = 32;
    event.xclient.data.l[0] = REMOVE;
    event.xclient.data.l[1] = static_cast<long>(state);
    event.xclient.data.l[3] = FROM_APPLICATION;
    XSendEvent(fl_display, RootWindow(fl_display, fl_screen), False, SubstructureRedirectMask | SubstructureNotifyMask,
        &event);
}

}

const WindowManagerAtoms& window_manager_atoms()
{
    static const WindowManagerAtoms atoms = intern_atoms();
    return atoms;
}

void ask_for_dialog_frame(Window window)
{
    // The Motif window manager hints, as Motif's MwmUtil.h numbers them.
    constexpr unsigned long MWM_HINTS_FUNCTIONS = 1, MWM_HINTS_DECORATIONS = 2;
    constexpr unsigned long MWM_FUNC_MOVE = 4, MWM_FUNC_MINIMIZE = 8, MWM_FUNC_CLOSE = 32;
    constexpr unsigned long MWM_DECOR_BORDER = 2, MWM_DECOR_TITLE = 8;
    struct {
        unsigned long flags, functions, decorations;
        long input_mode;
        unsigned long status;
    } hints { MWM_HINTS_FUNCTIONS | MWM_HINTS_DECORATIONS, MWM_FUNC_MOVE | MWM_FUNC_MINIMIZE | MWM_FUNC_CLOSE,
        MWM_DECOR_BORDER | MWM_DECOR_TITLE, 0, 0 };
    Atom motif = window_manager_atoms().motif_hints;
    XChangeProperty(fl_display, window, motif, motif, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&hints), 5);
}

std::optional<FrameOffset> frame_offset(Window window)
{
    // Left, right, top, bottom.
    std::vector<long> extents = property_items(window, window_manager_atoms().frame_extents, XA_CARDINAL);
    if (extents.size() != 4 || (extents[0] == 0 && extents[2] == 0))
        return std::nullopt;
    return FrameOffset { static_cast<int>(extents[0]), static_cast<int>(extents[2]) };
}

void take_back_size_changing_states(Window window)
{
    const WindowManagerAtoms& atoms = window_manager_atoms();
    std::vector<long> states = property_items(window, atoms.state, XA_ATOM);
    for (Atom state : { atoms.fullscreen, atoms.maximized_vert, atoms.maximized_horz }) {
        if (std::find(states.begin(), states.end(), static_cast<long>(state)) != states.end())
            request_state_removal(window, state);
    }
}

std::optional<int> desktop_pixels_per_inch(Display* display)
{
    const char* resources = XResourceManagerString(display);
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
