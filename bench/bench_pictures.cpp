// SPDX-License-Identifier: MIT
#include "bench_pictures.h"

namespace bench {

namespace {

using testing_support::BmpBuilder;

// Builds uncompressed, bit-field, indexed and run-length bitmaps in memory, appending each in file
// order: headers, then masks or colour table, then rows. Pixel values come from one formula of
// position and channel, cut to a byte (x = 40, y = 0, channel 0 gives 280, stored as 24), so the
// same size gives the same bytes on each run. Uncompressed rows are padded; run-length rows end
// with a marker instead.
std::uint8_t pattern(int x, int y, int channel) { return static_cast<std::uint8_t>(x * 7 + y * 3 + channel * 50); }

// The pixel data is placed at 54 plus masks_or_table_bytes, so the caller must append exactly that
// many bytes before the first row: 12 for masks, 1024 for an 8-bit table.
BmpBuilder headers(int size, int bits, std::uint32_t compression, std::uint32_t masks_or_table_bytes)
{
    BmpBuilder b;
    b.bytes.reserve(static_cast<std::size_t>(size) * size * 4 + 2048);
    b.file_header(14 + 40 + masks_or_table_bytes).info_header(size, size, bits, compression);
    return b;
}

// Each row is padded to 4 bytes.
void pad(BmpBuilder& b, std::size_t row_bytes)
{
    for (std::size_t i = row_bytes; i % 4 != 0; ++i)
        b.u8(0);
}

std::vector<std::uint8_t> direct(int size, int bits, const std::uint32_t (*masks)[3])
{
    BmpBuilder b = headers(size, bits, masks ? 3 : 0, masks ? 12 : 0);
    if (masks)
        b.u32((*masks)[0]).u32((*masks)[1]).u32((*masks)[2]);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Channel 0 lands in the lowest byte, which is written first; 24-bit pixels drop
            // channel 3, and 16-bit ones keep only channels 0 and 1.
            std::uint32_t value = pattern(x, y, 0) | pattern(x, y, 1) << 8 | pattern(x, y, 2) << 16 | pattern(x, y, 3) << 24;
            for (int k = 0; k < bits / 8; ++k)
                b.u8(static_cast<std::uint8_t>(value >> (8 * k)));
        }
        pad(b, static_cast<std::size_t>(size) * bits / 8);
    }
    return b.bytes;
}

BmpBuilder with_table(int size, int bits, std::uint32_t compression)
{
    BmpBuilder b = headers(size, bits, compression, 4u << bits);
    // Entry 2 becomes 0x020406; the mask cuts what overflows 24 bits, so entry 255 becomes
    // 0x0100FD.
    for (int i = 0; i < (1 << bits); ++i)
        b.color(static_cast<std::uint32_t>(i * 0x010203) & 0xFFFFFF);
    return b;
}

std::vector<std::uint8_t> indexed(int size, int bits)
{
    BmpBuilder b = with_table(size, bits, 0);
    int per_byte = 8 / bits;
    std::size_t row_bytes = (static_cast<std::size_t>(size) * bits + 7) / 8;
    for (int y = 0; y < size; ++y) {
        for (std::size_t i = 0; i < row_bytes; ++i) {
            unsigned byte = 0;
            // The leftmost pixel ends up in the highest bits: at 4 bits, values 0 and 7 make 0x07.
            for (int k = 0; k < per_byte; ++k)
                byte = byte << bits | (pattern(static_cast<int>(i) * per_byte + k, y, 0) & ((1u << bits) - 1));
            b.u8(static_cast<std::uint8_t>(byte));
        }
        pad(b, row_bytes);
    }
    return b.bytes;
}

// Runs of 16 pixels, with an absolute run of 16 every fourth run.
std::vector<std::uint8_t> run_length(int size, int bits)
{
    BmpBuilder b = with_table(size, bits, bits == 8 ? 1 : 2);
    for (int y = 0; y < size; ++y) {
        // Runs are always 16 long, so they end exactly at the row's end only when size is a
        // multiple of 16.
        for (int x = 0; x < size; x += 16) {
            if ((x / 16) % 4 == 3) {
                // A zero and then a count of 3 or more starts an absolute run. Its 16 pixels take
                // 16 or 8 bytes, both even, so no padding byte is due.
                b.u8(0).u8(16);
                for (int i = 0; i < 16; i += bits == 8 ? 1 : 2) {
                    if (bits == 8)
                        b.u8(pattern(x + i, y, 0));
                    else
                        b.u8(static_cast<std::uint8_t>((pattern(x + i, y, 0) & 15) << 4 | (pattern(x + i + 1, y, 0) & 15)));
                }
            } else {
                b.u8(16).u8(pattern(x, y, 0));
            }
        }
        b.u8(0).u8(0);
    }
    b.u8(0).u8(1);
    return b.bytes;
}

}

std::vector<BenchPicture> make_bench_pictures(int size)
{
    static const std::uint32_t STANDARD[3] = { 0x00FF0000, 0x0000FF00, 0x000000FF };
    static const std::uint32_t UNUSUAL[3] = { 0x0000FF00, 0x00FF0000, 0xFF000000 };
    static const std::uint32_t RGB565[3] = { 0xF800, 0x07E0, 0x001F };
    return {
        { "rgb24", direct(size, 24, nullptr) },
        { "bitfields32-standard", direct(size, 32, &STANDARD) },
        { "bitfields32-unusual", direct(size, 32, &UNUSUAL) },
        { "rgb565", direct(size, 16, &RGB565) },
        { "pal8", indexed(size, 8) },
        { "pal4", indexed(size, 4) },
        { "pal1", indexed(size, 1) },
        { "rle8", run_length(size, 8) },
        { "rle4", run_length(size, 4) },
    };
}

}
