// SPDX-License-Identifier: MIT
#include "file_sources.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace bmp {

namespace {

// Calls read(filled) until count bytes are in, the file ends or a read
// fails; how many are in.
template<class Read>
std::size_t read_up_to(std::size_t count, Read read)
{
    std::size_t filled = 0;
    while (filled < count) {
        ssize_t got = read(filled);
        // A signal came before any byte did. Stopping here would pass for the end of the file, so
        // the read is tried again.
        if (got < 0 && errno == EINTR)
            continue;
        // 0 is the end of the file and a negative result a failure; both just end the loop, so
        // callers see a short count and cannot tell which it was.
        if (got <= 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    return filled;
}

// Up to count bytes at offset; fewer where the file ends or a read fails.
std::size_t read_at(int fd, std::uint64_t offset, std::uint8_t* out, std::size_t count)
{
    return read_up_to(count, [&](std::size_t filled) {
        // pread takes its own offset and leaves the file's position alone, so pieces can be asked
        // for in any order.
        return ::pread(fd, out + filled, count - filled, static_cast<off_t>(offset + filled));
    });
}

// Owns the descriptor, and is not copyable because a copy would close it a second time. Every
// fetch fills the same buffer, so a span is good only until the next fetch.
class SizedFileSource : public ByteSource {
public:
    SizedFileSource(int fd, std::uint64_t size)
        : m_fd(fd)
        , m_size(size)
    {
    }
    ~SizedFileSource() override { ::close(m_fd); }
    SizedFileSource(const SizedFileSource&) = delete;
    SizedFileSource& operator=(const SizedFileSource&) = delete;

    std::uint64_t size() const override { return m_size; }
    std::span<const std::uint8_t> fetch(std::uint64_t offset, std::size_t count) override
    {
        if (offset >= m_size)
            return {};
        // The check above keeps the subtraction from wrapping. With a size of 100, asking for 20
        // bytes at 90 gives 10.
        count = static_cast<std::size_t>(std::min<std::uint64_t>(count, m_size - offset));
        if (m_buffer.size() < count)
            m_buffer.resize(count);
        // The span is as long as what was read, not as the buffer, which never shrinks and may
        // hold older bytes past that point.
        return { m_buffer.data(), read_at(m_fd, offset, m_buffer.data(), count) };
    }

private:
    int m_fd;
    std::uint64_t m_size;
    std::vector<std::uint8_t> m_buffer;
};

// Holds one piece of a stream that cannot go back. Until the file ends, the piece stops exactly at
// the file's position, so the next read continues it without a gap. A fetch that needs more bytes
// replaces the piece and with it any span given out before.
class UnsizedFileSource : public ByteSource {
public:
    // The descriptor must stand right after head. m_read_to takes its value from m_piece, as head
    // has been moved from by then; this relies on m_piece being declared first.
    UnsizedFileSource(int fd, std::vector<std::uint8_t> head, std::uint64_t max_bytes)
        : m_fd(fd)
        , m_size(max_bytes)
        , m_piece(std::move(head))
        , m_read_to(m_piece.size())
    {
    }
    ~UnsizedFileSource() override { ::close(m_fd); }
    UnsizedFileSource(const UnsizedFileSource&) = delete;
    UnsizedFileSource& operator=(const UnsizedFileSource&) = delete;

    std::uint64_t size() const override { return m_size; }
    std::span<const std::uint8_t> fetch(std::uint64_t offset, std::size_t count) override
    {
        if (offset >= m_size || offset < m_piece_start)
            return {};
        count = static_cast<std::size_t>(std::min<std::uint64_t>(count, m_size - offset));
        std::uint64_t held_to = m_piece_start + m_piece.size();
        if (offset + count <= held_to)
            return std::span(m_piece).subspan(static_cast<std::size_t>(offset - m_piece_start), count);
        // The new piece keeps what it shares with the last one and reads the rest.
        std::vector<std::uint8_t> piece(count);
        std::size_t kept = 0;
        if (offset < held_to) {
            // With 50 bytes held from 100 on, asking for 60 at 120 keeps the 30 from 120 to 149
            // and reads 30 more, up to 180.
            kept = static_cast<std::size_t>(held_to - offset);
            std::memcpy(piece.data(), m_piece.data() + (offset - m_piece_start), kept);
        } else if (!pass_to(offset)) {
            // The file ended before offset. The empty piece placed there makes this and later
            // requests come back empty.
            m_piece_start = offset;
            m_piece.clear();
            return {};
        }
        std::size_t got = m_ended ? 0 : read_forward(m_fd, piece.data() + kept, count - kept);
        // read_forward comes up short only at the end or on a failure, and either one stops all
        // further reading.
        m_ended = m_ended || got < count - kept;
        m_read_to += got;
        piece.resize(kept + got);
        m_piece = std::move(piece);
        m_piece_start = offset;
        return m_piece;
    }

private:
    // Reads and drops the bytes up to offset; false where the file ends first.
    bool pass_to(std::uint64_t offset)
    {
        // Dropped in chunks of at most 64 KiB, so a long gap costs no more memory than a short
        // one.
        std::uint8_t dropped[1 << 16];
        while (!m_ended && m_read_to < offset) {
            std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof dropped, offset - m_read_to));
            std::size_t got = read_forward(m_fd, dropped, want);
            m_read_to += got;
            m_ended = got < want;
        }
        return m_read_to == offset;
    }

    int m_fd;
    std::uint64_t m_size;
    std::vector<std::uint8_t> m_piece; // the bytes from m_piece_start on
    std::uint64_t m_piece_start = 0;
    std::uint64_t m_read_to; // the file's position
    bool m_ended = false;
};

}

// Unlike read_at, this moves the file's position, which UnsizedFileSource tracks in m_read_to;
// nothing else may read from the descriptor meanwhile.
std::size_t read_forward(int fd, std::uint8_t* out, std::size_t count)
{
    return read_up_to(count, [&](std::size_t filled) { return ::read(fd, out + filled, count - filled); });
}

std::unique_ptr<ByteSource> sized_file_source(int fd, std::uint64_t size)
{
    return std::make_unique<SizedFileSource>(fd, size);
}

std::unique_ptr<ByteSource> unsized_file_source(int fd, std::vector<std::uint8_t> head, std::uint64_t max_bytes)
{
    return std::make_unique<UnsizedFileSource>(fd, std::move(head), max_bytes);
}

}
