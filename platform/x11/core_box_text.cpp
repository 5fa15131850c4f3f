// SPDX-License-Identifier: MIT
#include "core_box_text.h"

#include "text_wrap.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace platform {

namespace {

// The Unicode cut of "fixed" where the server has it (xfonts-base), else
// "fixed" itself, which every server has built in.
constexpr const char* CORE_FONTS[] = { "-misc-fixed-medium-r-normal--13-*-*-*-*-*-iso10646-1", "fixed" };

// Lines already wrapped and cut by CoreBoxText::lay_out. It keeps a reference to the CoreBoxText
// that made it, for measuring and drawing, so it must not outlive that object.
class CoreTextLayout final : public TextLayout {
public:
    CoreTextLayout(CoreBoxText& text, std::vector<std::u32string> lines)
        : m_text(text)
        , m_lines(std::move(lines))
    {
        for (const std::u32string& line : m_lines)
            m_width = std::max(m_width, text_width(line, [this](char32_t c) { return m_text.advance(c); }));
    }
    // The sum is kept in 64 bits and cut here to 32767, the largest signed 16-bit value, which is
    // the range of X's coordinates.
    int width() const override { return static_cast<int>(std::min<std::int64_t>(m_width, 32767)); }
    int height() const override { return static_cast<int>(m_lines.size()) * m_text.line_height(); }
    void draw(Window window, int x, int y, std::uint32_t rgb) const override
    {
        m_text.draw_lines(window, x, y, rgb, m_lines);
    }

private:
    CoreBoxText& m_text;
    std::vector<std::u32string> m_lines;
    std::int64_t m_width = 0;
};

}

// Takes the first font the server can load. With none, m_font stays null: line_height and each
// advance are then 1, so layout still works, and draw_lines draws nothing.
CoreBoxText::CoreBoxText(const X11Connection& connection)
    : m_x(connection)
{
    for (const char* name : CORE_FONTS) {
        m_font = XLoadQueryFont(m_x.display, name);
        if (m_font)
            return;
    }
    std::fprintf(stderr, "%s: the X server has no font for the message boxes' text\n", m_x.application_title.c_str());
}

CoreBoxText::~CoreBoxText()
{
    if (m_font)
        XFreeFont(m_x.display, m_font);
}

std::unique_ptr<TextLayout> CoreBoxText::lay_out(const std::string& text, int width, int height)
{
    std::vector<std::u32string> lines = wrap_text(text, width, [this](char32_t c) { return advance(c); });
    // Only whole lines count, but at least one is kept: a height of 100 with lines of 13 gives 7,
    // and a height of 10 still gives 1.
    auto most_lines = static_cast<std::size_t>(std::max(height / line_height(), 1));
    if (lines.size() > most_lines) {
        lines.resize(most_lines);
        // The ellipsis takes the room of the character it stands for.
        if (!lines.back().empty())
            lines.back().pop_back();
        // Drawn through shown like the rest of the line, so a font whose ranges leave out U+2026
        // shows "?" here.
        lines.back() += U'\u2026';
    }
    return std::make_unique<CoreTextLayout>(*this, std::move(lines));
}

// What the font shows of a character: itself where it has it, else "?".
char32_t CoreBoxText::shown(char32_t c) const
{
    // Reads m_font without a test, so callers check it first. Rows both 0 mean a single-row font,
    // where only characters up to 0xFF can be held; otherwise the high byte is the row and the low
    // byte the column.
    unsigned byte1 = c >> 8, byte2 = c & 0xFF;
    bool matrix = m_font->min_byte1 != 0 || m_font->max_byte1 != 0;
    bool held = c <= 0xFFFF && byte2 >= m_font->min_char_or_byte2 && byte2 <= m_font->max_char_or_byte2
        && (matrix ? byte1 >= m_font->min_byte1 && byte1 <= m_font->max_byte1 : byte1 == 0);
    return held ? c : U'?';
}

int CoreBoxText::advance(char32_t c)
{
    auto found = m_advances.find(c);
    if (found != m_advances.end())
        return found->second;
    int width = 0;
    if (m_font) {
        char32_t s = shown(c);
        XChar2b wide { static_cast<unsigned char>(s >> 8), static_cast<unsigned char>(s & 0xFF) };
        width = XTextWidth16(m_font, &wide, 1);
    }
    // Covers both a missing font and a character of no width.
    width = std::max(width, 1);
    m_advances.emplace(c, width);
    return width;
}

void CoreBoxText::draw_lines(
    Window window, int x, int y, std::uint32_t rgb, const std::vector<std::u32string>& lines) const
{
    if (!m_font)
        return;
    // The GC lives for this one call, so the font and colour set in it affect no other drawing.
    XGCValues values {};
    values.font = m_font->fid;
    values.foreground = pixel_of(m_x, rgb);
    GC gc = XCreateGC(m_x.display, window, GCFont | GCForeground, &values);
    std::vector<XChar2b> text;
    for (const std::u32string& line : lines) {
        text.clear();
        for (char32_t c : line) {
            char32_t s = shown(c);
            text.push_back({ static_cast<unsigned char>(s >> 8), static_cast<unsigned char>(s & 0xFF) });
        }
        // XDrawString16 takes the baseline, while y is the top of the line, hence the ascent.
        XDrawString16(m_x.display, window, gc, x, y + m_font->ascent, text.data(), static_cast<int>(text.size()));
        y += line_height();
    }
    XFreeGC(m_x.display, gc);
}

}
