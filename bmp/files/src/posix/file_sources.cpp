// SPDX-License-Identifier: MIT
#include "file_sources.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace bmp {

namespace {

// A regular file, read with pread.
class PosixFile : public RandomAccessFile {
public:
    explicit PosixFile(int fd)
        : m_fd(fd)
    {
    }
    ~PosixFile() override { ::close(m_fd); }
    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;

    std::size_t read_at(std::uint64_t offset, std::uint8_t* out, std::size_t count) override
    {
        std::size_t filled = 0;
        while (filled < count) {
            ssize_t got = ::pread(m_fd, out + filled, count - filled, static_cast<off_t>(offset + filled));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            filled += static_cast<std::size_t>(got);
        }
        return filled;
    }

private:
    int m_fd;
};

class UnsizedFileSource : public ByteSource {
public:
    using ByteSource::fetch;
    UnsizedFileSource(int fd, std::vector<std::uint8_t> head, std::uint64_t max_bytes, bool failed)
        : m_fd(fd)
        , m_max_bytes(max_bytes)
        , m_head(std::move(head))
        , m_piece_start(m_head.size())
        , m_read_to(m_head.size())
        , m_failed(failed)
    {
    }
    ~UnsizedFileSource() override { ::close(m_fd); }
    UnsizedFileSource(const UnsizedFileSource&) = delete;
    UnsizedFileSource& operator=(const UnsizedFileSource&) = delete;

    bool reaches(std::uint64_t n) override
    {
        if (std::optional<bool> known = known_to_reach(n))
            return *known;
        // Reads on to byte n, keeping the last bytes before it, where a
        // table that this tells of lies: those held already too (a first
        // read may have ended inside the table).
        std::uint64_t keep_from = std::max(held_from(), n - std::min<std::uint64_t>(n, KEPT_BYTES));
        fetch(keep_from, static_cast<std::size_t>(n - keep_from));
        return n <= m_read_to || m_failed;
    }
    std::optional<bool> known_to_reach(std::uint64_t n) const override
    {
        if (n > m_max_bytes)
            return false;
        if (n <= m_read_to)
            return true;
        // A file whose reading failed reaches as far as a caller asks, as
        // one whose size the system told would.
        if (m_failed)
            return true;
        if (m_ended)
            return false;
        return std::nullopt;
    }
    std::span<const std::uint8_t> fetch(std::uint64_t offset, std::size_t count, std::size_t at_least) override
    {
        if (offset >= m_max_bytes)
            return {};
        count = static_cast<std::size_t>(std::min<std::uint64_t>(count, m_max_bytes - offset));
        if (offset + count <= m_head.size())
            return std::span(m_head).subspan(static_cast<std::size_t>(offset), count);
        std::uint64_t held_to = m_piece_start + m_piece.size();
        if (offset >= m_piece_start && offset + count <= held_to)
            return std::span(m_piece).subspan(static_cast<std::size_t>(offset - m_piece_start), count);
        std::vector<std::uint8_t> piece;
        if (!keep_held(offset, piece))
            return {};
        return read_on(offset, count, at_least, std::move(piece));
    }

private:
    // What lies most before a table that is only found by reading on.
    static constexpr std::uint64_t KEPT_BYTES = 1 << 16;

    // Where the bytes held without a gap up to the file's position begin.
    std::uint64_t held_from() const
    {
        if (m_piece_start + m_piece.size() != m_read_to)
            return m_read_to;
        return m_piece_start <= m_head.size() ? std::min<std::uint64_t>(m_head.size(), m_read_to) : m_piece_start;
    }
    // The bytes held from offset up to the file's position, into piece;
    // false where some of them are no longer held, or the file ends first.
    bool keep_held(std::uint64_t offset, std::vector<std::uint8_t>& piece)
    {
        if (offset >= m_read_to)
            return pass_to(offset);
        for (std::uint64_t at = offset; at < m_read_to; ++at) {
            if (at < m_head.size())
                piece.push_back(m_head[static_cast<std::size_t>(at)]);
            else if (at >= m_piece_start && at - m_piece_start < m_piece.size())
                piece.push_back(m_piece[static_cast<std::size_t>(at - m_piece_start)]);
            else
                return false;
        }
        return true;
    }
    // Reads on into piece, which holds the bytes from offset on up to the
    // file's position, until it holds count bytes or at least at_least.
    std::span<const std::uint8_t> read_on(
        std::uint64_t offset, std::size_t count, std::size_t at_least, std::vector<std::uint8_t> piece)
    {
        std::size_t kept = piece.size();
        // Nothing is read where the bytes held are enough.
        std::size_t needed = std::min(at_least, count);
        if (kept < needed && !m_ended && !m_failed) {
            std::size_t wanted = needed - kept;
            piece.resize(count);
            ReadForward got = read_forward(m_fd, piece.data() + kept, count - kept, wanted);
            note(got, wanted);
            piece.resize(kept + got.count);
        }
        m_piece = std::move(piece);
        m_piece_start = offset;
        return std::span(m_piece).first(std::min(count, m_piece.size()));
    }
    // Reads and drops the bytes up to offset; false where the file ends first.
    bool pass_to(std::uint64_t offset)
    {
        std::uint8_t dropped[1 << 16];
        while (!m_ended && !m_failed && m_read_to < offset) {
            std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof dropped, offset - m_read_to));
            note(read_forward(m_fd, dropped, want, want), want);
        }
        return m_read_to == offset;
    }
    void note(const ReadForward& got, std::size_t wanted)
    {
        m_read_to += got.count;
        m_failed = m_failed || got.failed;
        m_ended = m_ended || (!got.failed && got.count < wanted);
    }

    int m_fd;
    std::uint64_t m_max_bytes;
    std::vector<std::uint8_t> m_head; // the bytes from 0 on
    std::vector<std::uint8_t> m_piece; // the bytes from m_piece_start on
    std::uint64_t m_piece_start;
    std::uint64_t m_read_to; // the file's position
    bool m_ended = false;
    bool m_failed;
};

}

ReadForward read_forward(int fd, std::uint8_t* out, std::size_t count, std::size_t at_least)
{
    ReadForward got;
    while (got.count < count) {
        // What a read brings is what is there at once; once that is enough,
        // nothing more is asked, and poll is not asked either: a file whose
        // poll always says readable (FUSE, procfs) may stall in the next
        // read, past the picture.
        if (got.count >= at_least)
            break;
        ssize_t read = ::read(fd, out + got.count, count - got.count);
        if (read < 0 && errno == EINTR)
            continue;
        // The file was opened without blocking, which a stream may honour.
        if (read < 0 && errno == EAGAIN) {
            pollfd readable { fd, POLLIN, 0 };
            ::poll(&readable, 1, -1);
            continue;
        }
        got.failed = read < 0;
        got.ended = read == 0;
        if (read <= 0)
            break;
        got.count += static_cast<std::size_t>(read);
    }
    return got;
}

std::unique_ptr<ByteSource> sized_file_source(int fd, std::uint64_t size)
{
    return sized_file_source(std::make_unique<PosixFile>(fd), size);
}

std::unique_ptr<ByteSource> unsized_file_source(int fd, std::vector<std::uint8_t> head, std::uint64_t max_bytes,
    bool failed)
{
    return std::make_unique<UnsizedFileSource>(fd, std::move(head), max_bytes, failed);
}

}
