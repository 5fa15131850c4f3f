// SPDX-License-Identifier: MIT
// The message boxes' font: the desktop's sans-serif face through Xft, or,
// where fontconfig finds no font (an empty configuration, a system without
// font packages) or Xft cannot be opened, the server's core font "fixed",
// which every X server has.
#pragma once

#include "x11_connection.h"
#include "xft_library.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace platform {

class BoxFont {
public:
    explicit BoxFont(const X11Connection& connection);
    ~BoxFont();
    BoxFont(const BoxFont&) = delete;
    BoxFont& operator=(const BoxFont&) = delete;

    int ascent() const { return m_ascent; }
    int descent() const { return m_descent; }
    // The width of a character; one the font lacks is drawn as "?".
    int advance(char32_t c);
    // What draws Xft's text in a window; nothing where the font is the
    // server's. Let go of it with destroy_draw.
    XftDraw* create_draw(Window window);
    void destroy_draw(XftDraw* draw);
    // Draws a line of text with its baseline at y, through draw where the
    // font is Xft's, through gc where it is the server's.
    void draw(Window window, XftDraw* draw, GC gc, int x, int y, std::uint32_t rgb, const std::u32string& line);

private:
    void open_core_font();
    char32_t shown(char32_t c) const;
    void draw_core(Window window, GC gc, int x, int y, std::uint32_t rgb, const std::u32string& line);

    const X11Connection& m_x;
    // Xft's functions, which m_xft was opened with; left empty where there
    // is no m_xft.
    XftLibrary m_library {};
    XftFont* m_xft = nullptr;
    XFontStruct* m_core = nullptr;
    int m_ascent = 0, m_descent = 0;
    std::unordered_map<char32_t, int> m_advances;
};

}
