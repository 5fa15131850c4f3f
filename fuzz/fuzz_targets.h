// SPDX-License-Identifier: MIT
// The checks the fuzz targets run on one input, also replayed by the unit
// tests over the kept corpora. A failed check aborts, or calls
// fuzz_checks::on_failed_check first where it is set.
#pragma once

#include <cstddef>
#include <cstdint>

// Decodes the input as a whole bitmap file.
int check_whole_decoding(const std::uint8_t* data, std::size_t size);

// Decodes a top-left part, chosen by the input's last four bytes, of the
// bitmap file that the rest of the input holds.
int check_region_decoding(const std::uint8_t* data, std::size_t size);
