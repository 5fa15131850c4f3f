// SPDX-License-Identifier: MIT
#include "system_files.h"

namespace platform {

// Hands file opening to bmp::open_file through an overridable method, with one shared instance
// made at first use.
OpenedFile SystemFiles::open_file(const std::string& path, std::uint64_t max_bytes)
{
    return bmp::open_file(path, max_bytes);
}

SystemFiles& own_system_files()
{
    static SystemFiles own;
    return own;
}

}
