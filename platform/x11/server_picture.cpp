// SPDX-License-Identifier: MIT
// The reader's names come before X11's macros, which define None.

#include "../exceptions.h"
#include "server_picture.h"
#include "x_errors.h"

#include <FL/platform.H>
#include <X11/Xutil.h>
#include <algorithm>
#include <bit>
#include <vector>

namespace platform {

namespace {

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

}

bool shows_direct_pixels(const XVisualInfo* visual)
{
    return visual->c_class == TrueColor || visual->c_class == DirectColor;
}

// A DirectColor screen looks each channel of a pixel up in the colormap.
Colormap linear_colormap(Display* display, const XVisualInfo* visual)
{
    Colormap colormap = XCreateColormap(display, RootWindow(display, fl_screen), visual->visual, AllocAll);
    int entries = visual->colormap_size;
    std::vector<XColor> colors(static_cast<std::size_t>(entries));
    for (int i = 0; i < entries; ++i) {
        auto level = static_cast<std::uint32_t>(i * 255 / std::max(entries - 1, 1));
        XColor& color = colors[static_cast<std::size_t>(i)];
        color.pixel = place_channel(level, visual->red_mask) | place_channel(level, visual->green_mask)
            | place_channel(level, visual->blue_mask);
        color.red = color.green = color.blue = static_cast<unsigned short>(level * 257);
        color.flags = DoRed | DoGreen | DoBlue;
    }
    XStoreColors(display, colormap, colors.data(), entries);
    return colormap;
}

ServerPicture::~ServerPicture() { XFreePixmap(m_display, m_pixmap); }

std::unique_ptr<ServerPicture> upload_server_picture(Display* display, const bmp::Picture& picture)
{
    Visual* visual = fl_visual->visual;
    if (!shows_direct_pixels(fl_visual) || picture.empty())
        return nullptr;
    int depth = fl_visual->depth;
    XImage* image = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
        static_cast<unsigned>(picture.width), static_cast<unsigned>(picture.height), 32, 0);
    if (!image)
        return nullptr;
    std::vector<char> data(static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(picture.height));
    image->data = data.data();
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            std::uint32_t rgb = picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
            unsigned long pixel = place_channel((rgb >> 16) & 0xFF, visual->red_mask)
                | place_channel((rgb >> 8) & 0xFF, visual->green_mask) | place_channel(rgb & 0xFF, visual->blue_mask);
            XPutPixel(image, x, y, pixel);
        }
    }
    // Made and checked at once: a server that cannot hold the picture is
    // this tile's failure, not an error that comes later.
    XErrorCheck check(display);
    Pixmap pixmap = XCreatePixmap(display, RootWindow(display, fl_screen), static_cast<unsigned>(picture.width),
        static_cast<unsigned>(picture.height), static_cast<unsigned>(depth));
    GC gc = XCreateGC(display, pixmap, 0, nullptr);
    XPutImage(display, pixmap, gc, image, 0, 0, 0, 0, static_cast<unsigned>(picture.width),
        static_cast<unsigned>(picture.height));
    XFreeGC(display, gc);
    image->data = nullptr;
    XDestroyImage(image);
    if (int error = check.first_error(); error != Success) {
        XFreePixmap(display, pixmap);
        // A refused picture is the server's lack of room whatever the
        // error's code: the tile is shown as one that is out of resources.
        throw EOutOfResources(OUT_OF_SYSTEM_RESOURCES);
    }
    return std::make_unique<ServerPicture>(display, pixmap);
}

}
