// SPDX-License-Identifier: MIT
// The message boxes' text in the X server's core font "fixed", which every
// server has, for a system where Pango's module or every font is missing:
// wrapped by hand (text_wrap), a character the font lacks drawn as "?".
#pragma once

#include "box_text.h"
#include "x11_connection.h"

#include <unordered_map>

namespace platform {

class CoreBoxText final : public BoxText {
public:
    explicit CoreBoxText(const X11Connection& connection);
    ~CoreBoxText() override;
    CoreBoxText(const CoreBoxText&) = delete;
    CoreBoxText& operator=(const CoreBoxText&) = delete;

    std::unique_ptr<TextLayout> lay_out(const std::string& text, int width, int height) override;

    // The width of a character as drawn: 1 at the least, so a line of them
    // always ends.
    int advance(char32_t c);
    // Draws a line with its baseline at y.
    void draw_line(Window window, int x, int y, std::uint32_t rgb, const std::u32string& line) const;
    int line_height() const { return m_font ? m_font->ascent + m_font->descent : 1; }
    int ascent() const { return m_font ? m_font->ascent : 0; }

private:
    char32_t shown(char32_t c) const;

    const X11Connection& m_x;
    XFontStruct* m_font = nullptr;
    std::unordered_map<char32_t, int> m_advances;
};

}
