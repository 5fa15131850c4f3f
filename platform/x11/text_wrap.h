// SPDX-License-Identifier: MIT
// Lays a text out in lines no wider than a width, as a box shows it: lines
// end at line feeds, break at blanks, and a word wider than a line (a
// path) breaks between characters. Widths are counted in 64 bits.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// The width of one character (a code point) in pixels.
using Advance = std::function<int(char32_t)>;

// The code points of UTF-8 text; a byte that starts no valid sequence
// stands for itself as U+FFFD.
std::u32string decode_utf8(const std::string& text);

std::int64_t text_width(const std::u32string& text, const Advance& advance);

// The lines of text, each at most width wide (a character wider than the
// width alone on its line); carriage returns are dropped.
std::vector<std::u32string> wrap_text(const std::string& text, int width, const Advance& advance);

}
