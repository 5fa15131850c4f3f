// SPDX-License-Identifier: MIT
#include "bmp/bmp_decode.h"

#include "bmp_unpack.h"

#include <algorithm>
#include <array>
#include <cassert>

namespace bmp {

namespace {

// Every header field the header reader looks at lies in the first bytes.
constexpr std::size_t HEADER_BYTES = 128;

// How many of the first bytes the header reader needs, as far as the bytes
// held tell: the file header and the info header's size, then the info
// header, and the masks that follow one of 40 bytes. A file read forward
// may stall after its last byte, so no more than that is waited for.
std::size_t header_bytes_needed(std::span<const std::uint8_t> held)
{
    constexpr std::size_t SIZE_FIELD_END = FILE_HEADER_SIZE + 4, INFO_HEADER_END = FILE_HEADER_SIZE + INFO_HEADER_SIZE;
    if (held.size() < SIZE_FIELD_END)
        return SIZE_FIELD_END;
    ByteReader reader(held);
    // FILE_HEADER_SIZE: uint32 info header size
    std::uint64_t needed = FILE_HEADER_SIZE + std::uint64_t { reader.u32(FILE_HEADER_SIZE) };
    if (needed == INFO_HEADER_END && held.size() >= INFO_HEADER_END) {
        std::uint32_t compression = reader.u32(30); // 30: uint32 compression
        if (compression == COMPRESSION_BITFIELDS)
            needed += 12;
        else if (compression == COMPRESSION_ALPHABITFIELDS)
            needed += 16;
    }
    return static_cast<std::size_t>(std::clamp<std::uint64_t>(needed, SIZE_FIELD_END, HEADER_BYTES));
}

// The region's size inside the picture.
void size_picture(Picture& picture, const BmpHeader& header, Region region)
{
    picture.width = std::clamp(region.width, 0, header.width);
    picture.height = std::clamp(region.height, 0, header.height);
    if (picture.empty()) {
        picture.width = picture.height = 0;
        return;
    }
    picture.pixels = PixelBuffer(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));
}

// The file as it reads with nothing at or past limit: the file that the
// decoder reads while it does not yet know whether the file reaches there.
class FencedSource : public ByteSource {
public:
    using ByteSource::fetch;
    FencedSource(ByteSource& source, std::uint64_t limit)
        : m_source(source)
        , m_limit(limit)
    {
    }
    bool reaches(std::uint64_t n) override { return n <= m_limit && m_source.reaches(n); }
    std::optional<bool> known_to_reach(std::uint64_t n) const override
    {
        return n > m_limit ? std::optional<bool>(false) : m_source.known_to_reach(n);
    }
    std::span<const std::uint8_t> fetch(std::uint64_t offset, std::size_t count, std::size_t at_least) override
    {
        if (offset >= m_limit)
            return {};
        count = static_cast<std::size_t>(std::min<std::uint64_t>(count, m_limit - offset));
        return m_source.fetch(offset, count, std::min(at_least, count));
    }

private:
    ByteSource& m_source;
    std::uint64_t m_limit;
};

DecodeError unpack(ByteSource& source, const BmpHeader& header, const Palette& palette, Picture& picture)
{
    if (header.compression == COMPRESSION_RLE8 || header.compression == COMPRESSION_RLE4)
        return unpack_rle(source, header, palette, picture);
    unpack_rows(source, header, palette, picture);
    return {};
}

}

DecodeError decode_info(std::span<const std::uint8_t> bytes, BmpHeader& header)
{
    return decode_header(ByteReader(bytes), header);
}

DecodeResult decode(ByteSource& source, Region region)
{
    DecodeResult result;
    if (!source.reaches(1))
        return result;
    std::array<std::uint8_t, HEADER_BYTES> first {};
    std::span<const std::uint8_t> held;
    bool cut_short = false;
    // Each look at the bytes held may tell that more are needed.
    for (std::size_t needed = header_bytes_needed(held); held.size() < needed && !cut_short;
         needed = header_bytes_needed(held)) {
        std::span<const std::uint8_t> fetched = source.fetch(0, first.size(), needed);
        std::copy(fetched.begin(), fetched.end(), first.begin());
        held = std::span<const std::uint8_t>(first.data(), fetched.size());
        cut_short = held.size() < needed;
    }
    // A file that ends sooner than it said ends where the reading stopped.
    ByteReader reader = cut_short ? ByteReader(held) : ByteReader(held, source);
    BmpHeader header;
    result.error = decode_header(reader, header);
    if (result.error)
        return result;
    assert(header.width > 0 && header.height > 0 && std::int64_t { header.width } * header.height <= MAX_PIXELS);
    result.width = header.width;
    result.height = header.height;
    // Only pictures of 8 bits or fewer use their colour table.
    std::span<const std::uint8_t> table;
    if (header.bits_per_pixel <= 8)
        table = source.fetch(header.color_table_offset, std::size_t { header.color_table_entries } * header.color_entry_size);
    Palette palette = read_palette(table, header);
    size_picture(result.picture, header, region);
    if (result.picture.empty())
        return result;
    if (!header.offset_if_reached) {
        result.error = unpack(source, header, palette, result.picture);
        return result;
    }
    // Read forward, the file tells whether it reaches the declared offset
    // only once it gets there: the pixels after the colour table are read
    // first as far as that offset, and they are the picture where the file
    // ends before it; else the pixels from there are.
    FencedSource before_offset(source, header.offset_if_reached);
    result.error = unpack(before_offset, header, palette, result.picture);
    if (!result.error && source.reaches(header.offset_if_reached + 1)) {
        header.pixel_offset = header.offset_if_reached;
        result.error = unpack(source, header, palette, result.picture);
    }
    return result;
}

DecodeResult decode(std::span<const std::uint8_t> bytes, Region region)
{
    MemorySource source(bytes);
    return decode(source, region);
}

}
