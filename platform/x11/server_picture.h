// SPDX-License-Identifier: MIT
#pragma once

#include "../window_system.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdint>
#include <memory>

namespace platform {

// A picture kept on the server as a pixmap of the screen's depth.
class ServerPicture final : public NativePicture {
public:
    ServerPicture(Display* display, Pixmap pixmap)
        : m_display(display)
        , m_pixmap(pixmap)
    {
    }
    ~ServerPicture() override;
    Pixmap pixmap() const { return m_pixmap; }

private:
    Display* m_display;
    Pixmap m_pixmap;
};

// Raises EOutOfResources when the server cannot hold the picture.
std::unique_ptr<ServerPicture> upload_server_picture(Display* display, const bmp::Picture& picture);

// True for the visuals whose pixels carry their colour in bit fields
// (TrueColor, DirectColor), the only ones pictures are made for.
bool shows_direct_pixels(const XVisualInfo* visual);

// The colormap of the program's windows on a DirectColor screen: linear
// ramps, so that it shows pixel values as a TrueColor screen does, which
// the pictures are made for.
Colormap linear_colormap(Display* display, const XVisualInfo* visual);

}
