// SPDX-License-Identifier: MIT
#include "x11_connection.h"

#include "display_connection.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace platform {

namespace {

XVisualInfo default_visual(Display* display, int screen)
{
    XVisualInfo wanted {};
    wanted.visualid = XVisualIDFromVisual(DefaultVisual(display, screen));
    int count = 0;
    XVisualInfo* found = XGetVisualInfo(display, VisualIDMask, &wanted, &count);
    XVisualInfo visual = count > 0 ? found[0] : XVisualInfo {};
    if (found)
        XFree(found);
    return visual;
}

// Places an 8-bit channel into a colour mask of any width and position.
unsigned long place_channel(std::uint32_t value, unsigned long mask)
{
    if (mask == 0)
        return 0;
    int shift = std::countr_zero(mask);
    int width = std::popcount(mask);
    unsigned long scaled = width >= 8 ? value << (width - 8) : value >> (8 - width);
    return (scaled << shift) & mask;
}

// A DirectColor screen looks each channel of a pixel up in the colormap.
Colormap linear_colormap(Display* display, Window root, const XVisualInfo& visual)
{
    Colormap colormap = XCreateColormap(display, root, visual.visual, AllocAll);
    int entries = visual.colormap_size;
    std::vector<XColor> colors(static_cast<std::size_t>(entries));
    for (int i = 0; i < entries; ++i) {
        auto level = static_cast<std::uint32_t>(i * 255 / std::max(entries - 1, 1));
        XColor& color = colors[static_cast<std::size_t>(i)];
        color.pixel = place_channel(level, visual.red_mask) | place_channel(level, visual.green_mask)
            | place_channel(level, visual.blue_mask);
        color.red = color.green = color.blue = static_cast<unsigned short>(level * 257);
        color.flags = DoRed | DoGreen | DoBlue;
    }
    XStoreColors(display, colormap, colors.data(), entries);
    return colormap;
}

Colormap program_colormap(Display* display, int screen, const XVisualInfo& visual)
{
    if (visual.c_class == DirectColor)
        return linear_colormap(display, RootWindow(display, screen), visual);
    return DefaultColormap(display, screen);
}

}

X11Connection::X11Connection(std::string title)
    : display(open_display_or_exit(title))
    , screen(DefaultScreen(display))
    , root(RootWindow(display, screen))
    , visual(default_visual(display, screen))
    , direct_pixels(visual.c_class == TrueColor || visual.c_class == DirectColor)
    , colormap(program_colormap(display, screen, visual))
    , atoms(intern_atoms(display))
    , application_title(std::move(title))
{
    if (!direct_pixels)
        std::fprintf(stderr, "%s: the screen has no TrueColor or DirectColor visual; the tiles cannot be shown\n",
            application_title.c_str());
}

X11Connection::~X11Connection() { XCloseDisplay(display); }

unsigned long pixel_of(const X11Connection& connection, std::uint32_t rgb)
{
    const XVisualInfo& visual = connection.visual;
    if (connection.direct_pixels)
        return place_channel((rgb >> 16) & 0xFF, visual.red_mask) | place_channel((rgb >> 8) & 0xFF, visual.green_mask)
            | place_channel(rgb & 0xFF, visual.blue_mask);
    XColor color {};
    color.red = static_cast<unsigned short>((rgb >> 16 & 0xFF) * 257);
    color.green = static_cast<unsigned short>((rgb >> 8 & 0xFF) * 257);
    color.blue = static_cast<unsigned short>((rgb & 0xFF) * 257);
    if (!XAllocColor(connection.display, connection.colormap, &color))
        return BlackPixel(connection.display, connection.screen);
    return color.pixel;
}

}
