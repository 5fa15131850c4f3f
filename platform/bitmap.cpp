// SPDX-License-Identifier: MIT
#include "graphics.h"

#include "application.h"
#include "bmp/bmp_decode.h"
#include "exceptions.h"
#include "runtime_operations.h"

#include <filesystem>

namespace platform {

namespace {

[[noreturn]] void raise_open_error(const std::string& path, int error_number)
{
    std::error_code ignored;
    std::string absolute = std::filesystem::absolute(path, ignored).string();
    throw EFOpenError("Cannot open file \"" + absolute + "\". " + system_error_text(error_number));
}

}

bmp::Picture read_bitmap_file(const std::string& path)
{
    FileContents file = Application->window_system().read_file(path, bmp::MAX_FILE_BYTES);
    if (file.error_number != 0)
        raise_open_error(path, file.error_number);
    if (file.too_large)
        throw EOutOfResources(bmp::failure_message(bmp::Failure::OutOfResources));
    bmp::DecodeResult result = bmp::decode(file.bytes);
    switch (result.error.kind) {
    case bmp::Failure::None:
        return std::move(result.picture);
    case bmp::Failure::StreamRead:
        throw EReadError(bmp::failure_message(result.error.kind));
    case bmp::Failure::InvalidImage:
        throw EInvalidGraphic(bmp::failure_message(result.error.kind));
    case bmp::Failure::OutOfResources:
        throw EOutOfResources(bmp::failure_message(result.error.kind));
    }
    throw EInvalidGraphic(bmp::failure_message(bmp::Failure::InvalidImage));
}

}

TBitmap::TBitmap() = default;
TBitmap::~TBitmap() = default;

void TBitmap::LoadFromFile(const std::string& FileName)
{
    assign_picture({});
    bmp::Picture picture = platform::read_bitmap_file(FileName);
    try {
        assign_picture(std::move(picture));
    } catch (const platform::ServerOutOfResources&) {
        assign_picture({});
        throw EOutOfResources(bmp::failure_message(bmp::Failure::OutOfResources));
    }
}

void TBitmap::assign_picture(bmp::Picture picture)
{
    m_native.reset();
    m_picture = std::move(picture);
    platform::WindowSystem* system = Application->active_window_system();
    if (system && !m_picture.empty())
        m_native = system->upload_picture(m_picture);
}
