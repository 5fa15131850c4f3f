// SPDX-License-Identifier: MIT
#include "frame_keeper.h"

#include <algorithm>

namespace platform {

namespace {

// After a take-back the size is looked at again, first after a tenth of a
// second, then at longer intervals while the window manager keeps refusing,
// until it has held for a few looks.
constexpr double FIRST_LOOK_SECONDS = 0.1;
constexpr int LOOKS_THAT_SETTLE = 3;
// The place is looked at for about 8 seconds at most, with the same
// backoff, before it is left to the user as it is.
constexpr int PLACE_LOOKS = 8;
// A window manager minimises a window by unmapping it and saying so in
// WM_STATE, in either order: an unmapped window it still calls shown is
// looked at again, for about 8 seconds at most.
constexpr double WITHDRAWN_LOOK_SECONDS = 0.2;
constexpr int WITHDRAWN_LOOKS = 7;
// What the window manager's answers changed is looked at no more often.
constexpr auto LOOK_INTERVAL = std::chrono::milliseconds(50);

// X coordinates are 16 bits wide: a place past them is held at their end,
// never wrapped to the other side of the screen.
short x_coordinate(int value)
{
    return static_cast<short>(std::clamp(value, -32768, 32767));
}

}

FrameKeeper::FrameKeeper(const X11Connection& connection, EventLoop& loop, int left, int top, int width, int height)
    : m_x(connection)
    , m_left(left)
    , m_top(top)
    , m_width(width)
    , m_height(height)
    , m_place_check(loop, [this](int looks) { return look_at_place(looks); })
    , m_size_check(loop, [this](int looks) { return look_at_size(looks); })
    , m_withdrawn_check(loop, [this](int looks) { return look_if_withdrawn(looks); })
    , m_changes_look(loop, [this](int) { return look_at_what_changed(); })
{
}

FrameKeeper::~FrameKeeper() { stop(); }

void FrameKeeper::stop()
{
    m_place_check.stop();
    m_size_check.stop();
    m_withdrawn_check.stop();
    m_changes_look.stop();
    m_window = None;
    m_mapped = false;
}

std::optional<XPoint> FrameKeeper::place_before_mapping()
{
    m_frame_offset = frame_offset_before_mapping(m_x, m_width, m_height);
    if (!m_frame_offset)
        return std::nullopt;
    return XPoint { x_coordinate(m_left + m_frame_offset->left), x_coordinate(m_top + m_frame_offset->top) };
}

XPoint FrameKeeper::client_place() const
{
    FrameOffset offset = m_frame_offset.value_or(FrameOffset { 0, 0 });
    return { x_coordinate(m_left + offset.left), x_coordinate(m_top + offset.top) };
}

void FrameKeeper::handle_event(const XEvent& event)
{
    if (m_window == None)
        return;
    switch (event.type) {
    case PropertyNotify:
        if (event.xproperty.atom == m_x.atoms.net_frame_extents)
            m_frame_changed = true;
        else if (event.xproperty.atom == m_x.atoms.net_wm_state)
            m_states_changed = true;
        break;
    case ReparentNotify:
        m_frame_changed = true;
        break;
    case ConfigureNotify:
        note_size(event.xconfigure);
        break;
    case MapNotify:
    case UnmapNotify:
        m_mapped = event.type == MapNotify;
        m_unmap_came = m_unmap_came || !m_mapped;
        break;
    default:
        break;
    }
}

void FrameKeeper::batch_handled()
{
    if (m_window == None)
        return;
    if (m_unmap_came && !m_mapped && m_shown)
        m_withdrawn_check.start(WITHDRAWN_LOOK_SECONDS);
    m_unmap_came = false;
    if (!m_frame_changed && !m_states_changed && !m_server_size && !m_claimed_other_size && !m_claimed_own_size)
        return;
    // A look waits for the server's answers: under another client's flood,
    // one look an interval keeps the events coming in as fast as they come.
    auto since = EventLoop::Clock::now() - m_last_look;
    if (since >= LOOK_INTERVAL)
        look_at_what_changed();
    else
        m_changes_look.start(std::chrono::duration<double>(LOOK_INTERVAL - since).count());
}

Recheck::Then FrameKeeper::look_at_what_changed()
{
    m_last_look = EventLoop::Clock::now();
    if (m_window != None) {
        if (m_frame_changed)
            place_frame();
        if (m_states_changed)
            take_back_size_changing_states(m_x, m_window);
        take_back_size();
    }
    m_frame_changed = m_states_changed = m_claimed_other_size = m_claimed_own_size = false;
    m_server_size.reset();
    return Recheck::Then::Settled;
}

// The window's place is that of its frame's outer corner. The window asks
// for static gravity, under which the window manager puts the client area
// at the place and the frame around it; so once the frame's size is known,
// the client area moves by it. (North-west gravity would say so at once,
// but a window manager that takes the window on before it reads the
// changed hint keeps the old one.)
void FrameKeeper::place_frame()
{
    if (m_frame_settled)
        return;
    std::optional<FrameOffset> published = frame_offset(m_x, m_window, m_width, m_height);
    if (!published)
        return;
    std::optional<FrameOffset> shown = frame_offset_in_x_pixels(m_x, m_window, *published);
    FrameOffset offset = shown.value_or(*published);
    if (offset != m_frame_offset) {
        m_frame_offset = offset;
        XPoint place = client_place();
        XMoveWindow(m_x.display, m_window, place.x, place.y);
    }
    // Once the frame is seen, its place is looked at until it is there.
    if (shown)
        m_place_check.start(FIRST_LOOK_SECONDS);
}

// A window manager may drop the move that places the frame, as it drops
// other requests about a window before the desktop shows it (weston 14 on
// a busy machine). So the place is looked at again, and asked for again,
// until the frame has been seen there; from then on, or once the looks
// run out, the place is the user's to change.
Recheck::Then FrameKeeper::look_at_place(int looks_before)
{
    if (m_window == None || m_frame_settled)
        return Recheck::Then::Settled;
    if (client_at_its_place() || looks_before + 1 >= PLACE_LOOKS) {
        m_frame_settled = true;
        return Recheck::Then::Settled;
    }
    XPoint place = client_place();
    XMoveWindow(m_x.display, m_window, place.x, place.y);
    return Recheck::Then::Later;
}

bool FrameKeeper::client_at_its_place() const
{
    int x = 0, y = 0;
    Window child = None;
    XPoint place = client_place();
    return XTranslateCoordinates(m_x.queries, m_window, m_x.root, 0, 0, &x, &y, &child) && x == place.x
        && y == place.y;
}

// A window manager's answer may claim the window's own size while the
// window holds another, so its answers are checked against the size held.
void FrameKeeper::note_size(const XConfigureEvent& event)
{
    bool own = event.width == m_width && event.height == m_height;
    if (!event.send_event)
        m_server_size = { event.width, event.height };
    else if (own)
        m_claimed_own_size = true;
    else
        m_claimed_other_size = true;
}

void FrameKeeper::take_back_size()
{
    bool server_wrong = m_server_size && *m_server_size != std::pair(m_width, m_height);
    if (server_wrong)
        ask_for_own_size_back(false);
    if (server_wrong || m_claimed_other_size || (m_claimed_own_size && !m_server_size && !holds_own_size()))
        keep_checking_size();
}

// A size that came with a state (maximised, full screen) goes with the
// state, whose removal is asked for as the state comes, and the window
// manager then puts the window back as it was; asking for the size
// meanwhile can make it put the window elsewhere (weston 10). A later look
// asks again for whichever of the two is still wrong.
void FrameKeeper::ask_for_own_size_back(bool again) const
{
    if (size_changing_states(m_x, m_window).empty())
        XResizeWindow(m_x.display, m_window, static_cast<unsigned>(m_width), static_cast<unsigned>(m_height));
    else if (again)
        take_back_size_changing_states(m_x, m_window);
}

bool FrameKeeper::holds_own_size() const
{
    XWindowAttributes held {};
    return !XGetWindowAttributes(m_x.queries, m_window, &held) || (held.width == m_width && held.height == m_height);
}

// A window manager may drop the request that takes a size back (weston 10
// and 14, while it is still leaving full screen or maximised, for seconds
// on a busy machine). So after each take-back the size is looked at again,
// and asked for again, until it holds: a refused request is never repeated
// at once, and less often the longer it is refused.
void FrameKeeper::keep_checking_size()
{
    m_size_held_looks = 0;
    m_size_check.start(FIRST_LOOK_SECONDS);
}

Recheck::Then FrameKeeper::look_at_size(int)
{
    if (m_window == None)
        return Recheck::Then::Settled;
    if (!holds_own_size()) {
        ask_for_own_size_back(true);
        m_size_held_looks = 0;
        return Recheck::Then::Later;
    }
    return ++m_size_held_looks >= LOOKS_THAT_SETTLE ? Recheck::Then::Settled : Recheck::Then::Again;
}

// A window that is unmapped and not minimised was withdrawn by no act of
// the user's or the program's (another client took it out of its frame,
// and the window manager let it go): it is shown again. While the window
// manager still calls it shown, it may be about to say it minimised it.
Recheck::Then FrameKeeper::look_if_withdrawn(int looks_before)
{
    if (m_window == None || m_mapped)
        return Recheck::Then::Settled;
    ManagedState state = managed_state(m_x, m_window);
    if (state == ManagedState::Iconic)
        return Recheck::Then::Settled;
    if (state == ManagedState::Normal && looks_before + 1 < WITHDRAWN_LOOKS)
        return Recheck::Then::Later;
    XWindowAttributes attributes {};
    if (XGetWindowAttributes(m_x.queries, m_window, &attributes) && attributes.map_state == IsUnmapped)
        XMapWindow(m_x.display, m_window);
    return Recheck::Then::Settled;
}

}
