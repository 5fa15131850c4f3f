// SPDX-License-Identifier: MIT
#include "bmp/bmp_file.h"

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

// Reads to the end of the file into bytes, which holds the size the system
// reported plus one, so that the end of a file of that size is seen without
// growing. A file whose size is reported as 0 (procfs) grows as it is read.
void read_to_end(int fd, std::uint64_t max_bytes, FileContents& contents)
{
    constexpr std::size_t FIRST_GROWTH = std::size_t { 1 } << 16;
    std::vector<std::uint8_t>& bytes = contents.bytes;
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > max_bytes)
                break;
            std::uint64_t grown = std::max<std::uint64_t>(2 * filled, FIRST_GROWTH);
            bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(grown, max_bytes + 1)));
        }
        ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    if (filled > max_bytes) {
        contents.too_large = true;
        filled = 0;
    }
    bytes.resize(filled);
}

}

FileContents read_file(const std::string& path, std::uint64_t max_bytes)
{
    FileContents contents;
    // Non-blocking, so that opening a FIFO cannot hang the caller.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        contents.error_number = errno;
        return contents;
    }
    struct stat status {};
    contents.error_number = ::fstat(fd, &status) != 0 ? errno : not_regular_error(status);
    if (contents.error_number == 0) {
        if (static_cast<std::uint64_t>(status.st_size) > max_bytes) {
            contents.too_large = true;
        } else {
            contents.bytes.resize(static_cast<std::size_t>(status.st_size) + 1);
            read_to_end(fd, max_bytes, contents);
        }
    }
    ::close(fd);
    return contents;
}

}
