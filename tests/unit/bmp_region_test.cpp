// SPDX-License-Identifier: MIT
// Decoding a picture's top-left part, and the per-format row loops, checked
// against pixels the test encodes itself.
#include "bmp/bmp_decode.h"
#include "bmp_builder.h"
#include "opened_file.h"
#include "pixel_buffer_equality.h"

#include <gtest/gtest.h>
#include <random>

namespace {

using testing_support::BmpBuilder;

// A direct-colour or indexed layout, as a file header declares it.
struct Layout {
    const char* name;
    int bits;
    std::uint32_t compression; // 0 or 3 (bit fields)
    std::uint32_t masks[3];    // with compression 3
};

const Layout LAYOUTS[] = {
    { "1-bit", 1, 0, {} },
    { "4-bit", 4, 0, {} },
    { "8-bit", 8, 0, {} },
    { "16-bit 5-5-5", 16, 0, {} },
    { "16-bit 5-6-5", 16, 3, { 0xF800, 0x07E0, 0x001F } },
    { "24-bit", 24, 0, {} },
    { "32-bit", 32, 0, {} },
    { "32-bit 8-bit masks moved", 32, 3, { 0xFF, 0xFF00, 0xFF000000 } },
    { "32-bit 4-3-1 masks", 32, 3, { 0xF0000000, 0x00700000, 0x00000001 } },
    { "32-bit 10-10-10", 32, 3, { 0x3FF00000, 0x000FFC00, 0x000003FF } },
};

std::uint32_t scaled(std::uint32_t value, std::uint32_t mask)
{
    if (mask == 0)
        return 0;
    int shift = __builtin_ctz(mask);
    std::uint64_t max = mask >> shift;
    return static_cast<std::uint32_t>((((value & mask) >> shift) * 255 + max / 2) / max);
}

// A file of random pixels in a layout, and the picture it must decode to.
struct Sample {
    std::vector<std::uint8_t> file;
    std::vector<std::uint32_t> want; // rows top to bottom
};

Sample make_sample(const Layout& layout, int width, int height, bool top_down, std::mt19937& random)
{
    const int entries = layout.bits <= 8 ? 1 << layout.bits : 0;
    const std::uint32_t masks[3] = { layout.compression == 3 ? layout.masks[0] : (layout.bits == 16 ? 0x7C00u : 0xFF0000u),
        layout.compression == 3 ? layout.masks[1] : (layout.bits == 16 ? 0x03E0u : 0xFF00u),
        layout.compression == 3 ? layout.masks[2] : (layout.bits == 16 ? 0x001Fu : 0xFFu) };
    std::vector<std::uint32_t> palette(entries);
    for (std::uint32_t& color : palette)
        color = random() & 0xFFFFFF;
    const int stride = (width * layout.bits + 31) / 32 * 4;
    const std::uint32_t extra = (layout.compression == 3 ? 12 : 0) + 4 * entries;
    Sample sample { {}, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height) };
    BmpBuilder b;
    b.file_header(54 + extra).info_header(width, top_down ? -height : height, layout.bits, layout.compression);
    if (layout.compression == 3)
        b.u32(masks[0]).u32(masks[1]).u32(masks[2]);
    for (std::uint32_t color : palette)
        b.color(color);
    for (int stored = 0; stored < height; ++stored) {
        int y = top_down ? stored : height - 1 - stored;
        std::vector<std::uint8_t> row(stride, 0);
        for (int x = 0; x < width; ++x) {
            std::uint32_t& want = sample.want[static_cast<std::size_t>(y) * width + x];
            std::uint32_t value = random();
            if (layout.bits <= 8) {
                value %= entries;
                int bit = x * layout.bits;
                row[bit / 8] |= static_cast<std::uint8_t>(value << (8 - layout.bits - bit % 8));
                want = palette[value];
            } else {
                if (layout.bits == 16)
                    value &= 0xFFFF;
                for (int k = 0; k < layout.bits / 8; ++k)
                    row[x * layout.bits / 8 + k] = static_cast<std::uint8_t>(value >> (8 * k));
                want = layout.bits == 24 ? value & 0xFFFFFF
                                         : scaled(value, masks[0]) << 16 | scaled(value, masks[1]) << 8 | scaled(value, masks[2]);
            }
        }
        b.bytes.insert(b.bytes.end(), row.begin(), row.end());
    }
    sample.file = std::move(b.bytes);
    return sample;
}

std::vector<std::uint32_t> top_left(const std::vector<std::uint32_t>& pixels, int width, int part_width, int part_height)
{
    std::vector<std::uint32_t> part;
    for (int y = 0; y < part_height; ++y)
        part.insert(part.end(), pixels.begin() + y * width, pixels.begin() + y * width + part_width);
    return part;
}

