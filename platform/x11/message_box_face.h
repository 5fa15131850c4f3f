// SPDX-License-Identifier: MIT
// What a message box shows: an error sign at the left, the text beside it
// and an OK button below the text at the right, laid out around the
// text's size and drawn with Xlib and, for the text, Xft.
#pragma once

#include "x11_connection.h"

#include <X11/Xft/Xft.h>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class MessageBoxFace {
public:
    // The box's background, 0x00RRGGBB.
    static constexpr std::uint32_t BACKGROUND = 0xF0F0F0;

    // Lays the text out in the box's font; lines end at line feeds.
    MessageBoxFace(const X11Connection& connection, XftFont* font, const std::string& text);
    int width() const { return m_width; }
    int height() const { return m_height; }
    bool on_button(int x, int y) const;
    // Paints the whole box onto its window.
    void paint(Window window, XftDraw* draw) const;

private:
    void paint_sign(Window window, GC gc) const;
    void paint_button(Window window, GC gc, XftDraw* draw) const;
    void draw_text(XftDraw* draw, const std::string& text, int x, int baseline, std::uint32_t rgb) const;
    int text_width(const std::string& text) const;

    const X11Connection& m_x;
    XftFont* m_font;
    std::vector<std::string> m_lines;
    int m_line_height;
    int m_text_width, m_text_height;
    int m_width, m_height;
    XRectangle m_button;
};

}
