// SPDX-License-Identifier: MIT
#include "form_window.h"

#include "application_icon.h"
#include "server_picture.h"

#include <FL/Fl.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xatom.h>
#include <algorithm>
#include <vector>

namespace platform {

namespace {

PhysicalButton physical_button(int fltk_button)
{
    switch (fltk_button) {
    case FL_LEFT_MOUSE:
        return PhysicalButton::Left;
    case FL_MIDDLE_MOUSE:
        return PhysicalButton::Middle;
    case FL_RIGHT_MOUSE:
        return PhysicalButton::Right;
    default:
        return PhysicalButton::Other;
    }
}

// The 32-bit items of a window's property; none when it is not there.
std::vector<long> property_items(Window window, const char* name, Atom type)
{
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> items;
    if (XGetWindowProperty(fl_display, window, XInternAtom(fl_display, name, False), 0, 64, False, type, &actual,
            &format, &count, &after, &data)
            == Success
        && data && format == 32) {
        const long* values = reinterpret_cast<const long*>(data);
        items.assign(values, values + count);
    }
    if (data)
        XFree(data);
    return items;
}

std::uint8_t held_keys(int state)
{
    std::uint8_t keys = 0;
    if (state & FL_SHIFT)
        keys |= held::SHIFT;
    if (state & FL_ALT)
        keys |= held::ALT;
    if (state & FL_CTRL)
        keys |= held::CTRL;
    if (state & FL_BUTTON1)
        keys |= held::LEFT;
    if (state & FL_BUTTON2)
        keys |= held::MIDDLE;
    if (state & FL_BUTTON3)
        keys |= held::RIGHT;
    return keys;
}

}

FormWindow::FormWindow(WindowEvents& events, const WindowSettings& settings)
    : Fl_Window(settings.left, settings.top, settings.client_width, settings.client_height)
    , m_events(events)
    , m_title(settings.caption)
    , m_icon_label(settings.application_title)
    , m_left(settings.left)
    , m_top(settings.top)
    , m_color(fl_rgb_color((settings.color >> 16) & 0xFF, (settings.color >> 8) & 0xFF, settings.color & 0xFF))
{
    end();
    box(FL_FLAT_BOX);
    color(m_color);
    label(m_title.c_str(), m_icon_label.c_str());
    xclass(m_icon_label.c_str());
    size_range(settings.client_width, settings.client_height, settings.client_width, settings.client_height);
    force_position(1);
    callback(on_close, this);
    std::vector<const Fl_RGB_Image*> images = application_icons();
    if (!images.empty())
        icons(images.data(), static_cast<int>(images.size()));
}

FormWindow::~FormWindow()
{
    if (m_gc)
        XFreeGC(fl_display, m_gc);
    hide();
}

void FormWindow::on_close(Fl_Widget*, void* data)
{
    // Escape on a window calls this too; only the window manager's close
    // request closes the form.
    if (Fl::event() == FL_CLOSE)
        static_cast<FormWindow*>(data)->m_events.close_requested();
}

void FormWindow::draw()
{
    fl_rectf(0, 0, w(), h(), m_color);
}

int FormWindow::handle(int event)
{
    switch (event) {
    case FL_PUSH:
    case FL_RELEASE:
    case FL_DRAG:
    case FL_MOVE:
        deliver_pointer(event);
        return 1;
    case FL_ENTER:
    case FL_LEAVE:
    case FL_MOUSEWHEEL:
        return 1;
    default:
        return Fl_Window::handle(event);
    }
}

void FormWindow::deliver_pointer(int event)
{
    PointerInput input;
    input.action = event == FL_PUSH ? PointerAction::Press
        : event == FL_RELEASE      ? PointerAction::Release
                                   : PointerAction::Move;
    if (input.action != PointerAction::Move)
        input.button = physical_button(Fl::event_button());
    input.x = Fl::event_x();
    input.y = Fl::event_y();
    input.inside_client = input.x >= 0 && input.y >= 0 && input.x < w() && input.y < h();
    // Every second press of a run of quick clicks is a double click.
    input.double_click = event == FL_PUSH && (Fl::event_clicks() & 1) != 0;
    input.held = held_keys(Fl::event_state());
    m_events.pointer_input(input);
}

void FormWindow::set_title(const std::string& title)
{
    m_title = title;
    label(m_title.c_str(), m_icon_label.c_str());
}

// FLTK maps the window as it makes it, so the frame's hints follow at once.
void FormWindow::show()
{
    bool first = !shown();
    Fl_Window::show();
    if (first)
        set_dialog_hints();
}

// A dialog frame: a border and a title bar with a close button, and no
// icon where the window manager lets the program say so. The window
// manager offers Move and Close, and Minimize for the taskbar; the fixed
// size rules out resizing and maximising.
void FormWindow::set_dialog_hints()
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
    Window window = fl_xid(this);
    Atom motif = XInternAtom(fl_display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(fl_display, window, motif, motif, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&hints), 5);
}

