// SPDX-License-Identifier: MIT
// Decoding large pictures with the program's reader, beside stb_image on
// the same bytes where stb_image reads the format.
#include "bmp/bmp_decode.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <stb/stb_image.h>
#include <vector>

namespace {

constexpr int SIZE = 4096;

void put_u16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}
void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    put_u16(out, v & 0xFFFF);
    put_u16(out, v >> 16);
}

std::vector<std::uint8_t> headers(int bits, std::uint32_t compression, std::uint32_t extra)
{
    std::vector<std::uint8_t> out { 'B', 'M' };
    put_u32(out, 0);
    put_u32(out, 0);
    put_u32(out, 14 + 40 + extra);
    put_u32(out, 40);
    put_u32(out, SIZE);
    put_u32(out, SIZE);
    put_u16(out, 1);
    put_u16(out, static_cast<std::uint32_t>(bits));
    put_u32(out, compression);
    for (int i = 0; i < 5; ++i)
        put_u32(out, 0);
    return out;
}

std::uint8_t pattern(int x, int y, int channel) { return static_cast<std::uint8_t>(x * 7 + y * 3 + channel * 50); }

std::vector<std::uint8_t> make_rgb24()
{
    std::vector<std::uint8_t> out = headers(24, 0, 0);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            for (int c = 0; c < 3; ++c)
                out.push_back(pattern(x, y, c));
        }
    }
    return out;
}

// 32 bits with bit fields in the order blue, green, red, unused.
std::vector<std::uint8_t> make_bitfields32()
{
    std::vector<std::uint8_t> out = headers(32, 3, 12);
    put_u32(out, 0x0000FF00);
    put_u32(out, 0x00FF0000);
    put_u32(out, 0xFF000000);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            out.push_back(0);
            for (int c = 0; c < 3; ++c)
                out.push_back(pattern(x, y, c));
        }
    }
    return out;
}

void put_palette(std::vector<std::uint8_t>& out)
{
    for (int i = 0; i < 256; ++i)
        put_u32(out, static_cast<std::uint32_t>(i * 0x010203) & 0xFFFFFF);
}

std::vector<std::uint8_t> make_pal8()
{
    std::vector<std::uint8_t> out = headers(8, 0, 1024);
    put_palette(out);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x)
            out.push_back(pattern(x, y, 0));
    }
    return out;
}

// Runs of 16 pixels, with an absolute run of 16 every fourth run.
std::vector<std::uint8_t> make_rle8()
{
    std::vector<std::uint8_t> out = headers(8, 1, 1024);
    put_palette(out);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; x += 16) {
            if ((x / 16) % 4 == 3) {
                out.push_back(0);
                out.push_back(16);
                for (int i = 0; i < 16; ++i)
                    out.push_back(pattern(x + i, y, 0));
            } else {
                out.push_back(16);
                out.push_back(pattern(x, y, 0));
            }
        }
        out.push_back(0);
        out.push_back(0);
    }
    out.push_back(0);
    out.push_back(1);
    return out;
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
