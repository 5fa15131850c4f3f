// SPDX-License-Identifier: MIT
#include "window_system.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The error that makes a file unreadable as a picture: not a regular file.
int unreadable_kind(const struct stat& status)
{
    if (S_ISDIR(status.st_mode))
        return EISDIR;
    if (!S_ISREG(status.st_mode))
        return ENODEV;
    return 0;
}

}

FileContents WindowSystem::read_file(const std::string& path, std::uint64_t max_bytes)
{
    FileContents contents;
    // Non-blocking, so that opening a FIFO cannot hang the program.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        contents.error_number = errno;
        return contents;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        contents.error_number = errno;
    else
        contents.error_number = unreadable_kind(status);
    if (contents.error_number == 0 && static_cast<std::uint64_t>(status.st_size) > max_bytes)
        contents.too_large = true;
    if (contents.error_number != 0 || contents.too_large) {
        ::close(fd);
        return contents;
    }
    contents.bytes.resize(static_cast<std::size_t>(status.st_size));
    std::size_t filled = 0;
    while (filled < contents.bytes.size()) {
        ssize_t got = ::read(fd, contents.bytes.data() + filled, contents.bytes.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    ::close(fd);
    contents.bytes.resize(filled);
    return contents;
}

std::uint32_t WindowSystem::milliseconds_since_start()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

}
