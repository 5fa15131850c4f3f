// SPDX-License-Identifier: MIT
// Bitmaps and the drawing surface.
#pragma once

#include "bmp/picture.h"
#include "classes.h"
#include "window_system.h"

#include <functional>
#include <memory>
#include <string>

class TGraphic : public TObject {
public:
    virtual bool Empty() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // The picture as the display server holds it, if it does.
    virtual const platform::NativePicture* native() const { return nullptr; }
};

// A picture loaded from a Windows bitmap file. While a window system is
// running, the picture is also kept on the display server from the moment
// it is loaded, so drawing it sends no pixels.
class TBitmap : public TGraphic {
public:
    TBitmap();
    ~TBitmap() override;

    // Raises EFOpenError, EReadError, EInvalidGraphic or EOutOfResources and
    // leaves the bitmap empty when the file cannot be read.
    void LoadFromFile(const std::string& FileName);

    bool Empty() const override { return m_picture.empty(); }
    int Width() const override { return m_picture.width; }
    int Height() const override { return m_picture.height; }
    const bmp::Picture& picture() const { return m_picture; }
    const platform::NativePicture* native() const override { return m_native.get(); }

    void assign_picture(bmp::Picture picture);

private:
    bmp::Picture m_picture;
    std::unique_ptr<platform::NativePicture> m_native;
};

namespace platform {

// Reads and decodes a bitmap file, raising the load failures.
bmp::Picture read_bitmap_file(const std::string& path);

}

// The drawing surface of a window's client area.
class TCanvas : public TObject {
public:
    // Copies the whole graphic, opaque, at its own size with its top-left
    // pixel at (X, Y); what falls outside the client area is dropped. An
    // absent or empty graphic draws nothing.
    void Draw(int X, int Y, const TGraphic* Graphic);

    // Lets go of the surface; the layer calls it after each event.
    void FreeHandle();

    void attach(platform::WindowPeer* peer, int client_width, int client_height);

private:
    platform::WindowPeer* m_peer = nullptr;
    bool m_has_surface = false;
    int m_client_width = 0;
    int m_client_height = 0;
};
