// SPDX-License-Identifier: MIT
#pragma once

#include "bmp/bmp_failure.h"
#include "bmp/bmp_header.h"
#include "bmp/picture.h"

#include <cstdint>
#include <span>

namespace bmp {

struct DecodeResult {
    Picture picture;
    DecodeError error;
};

// Reads only the headers: dimensions and layout, or why the file fails.
DecodeError decode_info(std::span<const std::uint8_t> bytes, BmpHeader& header);

// Decodes a whole Windows bitmap file held in memory. Zero bytes give an
// empty picture and no error.
DecodeResult decode(std::span<const std::uint8_t> bytes);

}
