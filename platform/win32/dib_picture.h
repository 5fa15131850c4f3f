// SPDX-License-Identifier: MIT
// A decoded picture as a device-independent bitmap, made once and selected
// into a memory device context from which it is copied.
#pragma once

#include "../window_system.h"

#include <windows.h>

#include <memory>

namespace platform {

class DibPicture final : public NativePicture {
public:
    DibPicture(const bmp::Picture& made_from, HDC memory, HBITMAP bitmap, HGDIOBJ replaced);
    ~DibPicture() override;
    DibPicture(const DibPicture&) = delete;
    DibPicture& operator=(const DibPicture&) = delete;

    HDC device_context() const { return m_memory; }

private:
    HDC m_memory;
    HBITMAP m_bitmap;
    HGDIOBJ m_replaced;
};

// nullptr for an empty picture; raises EOutOfResources when the system
// cannot hold it.
std::unique_ptr<DibPicture> make_dib_picture(const bmp::Picture& picture);

}
