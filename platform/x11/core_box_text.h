// SPDX-License-Identifier: MIT
// The message boxes' text in the X server's core font "fixed", which every
// server has, for a system where Pango's module or every font is missing:
// wrapped by hand (text_wrap), a character the font lacks drawn as "?".
#pragma once

#include "box_text.h"
#include "x11_connection.h"

#include <unordered_map>
#include <vector>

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
    // Draws lines one below the other from a top-left corner at x, y.
    void draw_lines(Window window, int x, int y, std::uint32_t rgb, const std::vector<std::u32string>& lines) const;
    int line_height() const { return m_font ? m_font->ascent + m_font->descent : 1; }

private:
    char32_t shown(char32_t c) const;

    const X11Connection& m_x;
    XFontStruct* m_font = nullptr;
    std::unordered_map<char32_t, int> m_advances;
};

}
