// SPDX-License-Identifier: MIT
#include "files_and_clock.h"

#include <ctime>

namespace platform {

namespace {

// Sends file opening and clock reading through a replaceable object, the built-in one until
// another is put in force. The pointer is borrowed and never deleted here.
FilesAndClock g_system_own;
FilesAndClock* g_in_force = &g_system_own;

}

OpenedFile FilesAndClock::open_file(const std::string& path, std::uint64_t max_bytes)
{
    return bmp::open_file(path, max_bytes);
}

std::uint32_t FilesAndClock::milliseconds_since_start()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // The cast keeps the low 32 bits, so the count wraps after about 49.7 days.
    return static_cast<std::uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

FilesAndClock& files_and_clock() { return *g_in_force; }

void use_files_and_clock(FilesAndClock* other) { g_in_force = other ? other : &g_system_own; }

}
