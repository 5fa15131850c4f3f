// SPDX-License-Identifier: MIT
// Decoding large pictures with the program's reader, beside stb_image on
// the same bytes where stb_image reads the format.
#include "bmp/bmp_decode.h"
#include "bmp_builder.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <stb/stb_image.h>
#include <vector>

namespace {

constexpr int SIZE = 4096;

// The file and info headers, with extra bytes of masks or colour table
// before the pixels.
testing_support::BmpBuilder headers(int bits, std::uint32_t compression, std::uint32_t extra)
{
    testing_support::BmpBuilder builder;
    builder.file_header(14 + 40 + extra).info_header(SIZE, SIZE, bits, compression);
    return builder;
}

std::uint8_t pattern(int x, int y, int channel) { return static_cast<std::uint8_t>(x * 7 + y * 3 + channel * 50); }

std::vector<std::uint8_t> make_rgb24()
{
    testing_support::BmpBuilder b = headers(24, 0, 0);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            for (int c = 0; c < 3; ++c)
                b.u8(pattern(x, y, c));
        }
    }
    return b.bytes;
}

// 32 bits with bit fields in the order blue, green, red, unused.
std::vector<std::uint8_t> make_bitfields32()
{
    testing_support::BmpBuilder b = headers(32, 3, 12);
    b.u32(0x0000FF00).u32(0x00FF0000).u32(0xFF000000);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            b.u8(0);
            for (int c = 0; c < 3; ++c)
                b.u8(pattern(x, y, c));
        }
    }
    return b.bytes;
}

testing_support::BmpBuilder paletted(std::uint32_t compression)
{
    testing_support::BmpBuilder b = headers(8, compression, 1024);
    for (int i = 0; i < 256; ++i)
        b.color(static_cast<std::uint32_t>(i * 0x010203) & 0xFFFFFF);
    return b;
}

std::vector<std::uint8_t> make_pal8()
{
    testing_support::BmpBuilder b = paletted(0);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x)
            b.u8(pattern(x, y, 0));
    }
    return b.bytes;
}

// Runs of 16 pixels, with an absolute run of 16 every fourth run.
std::vector<std::uint8_t> make_rle8()
{
    testing_support::BmpBuilder b = paletted(1);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; x += 16) {
            if ((x / 16) % 4 == 3) {
                b.u8(0).u8(16);
                for (int i = 0; i < 16; ++i)
                    b.u8(pattern(x + i, y, 0));
            } else {
                b.u8(16).u8(pattern(x, y, 0));
            }
        }
        b.u8(0).u8(0);
    }
    b.u8(0).u8(1);
    return b.bytes;
}

const std::vector<std::uint8_t>& file(int which)
{
    static const std::vector<std::uint8_t> files[] = { make_rgb24(), make_bitfields32(), make_pal8(), make_rle8() };
    return files[which];
}

void decode_ours(benchmark::State& state)
{
    const std::vector<std::uint8_t>& bytes = file(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        bmp::DecodeResult result = bmp::decode(bytes);
        if (result.error)
            state.SkipWithError(bmp::failure_message(result.error.kind));
        benchmark::DoNotOptimize(result.picture.pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * SIZE * SIZE);
}

void decode_stb(benchmark::State& state)
{
    const std::vector<std::uint8_t>& bytes = file(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        int width, height, channels;
        stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height,
            &channels, 4);
        if (!pixels) {
            state.SkipWithError(stbi_failure_reason());
            break;
        }
        benchmark::DoNotOptimize(pixels);
        stbi_image_free(pixels);
    }
    state.SetItemsProcessed(state.iterations() * SIZE * SIZE);
}

// 0: 24 bits, 1: 32 bits with bit fields, 2: 8 bits with a table, 3: RLE8.
BENCHMARK(decode_ours)->ArgName("format")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(decode_stb)->ArgName("format")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
