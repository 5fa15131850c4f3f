// SPDX-License-Identifier: MIT
// The pictures the X server holds for the program: the tiles, uploaded once
// and copied onto the window at every tick.
#pragma once

#include "../window_system.h"
#include "x11_connection.h"

#include <memory>

namespace platform {

// A picture kept on the server as a pixmap of the screen's depth.
class ServerPicture final : public NativePicture {
public:
    ServerPicture(const bmp::Picture& made_from, Display* display, Pixmap pixmap)
        : NativePicture(made_from)
        , m_display(display)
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
// None where the screen does not show colours by bit fields.
std::unique_ptr<ServerPicture> upload_server_picture(const X11Connection& x, const bmp::Picture& picture);

}
