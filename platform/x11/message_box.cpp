// SPDX-License-Identifier: MIT
#include "message_box.h"

#include "top_level_window.h"
#include "window_manager.h"

#include <X11/keysym.h>
#include <utility>

namespace platform {

// The face comes first because its measured size becomes the window's. The text is laid out for
// the primary monitor, while the box may be centred on another area.
MessageBox::MessageBox(const X11Connection& connection, EventLoop& loop, BoxText& box_text,
    const std::string& caption, const std::string& text, Window owner, const XRectangle& centre_on)
    : m_x(connection)
    , m_loop(loop)
    , m_face(connection, box_text, text, connection.primary_monitor.width, connection.primary_monitor.height)
{
    TopLevelSettings settings;
    settings.width = m_face.width();
    settings.height = m_face.height();
    XPoint place = box_place(centre_on, settings.width, settings.height, DisplayWidth(m_x.display, m_x.screen),
        DisplayHeight(m_x.display, m_x.screen));
    settings.x = place.x;
    settings.y = place.y;
    settings.background = MessageBoxFace::BACKGROUND;
    settings.title = caption;
    settings.events = ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask;
    settings.owner = owner;
    settings.modal = true;
    m_window = create_top_level(m_x, settings);
    ask_for_dialog_frame(m_x, m_window, FrameFor::MessageBox);
    // The box is registered with the loop before it is mapped, so the exposure that mapping brings
    // finds its handler.
    m_loop.add_window(m_window, *this);
    XBell(m_x.display, 0);
    XMapRaised(m_x.display, m_window);
}

MessageBox::~MessageBox()
{
    if (m_window == None)
        return;
    // The loop lets go first: an error about a window it still holds counts as another client's
    // doing.
    m_loop.remove_window(m_window);
    XDestroyWindow(m_x.display, m_window);
    // No loop turn need follow soon, so without the flush the destroy request could wait in Xlib's
    // buffer and leave the box showing.
    XFlush(m_x.display);
}

void MessageBox::handle_event(const XEvent& event)
{
    switch (event.type) {
    case Expose:
        m_exposed = true;
        break;
    case KeyPress: {
        // Index 0 is the key's unshifted symbol, so Shift or Caps Lock makes no difference.
        KeySym key = XLookupKeysym(const_cast<XKeyEvent*>(&event.xkey), 0);
        if (key == XK_Return || key == XK_KP_Enter || key == XK_Escape || key == XK_space)
            m_open = false;
        break;
    }
    case ButtonPress:
        // A press of another mouse button, or one beside OK, clears the mark, so only a left click
        // begun and ended on OK closes the box.
        m_pressed_on_button = event.xbutton.button == Button1 && m_face.on_button(event.xbutton.x, event.xbutton.y);
        break;
    case ButtonRelease:
        if (event.xbutton.button == Button1 && m_pressed_on_button && m_face.on_button(event.xbutton.x, event.xbutton.y))
            m_open = false;
        m_pressed_on_button = false;
        break;
    case ClientMessage:
        if (is_close_request(m_x, event))
            m_open = false;
        break;
    default:
        break;
    }
}

// The whole box is painted once for all the exposures of a batch.
void MessageBox::batch_handled()
{
    if (std::exchange(m_exposed, false) && m_window != None)
        m_face.paint(m_window);
}

// With no window left, the destructor and the painting skip it, and clearing m_open ends the loop
// in MessageBoxes::show.
void MessageBox::destroyed_from_outside()
{
    m_window = None;
    m_open = false;
}

}
