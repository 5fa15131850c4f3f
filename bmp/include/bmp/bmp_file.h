// SPDX-License-Identifier: MIT
// Reading a bitmap file's bytes, the same way for the program and bmpdecode.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bmp {

// Larger files cannot hold a picture within the reader's limits plus any
// reasonable gap before the pixels.
inline constexpr std::uint64_t MAX_FILE_BYTES = std::uint64_t { 1 } << 31;

// A file's bytes, or why they could not be had.
struct FileContents {
    int error_number = 0; // the system's, when the file cannot be read
    bool too_large = false; // more bytes than were asked for at most
    std::vector<std::uint8_t> bytes;
};

// Reads a regular file to its end, whatever size the system reports for it,
// and at most max_bytes of it. Opening never blocks. A directory gives
// EISDIR and anything else that is not a regular file (a FIFO, a device)
// ENODEV.
FileContents read_file(const std::string& path, std::uint64_t max_bytes = MAX_FILE_BYTES);

}
