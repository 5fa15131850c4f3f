// SPDX-License-Identifier: MIT
// Xft, and through it fontconfig, opened when the first message box needs
// its font. Most runs show no box, and linked in, the two and what they
// bring (freetype, png, expat, zlib, brotli, Xrender) took the better part
// of a megabyte of every start's memory.
#pragma once

#include <X11/Xft/Xft.h>
#include <optional>

namespace platform {

struct XftLibrary {
    decltype(&XftFontOpenName) font_open_name;
    decltype(&XftFontClose) font_close;
    decltype(&XftTextExtents32) text_extents32;
    decltype(&XftColorAllocValue) color_alloc_value;
    decltype(&XftColorFree) color_free;
    decltype(&XftDrawCreate) draw_create;
    decltype(&XftDrawDestroy) draw_destroy;
    decltype(&XftDrawString32) draw_string32;
    decltype(&FcPatternGetString) pattern_get_string;

    // Nothing where the library cannot be opened or lacks a function; the
    // reason goes to standard error.
    static std::optional<XftLibrary> open(const char* program);
};

}
