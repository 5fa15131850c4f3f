// SPDX-License-Identifier: MIT
#include "box_font.h"

#include <cstdio>
#include <optional>
#include <vector>

namespace platform {

namespace {

// The desktop's sans-serif face at 14 pixels.
constexpr const char* XFT_FONT = "sans-serif:pixelsize=14";
// The Unicode cut of "fixed" where the server has it (xfonts-base), else
// "fixed" itself, which every server has built in.
constexpr const char* CORE_FONTS[] = { "-misc-fixed-medium-r-normal--13-*-*-*-*-*-iso10646-1", "fixed" };

// Whether fontconfig found a font file for the face: with none, Xft opens
// nothing, or a font without a file that draws nothing.
bool has_font_file(const XftLibrary& xft, XftFont* font)
{
    // The string belongs to the font's pattern, so it is not freed here. An empty file name counts
    // as no file.
    FcChar8* file = nullptr;
    return font && xft.pattern_get_string(font->pattern, FC_FILE, 0, &file) == FcResultMatch && file && *file;
}

}

// Tries Xft first and falls back to the core font when the library, the face or its file is
// missing. At most one of m_xft and m_core is set, and the other methods pick their path by
// testing m_xft first. With neither, ascent and descent stay 0 and draw puts nothing on the
// window.
BoxFont::BoxFont(const X11Connection& connection)
    : m_x(connection)
{
    if (std::optional<XftLibrary> library = XftLibrary::open(connection.application_title.c_str())) {
        XftFont* font = library->font_open_name(m_x.display, m_x.screen, XFT_FONT);
        if (has_font_file(*library, font)) {
            // Kept only together with a usable font, since the destructor and the Xft paths call
            // through m_library whenever m_xft is set.
            m_library = *library;
            m_xft = font;
        } else if (font) {
            // A font without a file was still opened, so it has to be closed before the core font
            // takes over.
            library->font_close(m_x.display, font);
        }
    }
    if (m_xft) {
        m_ascent = m_xft->ascent;
        m_descent = m_xft->descent;
        return;
    }
    open_core_font();
}

BoxFont::~BoxFont()
{
    if (m_xft)
        m_library.font_close(m_x.display, m_xft);
    if (m_core)
        XFreeFont(m_x.display, m_core);
}

void BoxFont::open_core_font()
{
    for (const char* name : CORE_FONTS) {
        m_core = XLoadQueryFont(m_x.display, name);
        if (m_core)
            break;
    }
    // The program goes on without a font: m_core stays null, advance then gives 1 for each
    // character and draw_core returns at once.
    if (!m_core) {
        std::fprintf(stderr, "%s: the X server has no font for the message boxes' text\n",
            m_x.application_title.c_str());
        return;
    }
    m_ascent = m_core->ascent;
    m_descent = m_core->descent;
}

// What the core font shows of a character: itself where it has it, else "?".
char32_t BoxFont::shown(char32_t c) const
{
    // Needs m_core set, so callers test it first. A font with several rows is indexed by both
    // bytes, U+20AC by row 0x20 and column 0xAC; one whose rows are both 0 holds nothing above
    // 0xFF. A character above 0xFFFF does not fit XChar2b's two bytes.
    unsigned byte1 = c >> 8, byte2 = c & 0xFF;
    bool matrix = m_core->min_byte1 != 0 || m_core->max_byte1 != 0;
    bool held = c <= 0xFFFF && byte2 >= m_core->min_char_or_byte2 && byte2 <= m_core->max_char_or_byte2
        && (matrix ? byte1 >= m_core->min_byte1 && byte1 <= m_core->max_byte1 : byte1 == 0);
    return held ? c : U'?';
}

int BoxFont::advance(char32_t c)
{
    // Each character is measured once and kept, which holds because the font stays the same for
    // the object's life.
    auto found = m_advances.find(c);
    if (found != m_advances.end())
        return found->second;
    int width = 0;
    if (m_xft) {
        XGlyphInfo extents {};
        auto code = static_cast<FcChar32>(c);
        m_library.text_extents32(m_x.display, m_xft, &code, 1, &extents);
        // The distance the pen moves rather than the width of the ink, so a space counts too.
        width = extents.xOff;
    } else if (m_core) {
        char32_t s = shown(c);
        XChar2b wide { static_cast<unsigned char>(s >> 8), static_cast<unsigned char>(s & 0xFF) };
        width = XTextWidth16(m_core, &wide, 1);
    }
    // Every character takes room, so a line of them always ends.
    if (width <= 0)
        width = 1;
    m_advances.emplace(c, width);
    return width;
}

XftDraw* BoxFont::create_draw(Window window)
{
    return m_xft ? m_library.draw_create(m_x.display, window, m_x.visual.visual, m_x.colormap) : nullptr;
}

void BoxFont::destroy_draw(XftDraw* draw)
{
    if (draw)
        m_library.draw_destroy(draw);
}

void BoxFont::draw(Window window, XftDraw* draw, GC gc, int x, int y, std::uint32_t rgb, const std::u32string& line)
{
    if (line.empty())
        return;
    if (!m_xft) {
        draw_core(window, gc, x, y, rgb, line);
        return;
    }
    if (!draw)
        return;
    // Multiplying by 257 spreads 8 bits over 16: 0xFF becomes 0xFFFF and 0x80 becomes 0x8080.
    XRenderColor value { static_cast<unsigned short>((rgb >> 16 & 0xFF) * 257),
        static_cast<unsigned short>((rgb >> 8 & 0xFF) * 257), static_cast<unsigned short>((rgb & 0xFF) * 257), 0xFFFF };
    XftColor color {};
    if (!m_library.color_alloc_value(m_x.display, m_x.visual.visual, m_x.colormap, &value, &color))
        return;
    m_library.draw_string32(draw, &color, m_xft, x, y, reinterpret_cast<const FcChar32*>(line.data()),
        static_cast<int>(line.size()));
    m_library.color_free(m_x.display, m_x.visual.visual, m_x.colormap, &color);
}

void BoxFont::draw_core(Window window, GC gc, int x, int y, std::uint32_t rgb, const std::u32string& line)
{
    if (!m_core)
        return;
    std::vector<XChar2b> text;
    text.reserve(line.size());
    for (char32_t c : line) {
        char32_t s = shown(c);
        text.push_back({ static_cast<unsigned char>(s >> 8), static_cast<unsigned char>(s & 0xFF) });
    }
    // The gc is the caller's and keeps this font and colour after the call.
    XSetFont(m_x.display, gc, m_core->fid);
    XSetForeground(m_x.display, gc, pixel_of(m_x, rgb));
    XDrawString16(m_x.display, window, gc, x, y, text.data(), static_cast<int>(text.size()));
}

}
