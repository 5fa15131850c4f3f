// SPDX-License-Identifier: MIT
#include "bmp/bmp_header.h"

#include <bit>

namespace bmp {

namespace {

// Core headers allow only 1, 4, 8 and 24 bits; 16 and 32 need the longer info header. Everything
// else is refused, 0 included, so later code can divide by the depth or switch on it.
bool depth_exists(int bits_per_pixel, bool is_core)
{
    switch (bits_per_pixel) {
    case 1:
    case 4:
    case 8:
    case 24:
        return true;
    case 16:
    case 32:
        return !is_core;
    default:
        return false;
    }
}

// Uncompressed pixels go with every depth that depth_exists() accepts, and each run-length form
// with just one. Bit fields need 16 or 32 bits, which also keeps them away from core headers, as
// those depths are refused there first.
bool compression_fits_depth(std::uint32_t compression, int bits_per_pixel)
{
    switch (compression) {
    case COMPRESSION_RGB:
        return true;
    case COMPRESSION_RLE8:
        return bits_per_pixel == 8;
    case COMPRESSION_RLE4:
        return bits_per_pixel == 4;
    case COMPRESSION_BITFIELDS:
    case COMPRESSION_ALPHABITFIELDS:
        return bits_per_pixel == 16 || bits_per_pixel == 32;
    default:
        return false;
    }
}

// A usable mask is one run of set bits inside the pixel's width; an empty
// mask is a channel that is always 0.
bool read_channel_mask(std::uint32_t mask, int bits_per_pixel, ChannelMask& channel)
{
    // An empty mask keeps shift and width 0, which the row converter turns into a channel of
    // constant 0.
    channel = { mask, 0, 0 };
    if (mask == 0)
        return true;
    // Shifting a 32-bit value by 32 is undefined, so that depth skips the test; any mask fits it
    // anyway. At 16 bits, 0x001F0000 leaves 0x1F and is refused.
    if (bits_per_pixel < 32 && (mask >> bits_per_pixel) != 0)
        return false;
    // For 0x07E0 the shift is 5 and the width 6. The count of set bits is the run's width only if
    // the test below finds no gap.
    channel.shift = std::countr_zero(mask);
    channel.width = std::popcount(mask);
    std::uint32_t shifted = mask >> channel.shift;
    // A single run moved down to bit 0 has no bit in common with its successor: 0x3F & 0x40 is 0,
    // while the gapped 0x05 & 0x06 leaves 4. A full 32-bit mask wraps to 0 and passes.
    return (shifted & (shifted + 1)) == 0;
}

// Masks are kept in the order red, green, blue. The results can be ignored because these constants
// are valid runs: five bits each at 16 bits, eight each at 32.
void set_default_masks(BmpHeader& header)
{
    if (header.bits_per_pixel == 16) {
        read_channel_mask(0x7C00, 16, header.masks[0]);
        read_channel_mask(0x03E0, 16, header.masks[1]);
        read_channel_mask(0x001F, 16, header.masks[2]);
    } else {
        read_channel_mask(0x00FF0000, 32, header.masks[0]);
        read_channel_mask(0x0000FF00, 32, header.masks[1]);
        read_channel_mask(0x000000FF, 32, header.masks[2]);
    }
}

// The caller has already checked that the four size bytes exist. Width and height are handed back
// in 64 bits, still unchecked, so that validate_geometry() can negate any height.
DecodeError read_fields(const ByteReader& reader, BmpHeader& header, std::int64_t& width, std::int64_t& height,
    std::uint32_t& colors_used)
{
    // FILE_HEADER_SIZE: uint32 info header size
    header.header_size = reader.u32(FILE_HEADER_SIZE);
    header.is_core = header.header_size == CORE_HEADER_SIZE;
    if (!header.is_core && header.header_size < INFO_HEADER_SIZE)
        return fail(Failure::InvalidImage, "unknown info header size");
    // Only the fields read here are checked; decode_header() checks the full declared size of a
    // longer header afterwards.
    std::uint32_t read_size = header.is_core ? CORE_HEADER_SIZE : INFO_HEADER_SIZE;
    if (!reader.has(FILE_HEADER_SIZE, read_size))
        return fail(Failure::StreamRead, "file ends inside the info header's fields");
    std::uint16_t planes;
    if (header.is_core) {
        width = reader.u16(18);  // 18: uint16 width
        height = reader.u16(20); // 20: uint16 height
        planes = reader.u16(22); // 22: uint16 planes
        header.bits_per_pixel = reader.u16(24);
        // Core headers have no colour count; 0 makes decode_header() assume a full table for the
        // depth.
        colors_used = 0;
    } else {
        width = reader.i32(18);  // 18: int32 width
        height = reader.i32(22); // 22: int32 height, negative for top-down rows
        planes = reader.u16(26); // 26: uint16 planes
        header.bits_per_pixel = reader.u16(28);
        header.compression = reader.u32(30); // 30: uint32 compression
        colors_used = reader.u32(46);        // 46: uint32 number of colours used
    }
    if (planes != 1)
        return fail(Failure::InvalidImage, "planes is not 1");
    return {};
}

DecodeError validate_geometry(BmpHeader& header, std::int64_t width, std::int64_t height)
{
    if (!depth_exists(header.bits_per_pixel, header.is_core))
        return fail(Failure::InvalidImage, "bit count the format does not have");
    if (!compression_fits_depth(header.compression, header.bits_per_pixel))
        return fail(Failure::InvalidImage, "compression unknown or unfit for the depth");
    if (width <= 0 || height == 0)
        return fail(Failure::InvalidImage, "zero or negative width, or zero height");
    // Core heights are read unsigned, so only info headers can be top-down.
    header.top_down = height < 0;
    if (header.top_down && (header.compression == COMPRESSION_RLE8 || header.compression == COMPRESSION_RLE4))
        return fail(Failure::InvalidImage, "run-length encoding with top-down rows");
    // The lowest int32 height, -2147483648, has no positive counterpart in 32 bits but negates
    // correctly here.
    std::int64_t rows = height < 0 ? -height : height;
    if (width > MAX_DIMENSION || rows > MAX_DIMENSION || width * rows > MAX_PIXELS)
        return fail(Failure::OutOfResources, "picture too large");
    header.width = static_cast<int>(width);
    header.height = static_cast<int>(rows);
    return {};
}

// The masks sit inside headers of 52 bytes or more, or right after a
// 40-byte header (12 bytes, 16 with an alpha mask).
DecodeError read_masks(const ByteReader& reader, BmpHeader& header, std::uint64_t& table_offset)
{
    bool bitfields = header.compression == COMPRESSION_BITFIELDS || header.compression == COMPRESSION_ALPHABITFIELDS;
    if (!bitfields) {
        // The row converter works from masks at these two depths even when the file gives none.
        if (header.bits_per_pixel == 16 || header.bits_per_pixel == 32)
            set_default_masks(header);
        return {};
    }
    // Both layouts place the first mask at the same offset, 14 + 40 = 54. Only masks that follow a
    // 40-byte header push the colour table back; in a longer header they are already counted in
    // header_size.
    std::uint64_t mask_offset = FILE_HEADER_SIZE + INFO_HEADER_SIZE;
    if (header.header_size == INFO_HEADER_SIZE) {
        table_offset += header.compression == COMPRESSION_ALPHABITFIELDS ? 16 : 12;
    }
    // Just the red, green and blue masks are needed; an alpha mask is stepped over, not read.
    if (!reader.has(mask_offset, 12))
        return fail(Failure::StreamRead, "file ends inside the colour masks");
    for (std::size_t i = 0; i < 3; ++i) {
        if (!read_channel_mask(reader.u32(mask_offset + 4 * i), header.bits_per_pixel, header.masks[i]))
            return fail(Failure::InvalidImage, "colour mask is not one run of bits inside the pixel");
    }
    return {};
}

}

// Works from the front of the file: signature, fields, geometry, masks, colour table, then pixel
// offset. The order matters, as the depth must be validated before it sizes the table, and the
// masks must be placed before the table's offset is final. On failure, header keeps whatever was
// filled in so far.
DecodeError decode_header(const ByteReader& reader, BmpHeader& header)
{
    // Fields that a given header kind does not set, such as compression in core files, rely on
    // this reset.
    header = {};
    if (!reader.has(0, FILE_HEADER_SIZE))
        return fail(Failure::StreamRead, "file ends inside the file header");
    if (reader.u8(0) != 'B' || reader.u8(1) != 'M')
        return fail(Failure::InvalidImage, "file does not begin with BM");
    if (!reader.has(FILE_HEADER_SIZE, 4))
        return fail(Failure::StreamRead, "file ends inside the info header's size");
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t colors_used = 0;
    if (auto error = read_fields(reader, header, width, height, colors_used))
        return error;
    if (!reader.has(FILE_HEADER_SIZE, header.header_size))
        return fail(Failure::StreamRead, "file ends before the info header's declared size");
    if (auto error = validate_geometry(header, width, height))
        return error;

    // Widened before the addition, since a declared size near 2^32 would wrap in 32 bits.
    std::uint64_t table_offset = std::uint64_t { FILE_HEADER_SIZE } + header.header_size;
    if (auto error = read_masks(reader, header, table_offset))
        return error;

    header.color_entry_size = header.is_core ? 3 : 4;
    std::uint64_t pixel_offset_field = reader.u32(10); // 10: uint32 offset of the pixel data
    if (header.bits_per_pixel <= 8) {
        std::uint32_t depth_entries = 1u << header.bits_per_pixel;
        if (colors_used > depth_entries)
            return fail(Failure::InvalidImage, "colour table longer than the depth allows");
        header.color_table_entries = colors_used != 0 ? colors_used : depth_entries;
        // Core files often carry a short table; the pixel offset tells its length.
        if (header.is_core && pixel_offset_field > table_offset) {
            // A core file with 8 bits has its table at 26; with pixels at 74, 48 / 3 = 16 entries
            // fit, so 16 replaces the assumed 256.
            std::uint64_t fits = (pixel_offset_field - table_offset) / header.color_entry_size;
            if (fits < header.color_table_entries)
                header.color_table_entries = static_cast<std::uint32_t>(fits);
        }
    } else {
        // A table beside direct colours is unused but still part of the file.
        header.color_table_entries = colors_used;
    }
    header.color_table_offset = table_offset;
    // The count beside direct colours is unchecked, so the product may need more than 32 bits;
    // has() then refuses a table longer than the file.
    std::uint64_t table_bytes = std::uint64_t { header.color_table_entries } * header.color_entry_size;
    if (!reader.has(table_offset, table_bytes))
        return fail(Failure::StreamRead, "file ends inside the colour table");

    // Follow the pixel offset where it points past the tables and inside
    // the file; otherwise the pixels follow the colour table directly.
    std::uint64_t table_end = table_offset + table_bytes;
    header.pixel_offset = table_end;
    if (pixel_offset_field > table_end) {
        // The source may be unable to tell yet. The pixel offset then stays at the table's end and
        // the declared one is kept in offset_if_reached; a definite no simply leaves the fallback
        // in place.
        std::optional<bool> inside = reader.known_to_have(pixel_offset_field, 1);
        if (!inside)
            header.offset_if_reached = pixel_offset_field;
        else if (*inside)
            header.pixel_offset = pixel_offset_field;
    }
    return {};
}

}
