// SPDX-License-Identifier: MIT
#include "bmp/bmp_decode.h"
#include "bmp_builder.h"
#include "pixel_buffer_equality.h"

#include <gtest/gtest.h>

namespace {

using bmp::Failure;
using testing_support::BmpBuilder;

// Builds small BMP files in memory with BmpBuilder, passes their bytes to bmp::decode, and checks
// either the kind of failure or the exact pixels. Tests that expect a picture mostly go through
// decode_ok, while those that expect a failure, or look at the error itself, call the decoder
// directly. Expected pixels are 0xRRGGBB values listed from the top row down, whereas file rows
// are stored bottom-up unless the height is negative, so the bytes and the expectation often
// appear in opposite order.
constexpr std::uint32_t RED = 0xFF0000, GREEN = 0x00FF00, BLUE = 0x0000FF, WHITE = 0xFFFFFF, BLACK = 0;

// A failed decode is recorded but does not stop the test, since EXPECT_FALSE carries on. The
// caller then compares whatever picture came back, so one fault can show up as two failures.
bmp::Picture decode_ok(const std::vector<std::uint8_t>& bytes)
{
    bmp::DecodeResult result = bmp::decode(bytes);
    EXPECT_FALSE(result.error) << "have " << bmp::failure_message(result.error.kind) << " (" << result.error.reason
                               << "), want a picture";
    return result.picture;
}

// An 8-bit file with a four-colour table: black, red, green, blue.
BmpBuilder paletted(std::int32_t width, std::int32_t height, std::uint32_t compression = 0)
{
    BmpBuilder b;
    // The pixel offset is 70: 14 bytes of file header, 40 of info header and four palette entries
    // of 4 bytes. Callers must append pixel data straight after the palette for that offset to
    // hold.
    b.file_header(14 + 40 + 16).info_header(width, height, 8, compression, 4);
    b.color(BLACK).color(RED).color(GREEN).color(BLUE);
    return b;
}

TEST(BmpDecode, HeadersThatCannotBeReadGiveTheLoadMessages)
{
    // The callback appends everything after the file header. The four zero bytes added last are
    // one padded row of a 1 x 1 picture at 24 bits, so such a case has its pixel data and must be
    // rejected for its header.
    auto with = [](auto change) {
        BmpBuilder b;
        b.file_header(54);
        change(b);
        b.raw({ 0, 0, 0, 0 });
        return b.bytes;
    };
    // Cases are meant to break one rule at a time. For example, 32767 x 32767 keeps each side
    // within the width limit, but its 1,073,676,289 pixels exceed 2^28 (268,435,456). The smallest
    // height is written as a subtraction because 2147483648 does not fit an int, and its negation
    // would not fit 32 bits either.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        Failure want;
    } cases[] = {
        { "13 bytes", std::vector<std::uint8_t>(13, 'B'), Failure::StreamRead },
        { "ends inside the info header", BmpBuilder().file_header(54).u32(40).u32(1).bytes, Failure::StreamRead },
        { "header size 16", with([](BmpBuilder& b) { b.u32(16).u32(1).u32(1).u16(1).u16(24); }), Failure::InvalidImage },
        { "bit count 2", with([](BmpBuilder& b) { b.info_header(1, 1, 2); }), Failure::InvalidImage },
        { "bit count 64", with([](BmpBuilder& b) { b.info_header(1, 1, 64); }), Failure::InvalidImage },
        { "zero width", with([](BmpBuilder& b) { b.info_header(0, 1, 24); }), Failure::InvalidImage },
        { "negative width", with([](BmpBuilder& b) { b.info_header(-1, 1, 24); }), Failure::InvalidImage },
        { "unknown compression", with([](BmpBuilder& b) { b.info_header(1, 1, 24, 9); }), Failure::InvalidImage },
        { "RLE8 at 4 bits", with([](BmpBuilder& b) { b.info_header(1, 1, 4, 1); }), Failure::InvalidImage },
        { "bit fields at 24 bits", with([](BmpBuilder& b) { b.info_header(1, 1, 24, 3); }), Failure::InvalidImage },
        { "RLE top-down", with([](BmpBuilder& b) { b.info_header(1, -1, 8, 1); }), Failure::InvalidImage },
        { "300 colours at 8 bits", with([](BmpBuilder& b) { b.info_header(1, 1, 8, 0, 300); }), Failure::InvalidImage },
        { "ends inside the masks", BmpBuilder().file_header(66).info_header(1, 1, 16, 3).u32(0xF800).bytes, Failure::StreamRead },
        { "mask with a hole", with([](BmpBuilder& b) { b.info_header(1, 1, 16, 3).u32(0xF00F).u32(0x7E0).u32(0x1F); }), Failure::InvalidImage },
        { "mask past 16 bits", with([](BmpBuilder& b) { b.info_header(1, 1, 16, 3).u32(0x1F0000).u32(0x7E0).u32(0x1F); }), Failure::InvalidImage },
        { "wider than 32767", with([](BmpBuilder& b) { b.info_header(32768, 1, 24); }), Failure::OutOfResources },
        { "over 2^28 pixels", with([](BmpBuilder& b) { b.info_header(32767, 32767, 1); }), Failure::OutOfResources },
        { "height INT_MIN", with([](BmpBuilder& b) { b.info_header(1, -2147483647 - 1, 24); }), Failure::OutOfResources },
    };
    for (const Case& c : cases) {
        bmp::DecodeResult result = bmp::decode(c.bytes);
        EXPECT_EQ(result.error.kind, c.want) << c.name << ": have " << bmp::failure_message(result.error.kind)
                                             << " (" << result.error.reason << ")";
        EXPECT_TRUE(result.picture.pixels.empty()) << c.name;
    }
}

