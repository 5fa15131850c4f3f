// SPDX-License-Identifier: MIT
#include "system_files.h"

namespace platform {

namespace {

SystemFiles g_system_own;
SystemFiles* g_in_force = &g_system_own;

}

OpenedFile SystemFiles::open_file(const std::string& path, std::uint64_t max_bytes)
{
    return bmp::open_file(path, max_bytes);
}

SystemFiles& system_files() { return *g_in_force; }

void use_system_files(SystemFiles* other) { g_in_force = other ? other : &g_system_own; }

}
