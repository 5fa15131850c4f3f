// SPDX-License-Identifier: MIT
#include "bmp_unpack.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>

namespace bmp {

namespace {

constexpr std::uint8_t ESCAPE = 0;
constexpr std::uint8_t ESCAPE_END_OF_LINE = 0;
constexpr std::uint8_t ESCAPE_END_OF_BITMAP = 1;
constexpr std::uint8_t ESCAPE_DELTA = 2;
// An escape whose second byte is greater starts an absolute run of that many.

// The encoded stream, read forward in pieces of the source.
class Stream {
public:
    Stream(ByteSource& source, std::uint64_t start)
        : m_source(source)
        , m_position(start)
    {
    }

    // Whether count more bytes (at most 256) follow the position; makes
    // them readable with at().
    bool has(std::size_t count)
    {
        if (m_position - m_start + count <= m_piece.size())
            return true;
        m_start = m_position;
        // A piece at a time, but a file read forward need not wait for more
        // than what is asked: the stream may stall after its end.
        m_piece = m_source.fetch(m_position, std::max(count, PIECE_BYTES), count);
        return count <= m_piece.size();
    }
    // The bytes that follow the position, as many as are left up to count.
    std::span<const std::uint8_t> up_to(std::size_t count)
    {
        has(count);
        std::size_t offset = m_position - m_start;
        return m_piece.subspan(offset, std::min(count, m_piece.size() - offset));
    }
    std::uint8_t at(std::size_t index) const
    {
        assert(m_position - m_start + index < m_piece.size());
        return m_piece[m_position - m_start + index];
    }
    void skip(std::uint64_t count) { m_position += count; }
    std::uint64_t position() const { return m_position; }
    // The bytes of the current piece from the position on (at least count
    // where the stream holds them).
    std::span<const std::uint8_t> rest_of_piece(std::size_t count)
    {
        has(count);
        return m_piece.subspan(std::min<std::size_t>(m_position - m_start, m_piece.size()));
    }

private:
    static constexpr std::size_t PIECE_BYTES = std::size_t { 1 } << 20;

    ByteSource& m_source;
    std::uint64_t m_position;
    std::uint64_t m_start = 0;
    std::span<const std::uint8_t> m_piece;
};

// Walks an RLE8 or RLE4 stream, whose rows are stored bottom-up; y counts
// stored rows. x only grows within a row and y only grows, so the walk
// writes the region in one sweep: a pixel the stream skips gets the missing
// colour when the walk passes it. The walk ends once y leaves the picture,
// so its work is linear in the stream's length plus the region's size.
class RleWalker {
public:
    RleWalker(ByteSource& source, const BmpHeader& header, const Palette& palette, Picture& picture)
        : m_stream(source, header.pixel_offset)
        , m_stream_end(header.pixel_offset + MAX_RLE_STREAM_BYTES)
        , m_palette(palette)
        , m_picture(picture)
        , m_height(header.height)
        , m_first_row(header.height - picture.height)
        , m_nibbles(header.compression == COMPRESSION_RLE4)
    {
    }

    DecodeError run()
    {
        walk();
        fill_to(m_height, 0);
        if (m_too_long)
            return fail(Failure::InvalidImage, "run-length stream longer than the reader walks");
        return {};
    }

private:
    void walk()
    {
        // Once the last row's part in the region is written, nothing more is
        // needed: a stream that ends there without an end of bitmap is not
        // read on (it may stall after its last byte).
        while (m_y < m_height && !(m_y == m_height - 1 && m_x >= m_picture.width) && m_stream.has(2)) {
            if (m_y < m_first_row || m_x >= m_picture.width) {
                pass_unseen_runs();
                if (!m_stream.has(2))
                    break;
            }
            if (m_stream.position() >= m_stream_end) {
                m_too_long = true;
                return;
            }
            std::uint8_t count = m_stream.at(0);
            std::uint8_t value = m_stream.at(1);
            m_stream.skip(2);
            if (count != ESCAPE) {
                write_run(count, value);
                continue;
            }
            switch (value) {
            case ESCAPE_END_OF_LINE:
                m_x = 0;
                ++m_y;
                break;
            case ESCAPE_END_OF_BITMAP:
                return;
            case ESCAPE_DELTA:
                if (!m_stream.has(2))
                    return;
                m_x += m_stream.at(0);
                m_y += m_stream.at(1);
                m_stream.skip(2);
                break;
            default:
                write_absolute(value);
                break;
            }
        }
    }

