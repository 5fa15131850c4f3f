// SPDX-License-Identifier: MIT
// The layer's names (and the reader's through them) come before X11's
// macros, which define None.
#include "../exceptions.h"
#include "server_picture.h"
#include "x_errors.h"

#include <vector>

namespace platform {

ServerPicture::~ServerPicture() { XFreePixmap(m_display, m_pixmap); }

std::unique_ptr<ServerPicture> upload_server_picture(const X11Connection& x, const bmp::Picture& picture)
{
    if (picture.empty())
        return nullptr;
    const auto width = static_cast<unsigned>(picture.width), height = static_cast<unsigned>(picture.height);
    const auto depth = static_cast<unsigned>(x.visual.depth);
    XImage* image = XCreateImage(x.display, x.visual.visual, depth, ZPixmap, 0, nullptr, width, height, 32, 0);
    if (!image)
        throw EOutOfResources(OUT_OF_SYSTEM_RESOURCES);
    std::vector<char> data(static_cast<std::size_t>(image->bytes_per_line) * height);
    image->data = data.data();
    for (int row = 0; row < picture.height; ++row) {
        for (int column = 0; column < picture.width; ++column)
            XPutPixel(image, column, row,
                pixel_of(x, picture.pixels[static_cast<std::size_t>(row) * picture.width + column]));
    }
    // Made and checked at once: a server that cannot hold the picture is
    // this tile's failure, not an error that comes later.
    XErrorCheck check(x.display);
    Pixmap pixmap = XCreatePixmap(x.display, x.root, width, height, depth);
    GC gc = XCreateGC(x.display, pixmap, 0, nullptr);
    XPutImage(x.display, pixmap, gc, image, 0, 0, 0, 0, width, height);
    XFreeGC(x.display, gc);
    image->data = nullptr;
    XDestroyImage(image);
    if (int error = check.first_error(); error != Success) {
        XFreePixmap(x.display, pixmap);
        // A refused picture is the server's lack of room whatever the
        // error's code: the tile is shown as one that is out of resources.
        throw EOutOfResources(OUT_OF_SYSTEM_RESOURCES);
    }
    return std::make_unique<ServerPicture>(picture, x.display, pixmap);
}

}
