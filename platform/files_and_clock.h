// SPDX-License-Identifier: MIT
// What the layer reads beneath the windows: the tile files and the clock
// that seeds the random numbers. The system's own, unless a test has put
// its own in force.
#pragma once

#include "bmp/bmp_file.h"

#include <cstdint>
#include <string>

namespace platform {

using FileContents = bmp::FileContents;
using OpenedFile = bmp::OpenedFile;

class FilesAndClock {
public:
    virtual ~FilesAndClock() = default;
    // A regular file of at most max_bytes, to read from (bmp::open_file).
    virtual OpenedFile open_file(const std::string& path, std::uint64_t max_bytes);
    // Milliseconds since the system started, the clock Randomize seeds from.
    virtual std::uint32_t milliseconds_since_start();
};

// The one in force.
FilesAndClock& files_and_clock();
// Puts another in force (a test's, which it keeps alive meanwhile), or the
// system's own again with nullptr.
void use_files_and_clock(FilesAndClock* other);

}
