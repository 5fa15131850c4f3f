// SPDX-License-Identifier: MIT
#include "bmp_files/open_file.h"

#include "file_sources.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bmp {

namespace {

int not_regular_error(const struct stat& status)
{
    if (S_ISDIR(status.st_mode))
        return EISDIR;
    return S_ISREG(status.st_mode) ? 0 : ENODEV;
}

// What is read of a file of untold size before it is taken as a stream: a
// file that ends within it is held whole, as a regular file of that size
// would be read.
constexpr std::size_t HEAD_BYTES = std::size_t { 1 } << 16;

}

OpenedFile open_file(const std::string& path, std::uint64_t max_bytes)
{
    OpenedFile opened;
    // Non-blocking, so that opening a FIFO cannot hang the caller.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        opened.error_number = errno;
        return opened;
    }
    struct stat status {};
    opened.error_number = ::fstat(fd, &status) != 0 ? errno : not_regular_error(status);
    if (opened.error_number == 0 && static_cast<std::uint64_t>(status.st_size) > max_bytes)
        opened.too_large = true;
    if (opened.error_number != 0 || opened.too_large) {
        ::close(fd);
        return opened;
    }
    if (status.st_size > 0) {
        opened.source = sized_file_source(fd, static_cast<std::uint64_t>(status.st_size));
        return opened;
    }
    return opened_as_stream(fd, max_bytes);
}

OpenedFile opened_as_stream(int fd, std::uint64_t max_bytes)
{
    // Some such files take only reads of whole blocks (pagemap: 8 bytes).
    // A stream that stalls is taken as far as it came.
    constexpr std::size_t BLOCK = 4096;
    std::size_t reach = static_cast<std::size_t>(std::min<std::uint64_t>(HEAD_BYTES, max_bytes)) + 1;
    std::vector<std::uint8_t> head((reach + BLOCK - 1) / BLOCK * BLOCK);
    ReadForward got = read_forward(fd, head.data(), head.size(), 1);
    head.resize(got.count);
    if (head.size() > max_bytes || got.ended) {
        ::close(fd);
        bool too_large = head.size() > max_bytes;
        return opened_from({ 0, too_large, std::move(head) });
    }
    OpenedFile opened;
    opened.source = unsized_file_source(fd, std::move(head), max_bytes, got.failed);
    return opened;
}

}
