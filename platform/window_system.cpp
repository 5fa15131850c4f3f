// SPDX-License-Identifier: MIT
#include "window_system.h"

#include <ctime>

namespace platform {

// Opens files through bmp::open_file and reads a millisecond count from the monotonic clock.
OpenedFile WindowSystem::open_file(const std::string& path, std::uint64_t max_bytes)
{
    return bmp::open_file(path, max_bytes);
}

std::uint32_t WindowSystem::milliseconds_since_start()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // 2 s and 500000000 ns give 2500; the cast keeps the low 32 bits.
    return static_cast<std::uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

}
