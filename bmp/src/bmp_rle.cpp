// SPDX-License-Identifier: MIT
#include "bmp_unpack.h"

#include <cassert>

namespace bmp {

namespace {

constexpr std::uint8_t ESCAPE = 0;
constexpr std::uint8_t ESCAPE_END_OF_LINE = 0;
constexpr std::uint8_t ESCAPE_END_OF_BITMAP = 1;
constexpr std::uint8_t ESCAPE_DELTA = 2;

// Walks an RLE8 or RLE4 stream. Rows are stored bottom-up; y counts stored
// rows. x only grows within a row and y only grows, so every write past the
// picture is dropped and the walk ends once y leaves the picture: the work
// is linear in the stream's length plus the pixel count.
class RleWalker {
public:
    RleWalker(const ByteReader& reader, const BmpHeader& header, const Palette& palette, Picture& picture)
        : m_reader(reader)
        , m_header(header)
        , m_palette(palette)
        , m_picture(picture)
        , m_position(header.pixel_offset)
        , m_nibbles(header.compression == COMPRESSION_RLE4)
    {
    }

    void run()
    {
        while (m_y < m_header.height && m_reader.has(m_position, 2)) {
            std::uint8_t count = m_reader.u8(m_position);
            std::uint8_t value = m_reader.u8(m_position + 1);
            m_position += 2;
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
                if (!m_reader.has(m_position, 2))
                    return;
                m_x += m_reader.u8(m_position);
                m_y += m_reader.u8(m_position + 1);
                m_position += 2;
                break;
            default:
                write_absolute(value);
                break;
            }
        }
    }

private:
    void put(std::uint8_t index)
    {
        if (m_x < m_header.width) {
            assert(m_x >= 0 && m_y >= 0 && m_y < m_header.height);
            std::size_t y = static_cast<std::size_t>(m_header.height - 1 - m_y);
            m_picture.pixels[y * m_header.width + static_cast<std::size_t>(m_x)] = m_palette[index];
        }
        ++m_x;
    }

    // An encoded run repeats one byte: one index, or two alternating nibbles.
    void write_run(int count, std::uint8_t value)
    {
        for (int i = 0; i < count && m_x < m_header.width; ++i)
            put(m_nibbles ? (i % 2 == 0 ? value >> 4 : value & 0x0F) : value);
    }

    // An absolute run holds count indices, padded to a 16-bit boundary; a run
    // cut off by the end of the stream writes what is there.
    void write_absolute(int count)
    {
        std::uint64_t bytes = m_nibbles ? (count + 1) / 2 : count;
        for (int i = 0; i < count; ++i) {
            std::uint64_t at = m_position + (m_nibbles ? i / 2 : i);
            if (!m_reader.has(at, 1) || m_x >= m_header.width)
                break;
            std::uint8_t byte = m_reader.u8(at);
            put(m_nibbles ? (i % 2 == 0 ? byte >> 4 : byte & 0x0F) : byte);
        }
        m_position += bytes + (bytes & 1);
    }

    const ByteReader& m_reader;
    const BmpHeader& m_header;
    const Palette& m_palette;
    Picture& m_picture;
    std::uint64_t m_position;
    bool m_nibbles;
    std::int64_t m_x = 0;
    std::int64_t m_y = 0;
};

}

void unpack_rle(const ByteReader& reader, const BmpHeader& header, const Palette& palette, Picture& picture)
{
    RleWalker(reader, header, palette, picture).run();
}

}
