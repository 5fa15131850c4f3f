// SPDX-License-Identifier: MIT
// What a message box shows: an error sign at the left, the text beside it
// and an OK button below the text at the right, laid out around the
// text's size and drawn with Xlib and the boxes' text machinery.
#pragma once

#include "box_text.h"
#include "x11_connection.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class MessageBoxFace {
public:
    // The box's background, 0x00RRGGBB.
    static constexpr std::uint32_t BACKGROUND = 0xF0F0F0;

    // Lays the text out wrapped to a width that leaves the box room on a
    // monitor of this size, and in as many lines as its height leaves room
    // for (the last one ends in "…" where more were cut).
    MessageBoxFace(const X11Connection& connection, BoxText& box_text, const std::string& text, int monitor_width,
        int monitor_height);
    int width() const { return m_width; }
    int height() const { return m_height; }
    bool on_button(int x, int y) const;
    // Paints the whole box onto its window.
    void paint(Window window) const;

private:
    void paint_sign(Window window, GC gc) const;
    void paint_button(Window window, GC gc) const;

    const X11Connection& m_x;
    std::unique_ptr<TextLayout> m_text;
    std::unique_ptr<TextLayout> m_label;
    int m_text_width, m_text_height;
    int m_width, m_height;
    XRectangle m_button;
};

// Where a box of this size goes: centred on the area, and wholly on the
// screen, with room above it for the window manager's title bar.
XPoint box_place(const XRectangle& centre_on, int width, int height, int screen_width, int screen_height);

}
