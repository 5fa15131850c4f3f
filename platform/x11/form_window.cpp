// SPDX-License-Identifier: MIT
#include "form_window.h"

#include "application_icon.h"
#include "server_picture.h"
#include "window_manager.h"

#include <FL/Fl.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/fl_draw.H>
#include <FL/platform.H>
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

// How often, and how many times, the size is looked at after a take-back.
constexpr double SIZE_RECHECK_SECONDS = 0.1;
constexpr int SIZE_RECHECKS = 10;

// The form windows alive, so that the system's events find theirs.
std::vector<FormWindow*> g_forms;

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
    g_forms.push_back(this);
}

FormWindow::~FormWindow()
{
    Fl::remove_timeout(recheck_size, this);
    g_forms.erase(std::find(g_forms.begin(), g_forms.end(), this));
    if (m_gc)
        XFreeGC(fl_display, m_gc);
    hide();
}

FormWindow* FormWindow::find(Window window)
{
    for (FormWindow* form : g_forms) {
        if (form->shown() && fl_xid(form) == window)
            return form;
    }
    return nullptr;
}

bool FormWindow::is_form(const Fl_Window* window)
{
    return std::find(g_forms.begin(), g_forms.end(), window) != g_forms.end();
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
// Where the window manager tells the frame's size beforehand, the window is
// mapped with its frame's outer corner at its place, and never moves.
void FormWindow::show()
{
    bool first = !shown();
    if (first) {
        m_frame_offset = frame_offset_before_mapping(w(), h());
        if (m_frame_offset)
            position(m_left + m_frame_offset->left, m_top + m_frame_offset->top);
    }
    Fl_Window::show();
    if (first)
        ask_for_dialog_frame(fl_xid(this), FrameFor::MainWindow);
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

// What the window manager says of the window: the size of its frame,
// which places the window, and its state.
void FormWindow::property_changed(Atom property)
{
    if (m_destroyed)
        return;
    const WindowManagerAtoms& atoms = window_manager_atoms();
    if (property == atoms.frame_extents)
        place_frame();
    else if (property == atoms.state)
        take_back_size_changing_states(fl_xid(this));
}

// The window's place is that of its frame's outer corner. FLTK asks for
// static gravity, under which the window manager puts the client area at
// the place and the frame around it; so once the frame's size is known,
// the client area moves by it. (North-west gravity would say so at once,
// but a window manager that takes the window on before it reads the
// changed hint keeps the old one.)
void FormWindow::place_frame()
{
    if (m_destroyed || m_frame_settled)
        return;
    std::optional<FrameOffset> published = frame_offset(fl_xid(this));
    if (!published)
        return;
    std::optional<FrameOffset> shown = frame_offset_in_x_pixels(fl_xid(this), *published);
    FrameOffset offset = shown.value_or(*published);
    if (offset != m_frame_offset) {
        m_frame_offset = offset;
        XMoveWindow(fl_display, fl_xid(this), m_left + offset.left, m_top + offset.top);
    }
    // Once the frame is seen, the place is the user's to change.
    m_frame_settled = shown.has_value();
}

bool FormWindow::took_back_size(const XConfigureEvent& event)
{
    if (m_destroyed)
        return false;
    if (!event.send_event) {
        if (event.width == w() && event.height == h())
            return false;
        ask_for_own_size();
        keep_checking_size();
        return true;
    }
    // A window manager's answer to a request. It may claim the window's own
    // size while the window holds another, and FLTK takes the size the
    // window holds from any such event. A refused size is asked for again
    // by the checks, not at once, which could go back and forth with a
    // window manager that keeps refusing.
    if (holds_own_size())
        return false;
    keep_checking_size();
    return true;
}

void FormWindow::ask_for_own_size() const
{
    XResizeWindow(fl_display, fl_xid(this), static_cast<unsigned>(w()), static_cast<unsigned>(h()));
}

bool FormWindow::holds_own_size() const
{
    XWindowAttributes held {};
    return !XGetWindowAttributes(fl_display, fl_xid(this), &held) || (held.width == w() && held.height == h());
}

// A window manager may drop the request that takes a size back (weston,
// while it is still leaving full screen or maximised); so the size the
// window holds is looked at again for a second after each take-back, and
// asked for again while it is not the window's own.
void FormWindow::keep_checking_size()
{
    if (m_size_rechecks == 0)
        Fl::add_timeout(SIZE_RECHECK_SECONDS, recheck_size, this);
    m_size_rechecks = SIZE_RECHECKS;
}

void FormWindow::recheck_size(void* data)
{
    auto* form = static_cast<FormWindow*>(data);
    if (form->m_destroyed || !form->shown() || --form->m_size_rechecks <= 0) {
        form->m_size_rechecks = 0;
        return;
    }
    if (!form->holds_own_size())
        form->ask_for_own_size();
    Fl::repeat_timeout(SIZE_RECHECK_SECONDS, recheck_size, form);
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
