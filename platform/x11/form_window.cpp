// SPDX-License-Identifier: MIT
#include "form_window.h"

#include "server_picture.h"
#include "top_level_window.h"

#include <algorithm>
#include <utility>

namespace platform {

namespace {

// X reports wheel turns as presses of buttons 4 and up, so these arrive as Other and not as one of
// the three named buttons.
PhysicalButton physical_button(unsigned button)
{
    switch (button) {
    case Button1:
        return PhysicalButton::Left;
    case Button2:
        return PhysicalButton::Middle;
    case Button3:
        return PhysicalButton::Right;
    default:
        return PhysicalButton::Other;
    }
}

// Zero for a button past the third: deliver_pointer ors this mask in at a press and clears it at a
// release, and zero leaves the state as it was in both cases.
unsigned button_mask(unsigned button)
{
    switch (button) {
    case Button1:
        return Button1Mask;
    case Button2:
        return Button2Mask;
    case Button3:
        return Button3Mask;
    default:
        return 0;
    }
}

// The keys and buttons held, the event's own button counted as held at its
// press and no longer at its release.
TShiftState held_keys(unsigned state)
{
    constexpr std::pair<unsigned, TShiftState> HELD[] = { { ShiftMask, ssShift }, { Mod1Mask, ssAlt },
        { ControlMask, ssCtrl }, { Button1Mask, ssLeft }, { Button2Mask, ssMiddle }, { Button3Mask, ssRight } };
    TShiftState keys = 0;
    for (const auto& [mask, key] : HELD) {
        if (state & mask)
            keys |= key;
    }
    return keys;
}

constexpr long POINTER_EVENTS = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;

}

// The settings give a place relative to the primary monitor: with that monitor at x 1920, a left
// of 100 becomes 2020 on the root window.
FormWindow::FormWindow(const X11Connection& connection, EventLoop& loop, std::vector<FormWindow*>& forms,
    WindowEvents& events, const WindowSettings& settings)
    : m_x(connection)
    , m_loop(loop)
    , m_forms(forms)
    , m_events(events)
    , m_width(settings.client_width)
    , m_height(settings.client_height)
    , m_frame(connection, loop, settings.left + connection.primary_monitor.x,
          settings.top + connection.primary_monitor.y, settings.client_width, settings.client_height)
{
    TopLevelSettings top_level;
    // The frame's size is not known yet, so this is the frame's outer corner itself; show() and
    // the frame keeper move the window once they know the offset.
    XPoint place = m_frame.client_place();
    top_level.x = place.x;
    top_level.y = place.y;
    top_level.width = m_width;
    top_level.height = m_height;
    top_level.background = settings.color;
    top_level.title = settings.caption;
    top_level.events = POINTER_EVENTS;
    m_window = create_top_level(m_x, top_level);
    m_loop.add_window(m_window, *this);
    m_frame.keep(m_window);
    m_forms.push_back(this);
}

FormWindow::~FormWindow()
{
    std::erase(m_forms, this);
    m_frame.stop();
    if (m_gc)
        XFreeGC(m_x.display, m_gc);
    // The window leaves the loop before it is destroyed, since the loop takes the DestroyNotify of
    // a window it still holds for another client's doing. After such an outside destruction
    // m_window is None, and only the GC is left to free.
    if (m_window != None) {
        m_loop.remove_window(m_window);
        XDestroyWindow(m_x.display, m_window);
        XFlush(m_x.display);
    }
}

// Where the window manager shows the window; until it has, where the
// window belongs (meanwhile it may sit in a frame not yet placed).
bool FormWindow::shown_area(XRectangle& area) const
{
    if (m_window == None || !m_frame.was_shown())
        return false;
    XPoint place = m_frame.client_place();
    int left = place.x, top = place.y;
    Window child = None;
    if (m_frame.mapped())
        XTranslateCoordinates(m_x.display, m_window, m_x.root, 0, 0, &left, &top, &child);
    area = { static_cast<short>(left), static_cast<short>(top), static_cast<unsigned short>(m_width),
        static_cast<unsigned short>(m_height) };
    return true;
}

void FormWindow::set_title(const std::string& title)
{
    if (m_window != None)
        set_window_title(m_x, m_window, title);
}

void FormWindow::show()
{
    if (m_window == None)
        return;
    // Only the first show places the window and asks for its frame, both before it is mapped;
    // later calls just map and raise it, wherever the user has moved it. Without a known frame
    // offset the window stays where it was created.
    if (!m_frame.was_shown()) {
        if (std::optional<XPoint> place = m_frame.place_before_mapping())
            XMoveWindow(m_x.display, m_window, place->x, place->y);
        ask_for_dialog_frame(m_x, m_window, FrameFor::MainWindow);
        m_frame.shown();
    }
    XMapRaised(m_x.display, m_window);
    XFlush(m_x.display);
}

// The GC is made once and kept until the destructor, as release_surface does nothing. The answer
// is true even without a window; copy_picture then draws nothing.
bool FormWindow::obtain_surface()
{
    if (!m_gc && m_window != None) {
        XGCValues values {};
        // No GraphicsExpose or NoExpose events: nothing needs them.
        values.graphics_exposures = False;
        m_gc = XCreateGC(m_x.display, m_window, GCGraphicsExposures, &values);
    }
    return true;
}

void FormWindow::copy_picture(const NativePicture& picture, int source_x, int source_y, int width, int height,
    int x, int y)
{
    if (!m_gc || m_window == None)
        return;
    // Unchecked cast: each picture passed here must be a ServerPicture.
    const auto& server_picture = static_cast<const ServerPicture&>(picture);
    XCopyArea(m_x.display, server_picture.pixmap(), m_window, m_gc, source_x, source_y,
        static_cast<unsigned>(width), static_cast<unsigned>(height), x, y);
}

void FormWindow::release_pointer_capture() { XUngrabPointer(m_x.display, CurrentTime); }

void FormWindow::handle_event(const XEvent& event)
{
    switch (event.type) {
    case ButtonPress:
    case ButtonRelease:
    case MotionNotify:
        deliver_pointer(event);
        break;
    case ClientMessage:
        if (is_close_request(m_x, event))
            m_events.close_requested();
        break;
    default:
        // The frame keeper only notes these events; it acts on them in batch_handled.
        m_frame.handle_event(event);
        break;
    }
}

void FormWindow::destroyed_from_outside()
{
    // The window id is dead from here on. Stopping the frame keeper ends its timed looks at it,
    // and None turns later calls to show, set_title and copy_picture into no-ops, all before the
    // close request runs other code.
    m_frame.stop();
    m_window = None;
    m_events.close_requested();
}

void FormWindow::deliver_pointer(const XEvent& event)
{
    PointerInput input;
    unsigned state = 0;
    if (event.type == MotionNotify) {
        input.x = event.xmotion.x;
        input.y = event.xmotion.y;
        state = event.xmotion.state;
    } else {
        const XButtonEvent& button = event.xbutton;
        input.action = event.type == ButtonPress ? PointerAction::Press : PointerAction::Release;
        input.button = physical_button(button.button);
        input.x = button.x;
        input.y = button.y;
        // X gives the state from just before the event. A left press with nothing held comes with
        // 0 and becomes Button1Mask, so ssLeft is held; its release comes with Button1Mask and
        // becomes 0.
        state = event.type == ButtonPress ? button.state | button_mask(button.button)
                                          : button.state & ~button_mask(button.button);
        // The test for a press comes first, so that releases never reach m_double_clicks and
        // cannot disturb its pairing.
        input.double_click = event.type == ButtonPress
            && m_double_clicks.second_press(button.button, button.time, button.x, button.y);
    }
    // While a button is held the pointer stays grabbed, so places outside the window arrive too:
    // at a width of 200, x 199 is inside, -1 and 200 are not.
    input.inside_client = input.x >= 0 && input.y >= 0 && input.x < m_width && input.y < m_height;
    input.held = held_keys(state);
    m_events.pointer_input(input);
}

}
