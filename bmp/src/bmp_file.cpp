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

// Reads up to count bytes at offset into out; fewer where the file ends or
// a read fails.
std::size_t read_at(int fd, std::uint64_t offset, std::uint8_t* out, std::size_t count)
{
    std::size_t filled = 0;
    while (filled < count) {
        ssize_t got = ::pread(fd, out + filled, count - filled, static_cast<off_t>(offset + filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    return filled;
}

// A regular file read with pread where the decoder asks. Its size is the
// one reported when it was opened: a file that shrinks meanwhile reads as
// cut short, one that grows is read as it was.
class FileSource : public ByteSource {
public:
    FileSource(int fd, std::uint64_t size)
        : m_fd(fd)
        , m_size(size)
    {
    }
    ~FileSource() override { ::close(m_fd); }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    std::uint64_t size() const override { return m_size; }
    std::span<const std::uint8_t> fetch(std::uint64_t offset, std::size_t count) override
    {
        if (offset >= m_size)
            return {};
        count = static_cast<std::size_t>(std::min<std::uint64_t>(count, m_size - offset));
        if (m_buffer.size() < count)
            m_buffer.resize(count);
        return { m_buffer.data(), read_at(m_fd, offset, m_buffer.data(), count) };
    }

private:
    int m_fd;
    std::uint64_t m_size;
    std::vector<std::uint8_t> m_buffer;
};

// Reads a file of unknown size to its end, growing as it goes, and at most
// max_bytes of it.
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

OpenedFile opened_from(FileContents contents)
{
    OpenedFile opened { contents.error_number, contents.too_large, nullptr };
    if (opened.error_number == 0 && !opened.too_large)
        opened.source = std::make_unique<OwnedBytesSource>(std::move(contents.bytes));
    return opened;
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
        opened.source = std::make_unique<FileSource>(fd, static_cast<std::uint64_t>(status.st_size));
        return opened;
    }
    FileContents contents;
    read_to_end(fd, max_bytes, contents);
    ::close(fd);
    return opened_from(std::move(contents));
}

}