    // Where the walk writes nothing (a row below the region, or past its
    // right edge), encoded runs and deltas along the row only move x on; a
    // stream may hold up to its cap of them, so they are passed here a word
    // or two at a time. Whatever else comes (absolute runs among it) is left
    // to walk().
    void pass_unseen_runs()
    {
        // At least one pair, and whatever more the piece holds: a stream
        // that stalls after its end is not waited for.
        std::span<const std::uint8_t> bytes = m_stream.rest_of_piece(2);
        std::size_t at = 0;
        std::int64_t x = m_x;
        for (;;) {
            // Eight pairs, whose count bytes are the low bytes of 16-bit lanes.
            for (; at + 16 <= bytes.size(); at += 16) {
                std::uint64_t low = load_le64(bytes.data() + at) & LOW_BYTES;
                std::uint64_t high = load_le64(bytes.data() + at + 8) & LOW_BYTES;
                if (((low - LANE_ONES) & ~low & LANE_HIGH_BITS) | ((high - LANE_ONES) & ~high & LANE_HIGH_BITS))
                    break; // an escape among them
                x += static_cast<std::int64_t>(((low + high) * LANE_ONES) >> 48);
            }
            // Two deltas along the row: 00 02 dx 00, twice.
            for (; at + 8 <= bytes.size(); at += 8) {
                std::uint64_t word = load_le64(bytes.data() + at);
                if ((word & ~DELTA_STEPS) != DELTA_PAIR)
                    break;
                x += static_cast<std::int64_t>(bytes[at + 2]) + bytes[at + 6];
            }
            std::size_t before = at;
            for (; at + 2 <= bytes.size() && bytes[at] != ESCAPE; at += 2)
                x += bytes[at];
            if (at + 4 <= bytes.size() && bytes[at + 1] == ESCAPE_DELTA && bytes[at + 3] == 0) {
                x += bytes[at + 2];
                at += 4;
            }
            if (at == before)
                break;
        }
        m_x = x;
        m_stream.skip(at);
    }

    static constexpr std::uint64_t LOW_BYTES = 0x00FF00FF00FF00FFu;
    static constexpr std::uint64_t LANE_ONES = 0x0001000100010001u;
    static constexpr std::uint64_t LANE_HIGH_BITS = 0x8000800080008000u;
    static constexpr std::uint64_t DELTA_PAIR = 0x0000020000000200u;
    static constexpr std::uint64_t DELTA_STEPS = 0x00FF000000FF0000u;

    static std::uint64_t load_le64(const std::uint8_t* in)
    {
        std::uint64_t word;
        std::memcpy(&word, in, sizeof word);
        if constexpr (std::endian::native == std::endian::big)
            word = __builtin_bswap64(word);
        return word;
    }

    // Where stored row y, x begins in the picture, or nullptr outside the region.
    std::uint32_t* spot(std::int64_t y, std::int64_t x) const
    {
        if (y < m_first_row || y >= m_height || x >= m_picture.width)
            return nullptr;
        std::size_t row = static_cast<std::size_t>(m_height - 1 - y);
        return m_picture.pixels.data() + row * m_picture.width + static_cast<std::size_t>(x);
    }

    // Gives every pixel of the region from the sweep's mark up to stored
    // row y, x the missing colour, and moves the mark there.
    void fill_to(std::int64_t y, std::int64_t x)
    {
        for (; m_mark_y < y; ++m_mark_y, m_mark_x = 0) {
            if (std::uint32_t* from = spot(m_mark_y, m_mark_x))
                std::fill(from, from + (m_picture.width - m_mark_x), MISSING_PIXEL_COLOR);
        }
        std::int64_t to = std::min<std::int64_t>(x, m_picture.width);
        if (m_mark_x < to) {
            if (std::uint32_t* from = spot(m_mark_y, m_mark_x))
                std::fill(from, from + (to - m_mark_x), MISSING_PIXEL_COLOR);
            m_mark_x = to;
        }
    }

    // Writes indices[i] for i in 0..count at the walk's place, as far as the
    // region reaches, and moves the walk on by count.
    template <class Index>
    void write(int count, Index index)
    {
        fill_to(m_y, m_x);
        std::int64_t shown = std::clamp<std::int64_t>(m_picture.width - m_x, 0, count);
        if (std::uint32_t* out = spot(m_y, m_x)) {
            for (std::int64_t i = 0; i < shown; ++i)
                out[i] = m_palette[index(static_cast<int>(i))];
        }
        m_x += count;
        m_mark_x = std::max(m_mark_x, std::min<std::int64_t>(m_x, m_picture.width));
    }

    // An encoded run repeats one byte: one index, or two alternating nibbles.
    void write_run(int count, std::uint8_t value)
    {
        if (!m_nibbles) {
            write(count, [value](int) { return value; });
            return;
        }
        std::uint8_t pair[2] = { static_cast<std::uint8_t>(value >> 4), static_cast<std::uint8_t>(value & 0x0F) };
        write(count, [&pair](int i) { return pair[i & 1]; });
    }

    // An absolute run holds count indices, padded to a 16-bit boundary; a run
    // cut off by the end of the stream writes what is there.
    void write_absolute(int count)
    {
        std::size_t bytes = m_nibbles ? (count + 1) / 2 : count;
        std::span<const std::uint8_t> held = m_stream.up_to(bytes);
        int present = static_cast<int>(m_nibbles ? std::min<std::size_t>(count, 2 * held.size()) : held.size());
        if (m_nibbles)
            write(present, [&held](int i) { return i % 2 == 0 ? held[i / 2] >> 4 : held[i / 2] & 0x0F; });
        else
            write(present, [&held](int i) { return held[i]; });
        m_stream.skip(bytes + (bytes & 1));
    }

    Stream m_stream;
    const std::uint64_t m_stream_end; // where the walk gives up
    bool m_too_long = false;
    const Palette& m_palette;
    Picture& m_picture;
    std::int64_t m_height;
    std::int64_t m_first_row; // the first stored row inside the region
    bool m_nibbles;
    std::int64_t m_x = 0;
    std::int64_t m_y = 0;
    std::int64_t m_mark_x = 0; // every region pixel before the mark is written
    std::int64_t m_mark_y = 0;
};

}

DecodeError unpack_rle(ByteSource& source, const BmpHeader& header, const Palette& palette, Picture& picture)
{
    return RleWalker(source, header, palette, picture).run();
}

}