TEST(BmpDecode, ZeroBytesIsAnEmptyPictureWithoutError)
{
    // Empty input is told apart from a file that is merely too short: the 13-byte case above must
    // fail with StreamRead.
    bmp::DecodeResult result = bmp::decode({});
    EXPECT_FALSE(result.error);
    EXPECT_TRUE(result.picture.empty());
}

// Rows are padded to 4 bytes and stored bottom-up unless the height is
// negative.
TEST(BmpDecode, RowOrderAndPadding)
{
    BmpBuilder bottom_up = paletted(3, 2);
    // Three 8-bit pixels take 3 bytes, so the fourth byte of each row is padding. The first stored
    // row, all red, is the bottom one here; the same bytes with height -2 make it the top one.
    bottom_up.raw({ 1, 1, 1, 0, 2, 3, 0, 0 });
    EXPECT_EQ(decode_ok(bottom_up.bytes).pixels, (std::vector<std::uint32_t> { GREEN, BLUE, BLACK, RED, RED, RED }));
    BmpBuilder top_down = paletted(3, -2);
    top_down.raw({ 1, 1, 1, 0, 2, 3, 0, 0 });
    EXPECT_EQ(decode_ok(top_down.bytes).pixels, (std::vector<std::uint32_t> { RED, RED, RED, GREEN, BLUE, BLACK }));
}

