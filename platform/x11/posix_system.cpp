// SPDX-License-Identifier: MIT
// The operating system beneath the X11 windows: Linux, through POSIX.
#include "../operating_system.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <sys/auxv.h>
#include <filesystem>
#include <unistd.h>

namespace platform {

namespace {

// The file name the program was started by (execve's path, which the
// kernel hands every program), where the full path is not to be had.
std::string started_file_name()
{
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the auxiliary vector holds the address as a number
    const auto* started = reinterpret_cast<const char*>(::getauxval(AT_EXECFN));
    return started ? std::filesystem::path(started).filename().string() : std::string();
}

}

ExecutablePath running_executable_path()
{
    char buffer[PATH_MAX];
    ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    if (length < 0)
        return { {}, errno, started_file_name() };
    if (static_cast<std::size_t>(length) == sizeof buffer)
        return { {}, ENAMETOOLONG, started_file_name() };
    return { std::string(buffer, static_cast<std::size_t>(length)), 0, {} };
}

std::uintptr_t image_offset(const void* code_address)
{
    Dl_info info {};
    if (!dladdr(code_address, &info) || !info.dli_fbase)
        return 0;
    return reinterpret_cast<std::uintptr_t>(code_address) - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
}

std::uint32_t system_milliseconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

std::string system_error_description(int error_number) { return std::strerror(error_number); }

std::string system_full_path(const std::string& path)
{
    std::error_code ignored;
    std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
    return absolute.empty() ? path : absolute.string();
}

}
