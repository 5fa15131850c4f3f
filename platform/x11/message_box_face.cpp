// SPDX-License-Identifier: MIT
#include "message_box_face.h"

#include <algorithm>

namespace platform {

namespace {

// The layout, in pixels.
constexpr int MARGIN = 10, SIGN = 50, TEXT_LEFT = MARGIN + SIGN + MARGIN;
constexpr int MIN_TEXT_WIDTH = 340, BUTTON_WIDTH = 90, BUTTON_HEIGHT = 25;
// The colours, as 0x00RRGGBB.
constexpr std::uint32_t TEXT = 0x000000, SIGN_RED = 0xD01C1C, WHITE = 0xFFFFFF;
constexpr std::uint32_t BUTTON_FACE = 0xE1E1E1, BUTTON_EDGE = 0x0078D7;

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n')
            lines.emplace_back();
        else if (c != '\r')
            lines.back() += c;
    }
    return lines;
}

}

MessageBoxFace::MessageBoxFace(const X11Connection& connection, XftFont* font, const std::string& text)
    : m_x(connection)
    , m_font(font)
    , m_lines(lines_of(text))
    , m_line_height(font ? font->ascent + font->descent : 0)
{
    int widest = 0;
    for (const std::string& line : m_lines)
        widest = std::max(widest, text_width(line));
    m_text_width = std::max(widest, MIN_TEXT_WIDTH);
    m_text_height = std::max(static_cast<int>(m_lines.size()) * m_line_height, SIGN);
    int button_top = MARGIN + m_text_height + MARGIN;
    m_width = TEXT_LEFT + m_text_width + MARGIN;
    m_height = button_top + BUTTON_HEIGHT + MARGIN;
    m_button = { static_cast<short>(m_width - MARGIN - BUTTON_WIDTH), static_cast<short>(button_top), BUTTON_WIDTH,
        BUTTON_HEIGHT };
}

int MessageBoxFace::text_width(const std::string& text) const
{
    if (!m_font || text.empty())
        return 0;
    XGlyphInfo extents {};
    XftTextExtentsUtf8(m_x.display, m_font, reinterpret_cast<const FcChar8*>(text.data()),
        static_cast<int>(text.size()), &extents);
    return extents.xOff;
}

bool MessageBoxFace::on_button(int x, int y) const
{
    return x >= m_button.x && y >= m_button.y && x < m_button.x + m_button.width && y < m_button.y + m_button.height;
}

void MessageBoxFace::draw_text(XftDraw* draw, const std::string& text, int x, int baseline, std::uint32_t rgb) const
{
    if (!m_font || !draw || text.empty())
        return;
    XRenderColor value { static_cast<unsigned short>((rgb >> 16 & 0xFF) * 257),
        static_cast<unsigned short>((rgb >> 8 & 0xFF) * 257), static_cast<unsigned short>((rgb & 0xFF) * 257), 0xFFFF };
    XftColor color {};
    if (!XftColorAllocValue(m_x.display, m_x.visual.visual, m_x.colormap, &value, &color))
        return;
    XftDrawStringUtf8(draw, &color, m_font, x, baseline, reinterpret_cast<const FcChar8*>(text.data()),
        static_cast<int>(text.size()));
    XftColorFree(m_x.display, m_x.visual.visual, m_x.colormap, &color);
}

void MessageBoxFace::paint(Window window, XftDraw* draw) const
{
    GC gc = XCreateGC(m_x.display, window, 0, nullptr);
    XSetForeground(m_x.display, gc, pixel_of(m_x, BACKGROUND));
    XFillRectangle(m_x.display, window, gc, 0, 0, static_cast<unsigned>(m_width), static_cast<unsigned>(m_height));
    paint_sign(window, gc);
    // The text's lines in the middle of its area, beside the sign.
    int top = MARGIN + (m_text_height - static_cast<int>(m_lines.size()) * m_line_height) / 2;
    for (const std::string& line : m_lines) {
        draw_text(draw, line, TEXT_LEFT, top + (m_font ? m_font->ascent : 0), TEXT);
        top += m_line_height;
    }
    paint_button(window, gc, draw);
    XFreeGC(m_x.display, gc);
}

// A white cross on a red disc.
void MessageBoxFace::paint_sign(Window window, GC gc) const
{
    XSetForeground(m_x.display, gc, pixel_of(m_x, SIGN_RED));
    XFillArc(m_x.display, window, gc, MARGIN, MARGIN, SIGN, SIGN, 0, 360 * 64);
    constexpr int INSET = SIGN * 3 / 10, FAR = SIGN - 1 - INSET;
    XSetForeground(m_x.display, gc, pixel_of(m_x, WHITE));
    XSetLineAttributes(m_x.display, gc, std::max(3, SIGN / 9), LineSolid, CapRound, JoinRound);
    XDrawLine(m_x.display, window, gc, MARGIN + INSET, MARGIN + INSET, MARGIN + FAR, MARGIN + FAR);
    XDrawLine(m_x.display, window, gc, MARGIN + FAR, MARGIN + INSET, MARGIN + INSET, MARGIN + FAR);
    XSetLineAttributes(m_x.display, gc, 0, LineSolid, CapButt, JoinMiter);
}

// The default button: Return presses it, so its edge is marked.
void MessageBoxFace::paint_button(Window window, GC gc, XftDraw* draw) const
{
    XSetForeground(m_x.display, gc, pixel_of(m_x, BUTTON_FACE));
    XFillRectangle(m_x.display, window, gc, m_button.x, m_button.y, m_button.width, m_button.height);
    XSetForeground(m_x.display, gc, pixel_of(m_x, BUTTON_EDGE));
    XSetLineAttributes(m_x.display, gc, 2, LineSolid, CapButt, JoinMiter);
    XDrawRectangle(m_x.display, window, gc, m_button.x + 1, m_button.y + 1, m_button.width - 2u, m_button.height - 2u);
    const std::string label = "OK";
    int baseline = m_button.y + (m_button.height + (m_font ? m_font->ascent - m_font->descent : 0)) / 2;
    draw_text(draw, label, m_button.x + (m_button.width - text_width(label)) / 2, baseline, TEXT);
}

}
