// SPDX-License-Identifier: MIT
#include "dib_picture.h"

#include "../exceptions.h"

#include <cstring>

namespace platform {

// Turns decoded pixels into a 32-bit bitmap, selected into a memory device context that BitBlt can
// copy from. make_dib_picture obtains the handles and copies the pixels; the DibPicture then owns
// the handles and frees them.
DibPicture::DibPicture(const bmp::Picture& made_from, HDC memory, HBITMAP bitmap, HGDIOBJ replaced)
    : NativePicture(made_from)
    , m_memory(memory)
    , m_bitmap(bitmap)
    , m_replaced(replaced)
{
}

DibPicture::~DibPicture()
{
    // A bitmap cannot be deleted while a device context has it selected, so the object it replaced
    // goes back first.
    SelectObject(m_memory, m_replaced);
    DeleteObject(m_bitmap);
    DeleteDC(m_memory);
}

std::unique_ptr<DibPicture> make_dib_picture(const bmp::Picture& picture)
{
    if (picture.empty())
        return nullptr;
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.width;
    // Negative: rows top to bottom, as the reader gives them.
    info.bmiHeader.biHeight = -picture.height;
    info.bmiHeader.biPlanes = 1;
    // Rows of 32-bit pixels need no padding (3 pixels take 12 bytes), so one memcpy can fill the
    // whole bitmap.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = bitmap ? CreateCompatibleDC(nullptr) : nullptr;
    if (!memory) {
        if (bitmap)
            DeleteObject(bitmap);
        throw EOutOfResources(OUT_OF_SYSTEM_RESOURCES);
    }
    // 0x00RRGGBB is the byte order B, G, R, 0 that a 32-bit DIB holds.
    std::memcpy(bits, picture.pixels.data(), picture.pixels.size() * sizeof(std::uint32_t));
    HGDIOBJ replaced = SelectObject(memory, bitmap);
    return std::make_unique<DibPicture>(picture, memory, bitmap, replaced);
}

}
