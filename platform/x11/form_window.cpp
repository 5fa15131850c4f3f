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

// After a take-back the size is looked at again, first after a tenth of a
// second, then at longer intervals while the window manager keeps refusing,
// until it has held for a few looks.
constexpr double FIRST_RECHECK_SECONDS = 0.1;
constexpr double LONGEST_RECHECK_SECONDS = 1.6;
constexpr int LOOKS_THAT_SETTLE = 3;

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
    , m_width(settings.client_width)
    , m_height(settings.client_height)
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
    input.inside_client = input.x >= 0 && input.y >= 0 && input.x < m_width && input.y < m_height;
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
        m_frame_offset = frame_offset_before_mapping(m_width, m_height);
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
    // The size is the window's own, not the toolkit's idea of it, which a
    // window manager's state can change (FLTK 1.3 follows full screen). A
    // window manager's answer may claim the window's own size while the
    // window holds another, so its answers are checked against the size
    // held as well.
    bool own = event.width == m_width && event.height == m_height && (!event.send_event || holds_own_size());
    if (own)
        return false;
    if (!event.send_event)
        ask_for_own_size_back(false);
    keep_checking_size();
    return true;
}

// A size that came with a state (maximised, full screen) goes with the
// state, whose removal is asked for as the state comes, and the window
// manager then puts the window back as it was; asking for the size
// meanwhile can make it put the window elsewhere (weston 10). A later look
// asks again for whichever of the two is still wrong.
void FormWindow::ask_for_own_size_back(bool again) const
{
    if (size_changing_states(fl_xid(this)).empty())
        ask_for_own_size();
    else if (again)
        take_back_size_changing_states(fl_xid(this));
}

void FormWindow::ask_for_own_size() const
{
    XResizeWindow(fl_display, fl_xid(this), static_cast<unsigned>(m_width), static_cast<unsigned>(m_height));
}

bool FormWindow::holds_own_size() const
{
    XWindowAttributes held {};
    return !XGetWindowAttributes(fl_display, fl_xid(this), &held) || (held.width == m_width && held.height == m_height);
}

// A window manager may drop the request that takes a size back (weston,
// while it is still leaving full screen or maximised, for seconds on a busy
// machine). So after each take-back the size is looked at again, and asked
// for again, until it holds: a refused request is never repeated at once,
// and less often the longer it is refused.
void FormWindow::keep_checking_size()
{
    m_settled_looks = 0;
    if (m_taking_back)
        return;
    m_taking_back = true;
    m_recheck_seconds = FIRST_RECHECK_SECONDS;
    Fl::add_timeout(m_recheck_seconds, recheck_size, this);
}

void FormWindow::recheck_size(void* data)
{
    auto* form = static_cast<FormWindow*>(data);
    if (form->m_destroyed || !form->shown()) {
        form->m_taking_back = false;
        return;
    }
    if (!form->holds_own_size()) {
        form->ask_for_own_size_back(true);
        form->m_settled_looks = 0;
        form->m_recheck_seconds = std::min(2 * form->m_recheck_seconds, LONGEST_RECHECK_SECONDS);
    } else if (++form->m_settled_looks >= LOOKS_THAT_SETTLE) {
        form->m_taking_back = false;
        return;
    }
    Fl::repeat_timeout(form->m_recheck_seconds, recheck_size, form);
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
