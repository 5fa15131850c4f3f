// SPDX-License-Identifier: MIT
// The files the layer reads beneath the windows: the tiles. The system's
// own, unless a test has put its own in force.
#pragma once

#include "bmp_files/open_file.h"

#include <cstdint>
#include <string>

namespace platform {

using FileContents = bmp::FileContents;
using OpenedFile = bmp::OpenedFile;

class SystemFiles {
public:
    virtual ~SystemFiles() = default;
    // A regular file of at most max_bytes, to read from (bmp::open_file).
    virtual OpenedFile open_file(const std::string& path, std::uint64_t max_bytes);
};

// The one in force.
SystemFiles& system_files();
// Puts another in force (a test's, which it keeps alive meanwhile), or the
// system's own again with nullptr.
void use_system_files(SystemFiles* other);

}
