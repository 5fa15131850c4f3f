// SPDX-License-Identifier: MIT
// The message boxes' text through Pango, which shapes it, orders it in
// both directions, finds a font for every character and wraps it by width,
// as every toolkit's text is; drawn with Xft. A module of the program's
// own, loaded when the first box shows: a start without a box maps none of
// Pango, fontconfig or what they bring.
#include "../box_text.h"

#include <X11/Xft/Xft.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangoxft.h>

namespace {

using platform::BoxTextTarget;

// The desktop's sans-serif face at 14 pixels.
constexpr const char* FAMILY = "sans-serif";
constexpr int PIXEL_SIZE = 14;

class PangoTextLayout final : public platform::TextLayout {
public:
    PangoTextLayout(const BoxTextTarget& target, PangoLayout* layout)
        : m_target(target)
        , m_layout(layout)
    {
        pango_layout_get_pixel_size(m_layout, &m_width, &m_height);
    }
    ~PangoTextLayout() override { g_object_unref(m_layout); }
    PangoTextLayout(const PangoTextLayout&) = delete;
    PangoTextLayout& operator=(const PangoTextLayout&) = delete;

    int width() const override { return m_width; }
    int height() const override { return m_height; }

    void draw(Window window, int x, int y, std::uint32_t rgb) const override
    {
        const BoxTextTarget& t = m_target;
        XftDraw* draw = XftDrawCreate(t.display, window, t.visual, t.colormap);
        if (!draw)
            return;
        XRenderColor value { static_cast<unsigned short>((rgb >> 16 & 0xFF) * 257),
            static_cast<unsigned short>((rgb >> 8 & 0xFF) * 257), static_cast<unsigned short>((rgb & 0xFF) * 257),
            0xFFFF };
        XftColor color {};
        if (XftColorAllocValue(t.display, t.visual, t.colormap, &value, &color)) {
            pango_xft_render_layout(draw, &color, m_layout, x * PANGO_SCALE, y * PANGO_SCALE);
            XftColorFree(t.display, t.visual, t.colormap, &color);
        }
        XftDrawDestroy(draw);
    }

private:
    const BoxTextTarget m_target;
    PangoLayout* const m_layout;
    int m_width = 0, m_height = 0;
};

class PangoBoxText final : public platform::BoxText {
public:
    explicit PangoBoxText(const BoxTextTarget& target)
        : m_target(target)
        , m_context(pango_font_map_create_context(pango_xft_get_font_map(target.display, target.screen)))
        , m_font(pango_font_description_new())
    {
        pango_font_description_set_family(m_font, FAMILY);
        pango_font_description_set_absolute_size(m_font, PIXEL_SIZE * PANGO_SCALE);
    }
    ~PangoBoxText() override
    {
        pango_font_description_free(m_font);
        g_object_unref(m_context);
    }
    PangoBoxText(const PangoBoxText&) = delete;
    PangoBoxText& operator=(const PangoBoxText&) = delete;

    std::unique_ptr<platform::TextLayout> lay_out(const std::string& text, int width, int height) override
    {
        PangoLayout* layout = pango_layout_new(m_context);
        pango_layout_set_font_description(layout, m_font);
        // Pango takes valid UTF-8 alone; a path may hold any bytes.
        gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
        pango_layout_set_text(layout, valid, -1);
        g_free(valid);
        pango_layout_set_width(layout, width * PANGO_SCALE);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_height(layout, height * PANGO_SCALE);
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
        return std::make_unique<PangoTextLayout>(m_target, layout);
    }

private:
    const BoxTextTarget m_target;
    PangoContext* const m_context;
    PangoFontDescription* const m_font;
};

}

// With no font at all (an empty configuration, a system without font
// packages) Pango would draw nothing but boxes: the program's core-font
// text serves then.
extern "C" platform::BoxText* mapview_open_box_text(const BoxTextTarget& target)
{
    if (!FcInit())
        return nullptr;
    FcFontSet* fonts = FcConfigGetFonts(nullptr, FcSetSystem);
    if (!fonts || fonts->nfont == 0)
        return nullptr;
    return new PangoBoxText(target);
}
