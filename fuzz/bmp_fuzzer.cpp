// SPDX-License-Identifier: MIT
// libFuzzer target for the BMP reader. It checks what every outcome must
// satisfy, not only that the reader survives.
#include "bmp/bmp_decode.h"

#include <cstdlib>
#include <cstring>

namespace {

// Larger pictures are legal (the reader's limits have tests of their own)
// but only slow the fuzzer down: a picture's cost is its pixel count.
constexpr std::int64_t FUZZ_PIXEL_CAP = std::int64_t { 1 } << 16;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// One of the three messages a failed load may carry.
bool is_load_message(const char* message)
{
    return std::strcmp(message, "Stream read error") == 0 || std::strcmp(message, "Bitmap image is not valid") == 0
        || std::strcmp(message, "Out of system resources") == 0;
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::span<const std::uint8_t> bytes(data, size);
    bmp::BmpHeader header;
    bmp::DecodeError info = bmp::decode_info(bytes, header);
    if (!info && std::int64_t { header.width } * header.height > FUZZ_PIXEL_CAP)
        return 0;
    bmp::DecodeResult result = bmp::decode(bytes);
    if (result.error) {
        check(is_load_message(bmp::failure_message(result.error.kind)));
        check(result.picture.pixels.empty());
        check(size > 0);
        check(info.kind == result.error.kind);
    } else {
        const bmp::Picture& picture = result.picture;
        check(picture.pixels.size() == static_cast<std::size_t>(picture.width) * picture.height);
        check(size == 0 || (picture.width == header.width && picture.height == header.height));
        for (std::uint32_t pixel : picture.pixels)
            check(pixel <= 0xFFFFFF);
    }
    return 0;
}
