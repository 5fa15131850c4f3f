// SPDX-License-Identifier: MIT
#include "top_level_window.h"

#include "application_icon.h"

#include <X11/Xatom.h>
#include <cctype>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// Creates a top-level window and writes the properties that describe it to the window manager.
// create_top_level makes the window first, since every helper needs its id, then sets class, size,
// hints, protocols, names, icon and type, and returns it still unmapped, so that all of it is in
// place when the window is mapped. The helpers share no state beyond the connection and its atoms.
// set_window_title also serves later title changes, and is_close_request recognises the message
// that the protocols entry asks for.
void set_utf8_property(const X11Connection& x, Window window, Atom property, const std::string& text)
{
    XChangeProperty(x.display, window, property, x.atoms.utf8_string, 8, PropModeReplace,
        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
}

// As a text property of the locale-independent kinds: STRING where the
// text is Latin-1, compound text otherwise.
void set_text_property(const X11Connection& x, Window window, Atom property, const std::string& text)
{
    char* list[] = { const_cast<char*>(text.c_str()) };
    XTextProperty value {};
    // Only negative results are failures; a positive one counts characters that could not be
    // converted, and the value is still filled in and has to be freed.
    if (Xutf8TextListToTextProperty(x.display, list, 1, XStdICCTextStyle, &value) < Success)
        return;
    XSetTextProperty(x.display, window, &value, property);
    XFree(value.value);
}

// Xlib takes items of format 32 as C longs, even where a long has 64 bits; Atom is an unsigned
// long, so the vector can be passed as it is.
void set_atoms(const X11Connection& x, Window window, Atom property, const std::vector<Atom>& atoms)
{
    XChangeProperty(x.display, window, property, XA_ATOM, 32, PropModeReplace,
        reinterpret_cast<const unsigned char*>(atoms.data()), static_cast<int>(atoms.size()));
}

// The class the desktop's entry names (StartupWMClass): the application
// title, its class capitalised.
void set_class(const X11Connection& x, Window window)
{
    // A title of "viewer" gives the instance "viewer" and the class "Viewer"; only the first byte
    // changes.
    std::string instance = x.application_title, class_name = instance;
    if (!class_name.empty())
        class_name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(class_name[0])));
    XClassHint hint { instance.data(), class_name.data() };
    XSetClassHint(x.display, window, &hint);
}

// A fixed size, the place the program gives (honoured as the user's), and
// static gravity: the window manager puts the client area at the place.
void set_fixed_size(const X11Connection& x, Window window, const TopLevelSettings& settings)
{
    XSizeHints size {};
    size.flags = USPosition | PPosition | PMinSize | PMaxSize | PWinGravity;
    size.x = settings.x;
    size.y = settings.y;
    // Equal minimum and maximum sizes are how a client says that its window cannot be resized.
    size.min_width = size.max_width = settings.width;
    size.min_height = size.max_height = settings.height;
    size.win_gravity = StaticGravity;
    XSetWMNormalHints(x.display, window, &size);
}

void set_icon(const X11Connection& x, Window window)
{
    // Built at the first call and kept for every later window; an empty icon leaves the property
    // unset.
    static const std::vector<long> icon = application_icon_property();
    if (!icon.empty())
        XChangeProperty(x.display, window, x.atoms.net_wm_icon, XA_CARDINAL, 32, PropModeReplace,
            reinterpret_cast<const unsigned char*>(icon.data()), static_cast<int>(icon.size()));
}

}

Window create_top_level(const X11Connection& x, const TopLevelSettings& settings)
{
    XSetWindowAttributes attributes {};
    attributes.background_pixel = pixel_of(x, settings.background);
    // A window whose depth differs from its parent's cannot inherit the border, and one with
    // another visual needs a matching colormap. Without these two values the server could refuse
    // the window with BadMatch.
    attributes.border_pixel = 0;
    attributes.colormap = x.colormap;
    attributes.event_mask = settings.events | StructureNotifyMask | PropertyChangeMask;
    Window window = XCreateWindow(x.display, x.root, settings.x, settings.y, static_cast<unsigned>(settings.width),
        static_cast<unsigned>(settings.height), 0, x.visual.depth, InputOutput, x.visual.visual,
        CWBackPixel | CWBorderPixel | CWColormap | CWEventMask, &attributes);
    set_class(x, window);
    set_fixed_size(x, window, settings);
    XWMHints hints {};
    hints.flags = InputHint | StateHint;
    // Asks the window manager to give the window the keyboard focus.
    hints.input = True;
    hints.initial_state = NormalState;
    XSetWMHints(x.display, window, &hints);
    Atom protocols[] = { x.atoms.wm_delete_window };
    XSetWMProtocols(x.display, window, protocols, 1);
    // Widened to long because Xlib reads a whole long for one item of format 32; a pid_t would be
    // too small.
    long pid = ::getpid();
    XChangeProperty(x.display, window, x.atoms.net_wm_pid, XA_CARDINAL, 32, PropModeReplace,
        reinterpret_cast<const unsigned char*>(&pid), 1);
    set_text_property(x, window, XA_WM_ICON_NAME, x.application_title);
    set_utf8_property(x, window, x.atoms.net_wm_icon_name, x.application_title);
    set_window_title(x, window, settings.title);
    set_icon(x, window);
    // A modal window without an owner is a dialog too, but gets no transient hint below.
    bool dialog = settings.owner != None || settings.modal;
    set_atoms(x, window, x.atoms.net_wm_window_type,
        { dialog ? x.atoms.net_wm_window_type_dialog : x.atoms.net_wm_window_type_normal });
    if (settings.owner != None)
        XSetTransientForHint(x.display, window, settings.owner);
    // Writing the state directly works only because the window is not mapped yet; on a mapped
    // window, EWMH has the client send a message to the root window instead.
    if (settings.modal)
        set_atoms(x, window, x.atoms.net_wm_state, { x.atoms.net_wm_state_modal });
    return window;
}

void set_window_title(const X11Connection& x, Window window, const std::string& title)
{
    set_text_property(x, window, XA_WM_NAME, title);
    set_utf8_property(x, window, x.atoms.net_wm_name, title);
}

bool is_close_request(const X11Connection& x, const XEvent& event)
{
    // The type is tested first, as xclient holds meaningful data only for a ClientMessage. Other
    // protocols share the WM_PROTOCOLS message type, so the first data item must name the close
    // request.
    return event.type == ClientMessage && event.xclient.message_type == x.atoms.wm_protocols
        && static_cast<Atom>(event.xclient.data.l[0]) == x.atoms.wm_delete_window;
}

}
