// SPDX-License-Identifier: MIT
// The files the layer reads beneath the windows: the tiles. The running
// program's are the system's own, unless a test gives the application its
// own.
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

// The system's own.
SystemFiles& own_system_files();

}
