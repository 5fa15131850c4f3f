// SPDX-License-Identifier: MIT
// The BMP reader decoding whole pictures: what every outcome must
// satisfy, not only that the reader survives.
#include "fuzz_checks.h"
#include "fuzz_targets.h"

using fuzz_checks::check;

int check_whole_decoding(const std::uint8_t* data, std::size_t size)
{
    std::span<const std::uint8_t> bytes(data, size);
    bmp::BmpHeader header;
    bmp::DecodeError info = bmp::decode_info(bytes, header);
    if (!info && std::int64_t { header.width } * header.height > fuzz_checks::PIXEL_CAP)
        return 0;
    bmp::DecodeResult result = bmp::decode(bytes);
    fuzz_checks::check_result(result, info, size);
    if (!result.error)
        check(size == 0 || (result.picture.width == header.width && result.picture.height == header.height));
    return 0;
}