// Widths 1 to 17 cross every grouping of the row loops (8 pixels a byte,
// 2 a byte, 4 pixels in 3 words) with every remainder.
TEST(BmpRows, EveryLayoutDecodesEveryWidthAndRowOrder)
{
    std::mt19937 random(7);
    for (const Layout& layout : LAYOUTS) {
        for (bool top_down : { false, true }) {
            for (int width = 1; width <= 17; ++width) {
                Sample sample = make_sample(layout, width, 3, top_down, random);
                bmp::DecodeResult result = bmp::decode(sample.file);
                ASSERT_FALSE(result.error) << layout.name << " " << result.error.reason;
                EXPECT_EQ(result.picture.pixels, sample.want)
                    << layout.name << (top_down ? " top-down" : " bottom-up") << " width " << width;
            }
        }
    }
}

// 16-bit pictures of 2^18 pixels or more convert through a table of every
// pixel value, made from the channel-by-channel way.
TEST(BmpRows, LargeSixteenBitPicturesDecodeThroughTheTable)
{
    std::mt19937 random(5);
    for (const Layout& layout : LAYOUTS) {
        if (layout.bits != 16)
            continue;
        Sample sample = make_sample(layout, 512, 512, false, random);
        bmp::DecodeResult result = bmp::decode(sample.file);
        ASSERT_FALSE(result.error) << layout.name;
        EXPECT_TRUE(result.picture.pixels == sample.want) << layout.name;
    }
}

TEST(BmpRegion, TopLeftPartEqualsThatPartOfTheWholePicture)
{
    std::mt19937 random(11);
    const bmp::Region regions[] = { { 5, 4 }, { 13, 1 }, { 1, 11 }, { 40, 40 }, { 0, 3 } };
    for (const Layout& layout : LAYOUTS) {
        for (bool top_down : { false, true }) {
            Sample sample = make_sample(layout, 13, 11, top_down, random);
            for (bmp::Region region : regions) {
                bmp::DecodeResult result = bmp::decode(sample.file, region);
                ASSERT_FALSE(result.error) << layout.name;
                EXPECT_EQ(result.width, 13);
                EXPECT_EQ(result.height, 11);
                int width = region.width == 0 ? 0 : std::min(region.width, 13);
                int height = region.width == 0 ? 0 : std::min(region.height, 11);
                EXPECT_EQ(result.picture.width, width);
                EXPECT_EQ(result.picture.height, height);
                EXPECT_EQ(result.picture.pixels, top_left(sample.want, 13, width, height))
                    << layout.name << (top_down ? " top-down" : " bottom-up") << " " << region.width << "x"
                    << region.height;
            }
        }
    }
}

// An absolute run of 3 to 11 random indices below 16, padded to 16 bits.
void add_absolute_run(BmpBuilder& b, int compression, std::mt19937& random)
{
    int count = 3 + static_cast<int>(random() % 9);
    int bytes = compression == 1 ? count : (count + 1) / 2;
    b.u8(0).u8(static_cast<std::uint8_t>(count));
    for (int i = 0; i < bytes + (bytes & 1); ++i)
        b.u8(static_cast<std::uint8_t>(random() % 16));
}

// What an RLE stream encodes, walked one command after another as the
// format describes it; rows top to bottom.
std::vector<std::uint32_t> encoded_pixels(std::span<const std::uint8_t> stream, int width, int height, bool nibbles,
    const std::vector<std::uint32_t>& palette)
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height), bmp::MISSING_PIXEL_COLOR);
    long x = 0, y = 0;
    auto put = [&](long at, int index) {
        if (at < width && y < height)
            pixels[static_cast<std::size_t>((height - 1 - y) * width + at)] = palette[static_cast<std::size_t>(index)];
    };
    for (std::size_t i = 0; i + 2 <= stream.size() && y < height;) {
        int count = stream[i], value = stream[i + 1];
        i += 2;
        if (count != 0) {
            for (int k = 0; k < count; ++k)
                put(x + k, nibbles ? (k % 2 ? value & 15 : value >> 4) : value);
            x += count;
        } else if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            if (i + 2 > stream.size())
                break;
            x += stream[i];
            y += stream[i + 1];
            i += 2;
        } else {
            // A run cut off by the end of the stream shows what is there.
            std::size_t bytes = nibbles ? (value + 1) / 2 : value;
            std::size_t held = std::min(bytes, stream.size() - i);
            int present = static_cast<int>(nibbles ? std::min<std::size_t>(value, 2 * held) : held);
            for (int k = 0; k < present; ++k)
                put(x + k, nibbles ? (k % 2 ? stream[i + k / 2] & 15 : stream[i + k / 2] >> 4) : stream[i + k]);
            x += present;
            i += bytes + (bytes & 1);
        }
    }
    return pixels;
}