bool FormWindow::obtain_surface()
{
    if (!m_gc && shown()) {
        XGCValues values {};
        // No GraphicsExpose or NoExpose events: nothing needs them.
        values.graphics_exposures = False;
        m_gc = XCreateGC(fl_display, fl_xid(this), GCGraphicsExposures, &values);
    }
    return true;
}

void FormWindow::copy_picture(const NativePicture& picture, int source_x, int source_y, int width, int height,
    int x, int y)
{
    if (!shown() || !m_gc || m_destroyed)
        return;
    const auto& server_picture = static_cast<const ServerPicture&>(picture);
    XCopyArea(fl_display, server_picture.pixmap(), fl_xid(this), m_gc, source_x, source_y,
        static_cast<unsigned>(width), static_cast<unsigned>(height), x, y);
}

// What the window manager says of the window: the size of its frame, which
// places the window once, and its state. Window managers offer full screen
// to every window with a taskbar entry whatever its hints, and a client may
// ask for any state on the user's behalf; the fixed window takes back each
// state that would resize it.
void FormWindow::property_changed(Atom property)
{
    if (m_destroyed)
        return;
    if (!m_framed && property == XInternAtom(fl_display, "_NET_FRAME_EXTENTS", False)) {
        place_frame();
        return;
    }
    if (property != XInternAtom(fl_display, "_NET_WM_STATE", False))
        return;
    std::vector<long> states = property_items(fl_xid(this), "_NET_WM_STATE", XA_ATOM);
    for (const char* name : { "_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ" }) {
        auto state = static_cast<long>(XInternAtom(fl_display, name, False));
        if (std::find(states.begin(), states.end(), state) != states.end())
            request_state_removal(static_cast<Atom>(state));
    }
}

// The window's place is that of its frame's outer corner. FLTK asks for
// static gravity, under which the window manager puts the client area at
// the place and the frame around it; so once the frame's size is known,
// the client area moves by it. (North-west gravity would say so at once,
// but a window manager that takes the window on before it reads the
// changed hint keeps the old one.)
void FormWindow::place_frame()
{
    std::vector<long> extents = property_items(fl_xid(this), "_NET_FRAME_EXTENTS", XA_CARDINAL); // l, r, t, b
    if (extents.size() == 4 && (extents[0] != 0 || extents[2] != 0)) {
        m_framed = true;
        XMoveWindow(fl_display, fl_xid(this), m_left + static_cast<int>(extents[0]), m_top + static_cast<int>(extents[2]));
    }
}

// _NET_WM_STATE remove, as the application (source 1) asks it.
void FormWindow::request_state_removal(Atom state)
{
    constexpr long REMOVE = 0, FROM_APPLICATION = 1;
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = fl_xid(this);
    event.xclient.message_type = XInternAtom(fl_display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = REMOVE;
    event.xclient.data.l[1] = static_cast<long>(state);
    event.xclient.data.l[3] = FROM_APPLICATION;
    XSendEvent(fl_display, RootWindow(fl_display, fl_screen), False, SubstructureRedirectMask | SubstructureNotifyMask,
        &event);
}

void FormWindow::destroyed_from_outside()
{
    m_destroyed = true;
    m_events.close_requested();
}

void FormWindow::release_pointer_capture()
{
    if (Fl::pushed() == this)
        Fl::pushed(nullptr);
    if (fl_display)
        XUngrabPointer(fl_display, CurrentTime);
}

}