TEST(BmpDecode, CoreHeaderWithThreeBytePaletteEntries)
{
    BmpBuilder b;
    // The 12-byte header holds 16-bit fields: width 2, height 1, one plane, 1 bit per pixel. One
    // bit allows two palette entries, hence 6 bytes of table in the offset.
    b.file_header(14 + 12 + 6).u32(12).u16(2).u16(1).u16(1).u16(1);
    b.raw({ 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF }); // red, white
    // The leftmost pixel is the highest bit, so 01 gives index 0 and then index 1: red, white.
    b.raw({ 0b0100'0000, 0, 0, 0 });
    EXPECT_EQ(decode_ok(b.bytes).pixels, (std::vector<std::uint32_t> { RED, WHITE }));
}

TEST(BmpDecode, PixelDataCutShortLoadsWithTheMissingPixelsBlack)
{
    BmpBuilder b;
    b.file_header(54).info_header(2, 2, 24);
    // Two 24-bit pixels are 6 bytes, padded to 8, with each pixel stored blue first.
    b.raw({ 0, 0, 0xFF, 0xFF, 0, 0, 0, 0 }); // bottom row: red, blue
    b.raw({ 0xFF, 0xFF, 0xFF });             // top row: white, then nothing
    EXPECT_EQ(decode_ok(b.bytes).pixels, (std::vector<std::uint32_t> { WHITE, BLACK, RED, BLUE }));
}

TEST(BmpDecode, BitFieldsOfAnyWidthScaleToFullChannels)
{
    BmpBuilder b;
    // The three masks add 12 bytes, which moves the pixels to offset 66. Channels of 2, 10 and 4
    // bits must each stretch to 0..255: a full field gives 255, and the 4-bit value 5 gives 5 *
    // 255 / 15 = 85, or 0x55.
    b.file_header(66).info_header(3, 1, 16, 3).u32(0xC000).u32(0x3FF0).u32(0x000F); // 2-10-4
    b.u16(0xC000).u16(0x3FF0).u16(0x0005).u16(0);
    EXPECT_EQ(decode_ok(b.bytes).pixels, (std::vector<std::uint32_t> { RED, GREEN, 0x000055 }));
    BmpBuilder x = BmpBuilder();
    x.file_header(54).info_header(2, 1, 32);
    x.u32(0xAA123456).u32(0x00FFFFFF); // the top byte is unused
    EXPECT_EQ(decode_ok(x.bytes).pixels, (std::vector<std::uint32_t> { 0x123456, WHITE }));
}

TEST(BmpDecode, PixelOffsetIsFollowedWhenItPointsPastTheTables)
{
    BmpBuilder b;
    // The eight 9s lie between the headers and offset 62. Reading them as pixels would give
    // 0x090909 instead of green.
    b.file_header(54 + 8).info_header(1, 1, 24).raw({ 9, 9, 9, 9, 9, 9, 9, 9 }).raw({ 0, 0xFF, 0, 0 });
    EXPECT_EQ(decode_ok(b.bytes).pixels, (std::vector<std::uint32_t> { GREEN }));
    BmpBuilder past_end;
    // Offset 4000 lies beyond this 58-byte file, and the pixels are then expected directly after
    // the headers.
    past_end.file_header(4000).info_header(1, 1, 24).raw({ 0, 0xFF, 0, 0 });
    EXPECT_EQ(decode_ok(past_end.bytes).pixels, (std::vector<std::uint32_t> { GREEN }));
}

TEST(BmpDecode, RleRunsDeltasAndEscapesAreClippedToThePicture)
{
    // Streams start at the bottom left. A nonzero count repeats the next byte; after a 0, 0 ends
    // the line, 1 ends the picture, 2 moves by the next two bytes, and 3 or more introduces that
    // many literal indices. In the delta case, red lands at x 0, the move of (2, 1) goes from x 1
    // to x 3 one row up, and green fills the top row's last pixel.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> stream;
        std::vector<std::uint32_t> want; // 4 x 2, top row first
    } cases[] = {
        { "runs and end of line", { 2, 1, 2, 2, 0, 0, 4, 3, 0, 1 }, { BLUE, BLUE, BLUE, BLUE, RED, RED, GREEN, GREEN } },
        { "run past the row end is dropped", { 9, 1, 0, 0, 1, 2, 0, 1 }, { GREEN, 0, 0, 0, RED, RED, RED, RED } },
        { "odd absolute run is padded", { 0, 3, 1, 2, 3, 0, 1, 3, 0, 1 }, { 0, 0, 0, 0, RED, GREEN, BLUE, BLUE } },
        { "delta skips pixels", { 1, 1, 0, 2, 2, 1, 1, 2, 0, 1 }, { 0, 0, 0, GREEN, RED, 0, 0, 0 } },
        { "delta out of the picture stops", { 1, 1, 0, 2, 200, 200, 4, 3, 0, 1 }, { 0, 0, 0, 0, RED, 0, 0, 0 } },
        { "stream ends early", { 2, 3 }, { 0, 0, 0, 0, BLUE, BLUE, 0, 0 } },
        { "absolute run cut by the end", { 0, 5, 1, 2 }, { 0, 0, 0, 0, RED, GREEN, 0, 0 } },
    };
    for (const Case& c : cases) {
        BmpBuilder b = paletted(4, 2, 1);
        b.bytes.insert(b.bytes.end(), c.stream.begin(), c.stream.end());
        EXPECT_EQ(decode_ok(b.bytes).pixels, c.want) << c.name;
    }
}

// The reader walks a run-length stream up to its cap and no further: one
// that ends within it decodes, one that goes on past it while the picture
// still needs it fails as not valid, in either encoding.
TEST(BmpDecode, RunLengthStreamsAreWalkedUpToTheCap)
{
    for (std::uint32_t compression : { 1u, 2u }) {
        for (bool past : { false, true }) {
            SCOPED_TRACE((compression == 1 ? "RLE8" : "RLE4") + std::string(past ? ", past the cap" : ", within it"));
            BmpBuilder b;
            // Index 0 is red rather than black, so the black lower row expected below can only
            // come from pixels that were never written.
            b.file_header(14 + 40 + 8).info_header(4, 2, compression == 1 ? 8 : 4, compression, 2).color(RED).color(BLUE);
            const std::size_t stream_start = b.bytes.size();
            // Deltas that move nowhere on the lower row, then the upper row
            // and the end: the upper row comes only at the stream's end,
            // which lies just inside the cap, or just past it.
            const std::uint64_t stream_size = past ? bmp::MAX_RLE_STREAM_BYTES + 6 : bmp::MAX_RLE_STREAM_BYTES - 2;
            b.bytes.reserve(stream_start + stream_size);
            for (std::uint64_t i = 0; i < (stream_size - 6) / 4; ++i)
                b.raw({ 0, 2, 0, 0 });
            // End of line, a run of four, end of picture. RLE4 takes indices from alternate
            // nibbles, so 0x11 is needed to get index 1 for all four pixels.
            b.raw({ 0, 0, 4, static_cast<std::uint8_t>(compression == 1 ? 1 : 0x11), 0, 1 });
            ASSERT_EQ(b.bytes.size() - stream_start, stream_size);
            bmp::DecodeResult result = bmp::decode(b.bytes);
            if (past) {
                EXPECT_EQ(result.error.kind, Failure::InvalidImage);
                continue;
            }
            EXPECT_FALSE(result.error) << result.error.reason;
            EXPECT_EQ(result.picture.pixels, (std::vector<std::uint32_t> { BLUE, BLUE, BLUE, BLUE, 0, 0, 0, 0 }));
        }
    }
}

TEST(BmpDecode, Rle4AlternatesNibbles)
{
    BmpBuilder b;
    b.file_header(14 + 40 + 8).info_header(6, 1, 4, 2, 2).color(RED).color(BLUE);
    // The high nibble comes first, so a run of 3 with 0x01 gives indices 0, 1, 0. The absolute run
    // packs its three indices into 2 bytes, leaving the last nibble unused; 2 is even, so no
    // padding byte follows.
    b.raw({ 3, 0x01, 0, 3, 0x10, 0x10, 0, 1 }); // run: red blue red, absolute: blue red blue
    EXPECT_EQ(decode_ok(b.bytes).pixels, (std::vector<std::uint32_t> { RED, BLUE, RED, BLUE, RED, BLUE }));
}

}
