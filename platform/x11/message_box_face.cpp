// SPDX-License-Identifier: MIT
#include "message_box_face.h"

#include <algorithm>

namespace platform {

namespace {

// The layout, in pixels: the text wraps at WRAP_WIDTH or where the screen
// ends, and the box keeps EDGE from the screen's edges and TITLE_ROOM from
// its top, for the frame.
constexpr int MARGIN = 10, SIGN = 50, TEXT_LEFT = MARGIN + SIGN + MARGIN;
constexpr int MIN_TEXT_WIDTH = 340, WRAP_WIDTH = 480, BUTTON_WIDTH = 90, BUTTON_HEIGHT = 25;
constexpr int EDGE = 8, TITLE_ROOM = 32;
// The colours, as 0x00RRGGBB.
constexpr std::uint32_t TEXT = 0x000000, SIGN_RED = 0xD01C1C, WHITE = 0xFFFFFF;
constexpr std::uint32_t BUTTON_FACE = 0xE1E1E1, BUTTON_EDGE = 0x0078D7;

}

MessageBoxFace::MessageBoxFace(const X11Connection& connection, BoxText& box_text, const std::string& text,
    int monitor_width, int monitor_height)
    : m_x(connection)
{
    int room = monitor_width - 2 * EDGE - TEXT_LEFT - MARGIN;
    // The lower bound keeps the OK button inside the box on a tiny monitor: the text area is then
    // 90 wide, the box 170, and the button starts at 70.
    int wrap_width = std::max(std::min(WRAP_WIDTH, room), BUTTON_WIDTH);
    int below_text = MARGIN + BUTTON_HEIGHT + MARGIN;
    // On a monitor 1080 high the text may take 1080 - 32 - 8 - 10 - 45 = 985, which makes the box
    // 1040 high and leaves just TITLE_ROOM and EDGE.
    m_text = box_text.lay_out(text, wrap_width, monitor_height - TITLE_ROOM - EDGE - MARGIN - below_text);
    m_label = box_text.lay_out("OK", BUTTON_WIDTH, BUTTON_HEIGHT);
    // Short text still gets 340, for a box 420 wide, but never more than the wrap width: a monitor
    // 320 wide gives 224 and a box of 304.
    m_text_width = std::max(m_text->width(), std::min(MIN_TEXT_WIDTH, wrap_width));
    m_text_height = std::max(m_text->height(), SIGN);
    int button_top = MARGIN + m_text_height + MARGIN;
    m_width = TEXT_LEFT + m_text_width + MARGIN;
    m_height = button_top + BUTTON_HEIGHT + MARGIN;
    m_button = { static_cast<short>(m_width - MARGIN - BUTTON_WIDTH), static_cast<short>(button_top), BUTTON_WIDTH,
        BUTTON_HEIGHT };
}

// The lower bounds are applied last, so a box too big for the screen keeps its top left corner
// visible and runs off at the right or bottom. A 420 by 105 box on a 1920 by 1080 area at the
// origin goes to 750, 487.
XPoint box_place(const XRectangle& centre_on, int width, int height, int screen_width, int screen_height)
{
    int x = centre_on.x + (centre_on.width - width) / 2;
    int y = centre_on.y + (centre_on.height - height) / 2;
    x = std::max(std::min(x, screen_width - EDGE - width), EDGE);
    y = std::max(std::min(y, screen_height - EDGE - height), TITLE_ROOM);
    return { static_cast<short>(x), static_cast<short>(y) };
}

// The right and bottom edges are outside: a button at 320 that is 90 wide takes x from 320 to 409.
bool MessageBoxFace::on_button(int x, int y) const
{
    return x >= m_button.x && y >= m_button.y && x < m_button.x + m_button.width && y < m_button.y + m_button.height;
}

void MessageBoxFace::paint(Window window) const
{
    GC gc = XCreateGC(m_x.display, window, 0, nullptr);
    // The background goes first, since it covers the whole window and would wipe out anything
    // drawn before it.
    XSetForeground(m_x.display, gc, pixel_of(m_x, BACKGROUND));
    XFillRectangle(m_x.display, window, gc, 0, 0, static_cast<unsigned>(m_width), static_cast<unsigned>(m_height));
    paint_sign(window, gc);
    // The text in the middle of its area, beside the sign.
    m_text->draw(window, TEXT_LEFT, MARGIN + (m_text_height - m_text->height()) / 2, TEXT);
    paint_button(window, gc);
    XFreeGC(m_x.display, gc);
}

// A white cross on a red disc.
void MessageBoxFace::paint_sign(Window window, GC gc) const
{
    XSetForeground(m_x.display, gc, pixel_of(m_x, SIGN_RED));
    // X counts arc angles in 64ths of a degree, so this is the full circle.
    XFillArc(m_x.display, window, gc, MARGIN, MARGIN, SIGN, SIGN, 0, 360 * 64);
    // With SIGN at 50 these are 15 and 34, the same distance from both sides of the disc, so the
    // cross runs from 25 to 44 in the window.
    constexpr int INSET = SIGN * 3 / 10, FAR = SIGN - 1 - INSET;
    XSetForeground(m_x.display, gc, pixel_of(m_x, WHITE));
    XSetLineAttributes(m_x.display, gc, std::max(3, SIGN / 9), LineSolid, CapRound, JoinRound);
    XDrawLine(m_x.display, window, gc, MARGIN + INSET, MARGIN + INSET, MARGIN + FAR, MARGIN + FAR);
    XDrawLine(m_x.display, window, gc, MARGIN + FAR, MARGIN + INSET, MARGIN + INSET, MARGIN + FAR);
    // The caller goes on using this GC, so the thick round line is put back to the X defaults.
    XSetLineAttributes(m_x.display, gc, 0, LineSolid, CapButt, JoinMiter);
}

// The default button: Return presses it, so its edge is marked.
void MessageBoxFace::paint_button(Window window, GC gc) const
{
    XSetForeground(m_x.display, gc, pixel_of(m_x, BUTTON_FACE));
    XFillRectangle(m_x.display, window, gc, m_button.x, m_button.y, m_button.width, m_button.height);
    XSetForeground(m_x.display, gc, pixel_of(m_x, BUTTON_EDGE));
    XSetLineAttributes(m_x.display, gc, 2, LineSolid, CapButt, JoinMiter);
    XDrawRectangle(m_x.display, window, gc, m_button.x + 1, m_button.y + 1, m_button.width - 2u, m_button.height - 2u);
    m_label->draw(window, m_button.x + (m_button.width - m_label->width()) / 2,
        m_button.y + (m_button.height - m_label->height()) / 2, TEXT);
}

}
