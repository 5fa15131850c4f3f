// SPDX-License-Identifier: MIT
// Bitmaps and the drawing surface.
#pragma once

#include "bmp/bmp_decode.h"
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
    // The top-left part of the graphic that it holds and can draw.
    virtual int held_width() const { return Width(); }
    virtual int held_height() const { return Height(); }
    // The picture as the display server holds it, if it does.
    virtual const platform::NativePicture* native() const { return nullptr; }
};

// A picture loaded from a Windows bitmap file. While a window system is
// running, the picture is kept on the display server from the moment it is
// loaded, so drawing it sends no pixels, and the decoded copy is let go.
class TBitmap : public TGraphic {
public:
    TBitmap();
    ~TBitmap() override;

    // Raises EFOpenError, EReadError, EInvalidGraphic or EOutOfResources and
    // leaves the bitmap empty when the file cannot be read.
    void LoadFromFile(const std::string& FileName);

    // For a bitmap whose use can never show more than its top-left part of
    // width x height: the pictures loaded from now on are read, decoded and
    // held only that far. Width and Height stay the whole picture's.
    void LimitToShownPart(int width, int height);

    bool Empty() const override { return m_width == 0 || m_height == 0; }
    int Width() const override { return m_width; }
    int Height() const override { return m_height; }
    int held_width() const override { return m_native ? m_native->width : 0; }
    int held_height() const override { return m_native ? m_native->height : 0; }
    const platform::NativePicture* native() const override { return m_native.get(); }

private:
    // Takes the decoded part of a picture whose whole size is width x height.
    void assign_picture(const bmp::Picture& picture, int width, int height);

    bmp::Region m_shown_part;
    // The whole picture's size, as its file declares it; what is held of it
    // is the native picture's.
    int m_width = 0;
    int m_height = 0;
    std::unique_ptr<platform::NativePicture> m_native;
};

// The drawing surface of a window's client area.
class TCanvas : public TObject {
public:
    // Copies the whole graphic (all of it that it holds), opaque, at its own
    // size with its top-left pixel at (X, Y); what falls outside the client
    // area is dropped. An absent or empty graphic draws nothing.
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
