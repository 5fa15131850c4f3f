// SPDX-License-Identifier: MIT
// The message boxes' text, laid out to a width and drawn: by Pango, in a
// module of the program's own loaded when the first box shows
// (box_text_module/), or in the server's core font where the module or
// every font is missing (core_box_text).
#pragma once

#include <X11/Xlib.h>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// A text laid out in lines, ready to draw.
class TextLayout {
public:
    virtual ~TextLayout() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Draws the text with its top-left corner at x, y in the colour
    // 0x00RRGGBB.
    virtual void draw(Window window, int x, int y, std::uint32_t rgb) const = 0;
};

class BoxText {
public:
    virtual ~BoxText() = default;
    // Lays UTF-8 text out in lines no wider than width: they end at line
    // feeds and break between words, and inside a word wider than a line
    // (a path). Where the lines are taller than height, the last that fits
    // ends in "…".
    virtual std::unique_ptr<TextLayout> lay_out(const std::string& text, int width, int height) = 0;
};

// Where the boxes draw: the display, and their windows' visual and colormap.
struct BoxTextTarget {
    Display* display;
    int screen;
    Visual* visual;
    Colormap colormap;
};

// The module's one entry point: its text machinery, or null where
// fontconfig finds no font at all.
using OpenBoxText = BoxText*(const BoxTextTarget& target);
inline constexpr const char* OPEN_BOX_TEXT = "mapview_open_box_text";
// The module's file, beside the program.
inline constexpr const char* BOX_TEXT_MODULE = "mapview-box-text.so";

}
