// SPDX-License-Identifier: MIT
// What the layer asks of the operating system beneath the windows. Each
// window system's room answers for its own system (x11/posix_system.cpp,
// win32/windows_system.cpp).
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The running executable's full path in UTF-8, or the system's error number
// of why it cannot tell it, and then its file name where the system knows
// that alone (a path too long for it).
struct ExecutablePath {
    std::string path;
    int error_number = 0;
    std::string file_name;
};
ExecutablePath running_executable_path();

// A code address as an offset from the start of the image that holds it;
// 0 when it lies in none.
std::uintptr_t image_offset(const void* code_address);

// Milliseconds since the system started, wrapping at 2^32.
std::uint32_t system_milliseconds();

// The system's description of one of its error numbers (errno on POSIX,
// GetLastError on Windows), as the system words it.
std::string system_error_description(int error_number);

// A path made absolute by the system's full-path query; the path itself
// where the system cannot.
std::string system_full_path(const std::string& path);

}
