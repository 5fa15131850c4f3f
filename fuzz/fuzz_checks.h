// SPDX-License-Identifier: MIT
// What every outcome of a decoding must satisfy, for the fuzz targets.
#pragma once

#include "bmp/bmp_decode.h"

#include <cstdlib>
#include <cstring>

namespace fuzz_checks {

// Larger pictures are legal (the reader's limits have tests of their own)
// but only slow the fuzzer down: a picture's cost is its pixel count.
inline constexpr std::int64_t PIXEL_CAP = std::int64_t { 1 } << 16;

// What a failed check does before it aborts: nothing in the fuzzer, which
// reports the input itself; a replay of kept files throws, so that it can
// name the file and go on.
inline void (*on_failed_check)() = nullptr;

inline void check(bool condition)
{
    if (condition)
        return;
    if (on_failed_check)
        on_failed_check();
    std::abort();
}

// One of the three messages a failed load may carry.
inline bool is_load_message(const char* message)
{
    return std::strcmp(message, "Stream read error") == 0 || std::strcmp(message, "Bitmap image is not valid") == 0
        || std::strcmp(message, "Out of system resources") == 0;
}

// A result of decoding bytes whose headers decode_info judged as info.
inline void check_result(const bmp::DecodeResult& result, const bmp::DecodeError& info, std::size_t size)
{
    if (result.error) {
        check(is_load_message(bmp::failure_message(result.error.kind)));
        check(result.picture.pixels.empty());
        check(size > 0);
        check(info.kind == result.error.kind);
        return;
    }
    const bmp::Picture& picture = result.picture;
    check(picture.pixels.size() == static_cast<std::size_t>(picture.width) * picture.height);
    check(picture.width <= result.width && picture.height <= result.height);
    for (std::uint32_t pixel : picture.pixels)
        check(pixel <= 0xFFFFFF);
}

}