// Random streams, whole and cut off anywhere in their last command: runs,
// absolute runs, deltas and line ends, and streams that run far past what
// shows, as hostile files do and as the walk passes quickly: long runs past
// the row's end, and deltas along rows, between the rows' own runs, line
// ends and deltas up.
TEST(BmpRegion, RunLengthStreamsEqualWhatTheyEncode)
{
    constexpr int WIDTH = 40, HEIGHT = 7;
    std::mt19937 random(17);
    for (int compression : { 1, 2 }) {
        for (int round = 0; round < 300; ++round) {
            BmpBuilder b;
            b.file_header(54 + 64).info_header(WIDTH, HEIGHT, compression == 1 ? 8 : 4, static_cast<std::uint32_t>(compression), 16);
            std::vector<std::uint32_t> palette(16);
            for (std::uint32_t& color : palette)
                b.color(color = random() & 0xFFFFFF);
            std::size_t stream_start = b.bytes.size();
            auto byte = [&](unsigned below) { return static_cast<std::uint8_t>(random() % below); };
            for (int op = static_cast<int>(random() % 60); op > 0; --op) {
                switch (random() % 6) {
                case 0:
                case 1:
                    // Short ones too, which leave x inside the row below the
                    // part, for a delta up into it.
                    for (int runs = 1 + static_cast<int>(random() % 20); runs > 0; --runs)
                        b.u8(static_cast<std::uint8_t>(1 + random() % (op % 2 ? 255 : 2))).u8(byte(compression == 1 ? 16 : 256));
                    break;
                case 2:
                    for (int deltas = 1 + static_cast<int>(random() % 6); deltas > 0; --deltas)
                        b.u8(0).u8(2).u8(byte(op % 2 ? 256 : 2)).u8(0);
                    break;
                case 3:
                    b.u8(0).u8(0);
                    break;
                case 4:
                    b.u8(0).u8(2).u8(byte(4)).u8(byte(3));
                    break;
                default:
                    add_absolute_run(b, compression, random);
                }
            }
            std::size_t stream_length = b.bytes.size() - stream_start;
            for (std::size_t cut : { std::size_t { 0 }, static_cast<std::size_t>(1 + random() % 3) }) {
                std::vector<std::uint8_t> file = b.bytes;
                file.resize(stream_start + stream_length - std::min(cut, stream_length));
                std::vector<std::uint32_t> want = encoded_pixels(std::span(file).subspan(stream_start), WIDTH, HEIGHT,
                    compression == 2, palette);
                for (bmp::Region region : { bmp::Region { WIDTH, HEIGHT }, bmp::Region { 4, 3 }, bmp::Region { WIDTH, 2 } }) {
                    bmp::DecodeResult part = bmp::decode(file, region);
                    ASSERT_FALSE(part.error);
                    EXPECT_EQ(part.picture.pixels, top_left(want, WIDTH, region.width, region.height))
                        << "compression " << compression << " round " << round << " cut " << cut << " part "
                        << region.width << "x" << region.height;
                }
            }
        }
    }
}

// A file that exists only as a header, read through the program's own
// source for files of a known size: every byte read is counted, and what
// lies past the header reads as zeros.
class CountingFile : public bmp::RandomAccessFile {
public:
    CountingFile(std::vector<std::uint8_t> header, std::uint64_t& read)
        : m_header(std::move(header))
        , m_read(read)
    {
    }
    std::size_t read_at(std::uint64_t offset, std::uint8_t* out, std::size_t count) override
    {
        for (std::size_t i = 0; i < count; ++i)
            out[i] = offset + i < m_header.size() ? m_header[offset + i] : 0;
        m_read += count;
        return count;
    }

private:
    std::vector<std::uint8_t> m_header;
    std::uint64_t& m_read;
};

// A 600 x 600 part of a 32767 x 8191 picture reads its rows' 600 pixels
// and the headers, and nothing else, whichever way the rows are stored.
TEST(BmpRegion, ReadsOnlyTheHeadersAndTheRowsOfThePart)
{
    for (int height : { 8191, -8191 }) {
        BmpBuilder b;
        b.file_header(54).info_header(32767, height, 32);
        std::uint64_t stride = 32767 * 4;
        std::uint64_t read = 0;
        std::unique_ptr<bmp::ByteSource> source
            = bmp::sized_file_source(std::make_unique<CountingFile>(b.bytes, read), 54 + stride * 8191);
        bmp::DecodeResult result = bmp::decode(*source, { 600, 600 });
        ASSERT_FALSE(result.error);
        EXPECT_EQ(result.picture.width, 600);
        EXPECT_EQ(result.picture.height, 600);
        EXPECT_LE(read, 128 + 600 * 600 * 4) << height;
    }
}

}
