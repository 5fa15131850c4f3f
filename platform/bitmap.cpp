// SPDX-License-Identifier: MIT
#include "graphics.h"

#include "application.h"
#include "bmp/bmp_decode.h"
#include "exceptions.h"
#include "runtime_operations.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// Larger files cannot hold a picture within the decoder's limits plus any
// reasonable gap before the pixels.
constexpr std::uint64_t MAX_FILE_BYTES = std::uint64_t { 1 } << 31;

BitmapFileReader g_reader;

[[noreturn]] void raise_open_error(const std::string& path, int error_number)
{
    std::error_code ignored;
    std::string absolute = std::filesystem::absolute(path, ignored).string();
    throw EFOpenError("Cannot open file \"" + absolute + "\". " + system_error_text(error_number));
}

std::vector<std::uint8_t> read_whole_file(const std::string& path)
{
    // Non-blocking, so that opening a FIFO cannot hang the program.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        raise_open_error(path, errno);
    struct stat status {};
    int error_number = 0;
    if (::fstat(fd, &status) != 0)
        error_number = errno;
    else if (S_ISDIR(status.st_mode))
        error_number = EISDIR;
    else if (!S_ISREG(status.st_mode))
        error_number = ENODEV;
    if (error_number != 0) {
        ::close(fd);
        raise_open_error(path, error_number);
    }
    if (static_cast<std::uint64_t>(status.st_size) > MAX_FILE_BYTES) {
        ::close(fd);
        throw EOutOfResources(bmp::failure_message(bmp::Failure::OutOfResources));
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(status.st_size));
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    ::close(fd);
    bytes.resize(filled);
    return bytes;
}

}

bmp::Picture read_bitmap_file(const std::string& path)
{
    std::vector<std::uint8_t> bytes = read_whole_file(path);
    bmp::DecodeResult result = bmp::decode(bytes);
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

void set_bitmap_file_reader(BitmapFileReader reader) { g_reader = std::move(reader); }

}

TBitmap::TBitmap() = default;
TBitmap::~TBitmap() = default;

void TBitmap::LoadFromFile(const std::string& FileName)
{
    assign_picture({});
    assign_picture(platform::g_reader ? platform::g_reader(FileName) : platform::read_bitmap_file(FileName));
}

void TBitmap::assign_picture(bmp::Picture picture)
{
    m_native.reset();
    m_picture = std::move(picture);
    platform::WindowSystem* system = Application->active_window_system();
    if (system && !m_picture.empty())
        m_native = system->upload_picture(m_picture);
}
