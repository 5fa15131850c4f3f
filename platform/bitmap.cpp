// SPDX-License-Identifier: MIT
#include "graphics.h"

#include "running_program.h"
#include "bmp/bmp_decode.h"
#include "exceptions.h"
#include "operating_system.h"
#include "runtime_operations.h"

namespace platform {

namespace {

[[noreturn]] void raise_open_error(const std::string& path, int error_number)
{
    throw EFOpenError("Cannot open file \"" + system_full_path(path) + "\". " + system_error_text(error_number));
}

// Reads and decodes the part of a bitmap file, raising the load failures.
bmp::DecodeResult read_bitmap_file(const std::string& path, bmp::Region part)
{
    // The size limit goes in with the open, so an oversized file is turned away as out of
    // resources before any decoding; source is dereferenced only once both checks have passed.
    OpenedFile file = running().files().open_file(path, bmp::MAX_FILE_BYTES);
    if (file.error_number != 0)
        raise_open_error(path, file.error_number);
    if (file.too_large)
        throw EOutOfResources(bmp::failure_message(bmp::Failure::OutOfResources));
    bmp::DecodeResult result = bmp::decode(*file.source, part);
    switch (result.error.kind) {
    case bmp::Failure::None:
        return result;
    case bmp::Failure::StreamRead:
        throw EReadError(bmp::failure_message(result.error.kind));
    case bmp::Failure::InvalidImage:
        throw EInvalidGraphic(bmp::failure_message(result.error.kind));
    case bmp::Failure::OutOfResources:
        throw EOutOfResources(bmp::failure_message(result.error.kind));
    }
    // The switch has no default, so a kind outside its four cases ends here as an invalid image.
    throw EInvalidGraphic(bmp::failure_message(bmp::Failure::InvalidImage));
}

}

}

TBitmap::TBitmap() = default;
TBitmap::~TBitmap() = default;

void TBitmap::LoadFromFile(const std::string& FileName)
{
    // Emptying first means that a read that throws leaves a 0 x 0 bitmap, not the previous
    // picture.
    assign_picture({}, 0, 0);
    bmp::DecodeResult result = platform::read_bitmap_file(FileName, m_shown_part);
    // The size passed on is the one the file declares; the pixels may cover only the shown part.
    assign_picture(result.picture, result.width, result.height);
}

// Read by the next LoadFromFile; a picture already held is not cropped.
void TBitmap::LimitToShownPart(int width, int height) { m_shown_part = { width, height }; }

// The old picture goes first, so that the server can hold the new one; a
// picture the server refuses leaves the bitmap empty.
void TBitmap::assign_picture(const bmp::Picture& picture, int width, int height)
{
    m_native.reset();
    m_width = m_height = 0;
    if (!picture.empty())
        m_native = platform::running().window_system().upload_picture(picture);
    // Set after the upload, so that an exception from it leaves the size at 0 x 0.
    m_width = width;
    m_height = height;
}
