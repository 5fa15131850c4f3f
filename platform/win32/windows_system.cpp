// SPDX-License-Identifier: MIT
// The operating system beneath the Win32 windows.
#include "../operating_system.h"
#include "wide_text.h"

#include <windows.h>

namespace platform {

// Answers questions about the running program and its system: its path, an address's offset in its
// module, a clock, error texts and full paths. Texts go in and out as UTF-8, and a failed system
// call shows in the result as an error number, a zero, a substitute text or the unchanged path.
ExecutablePath running_executable_path()
{
    // Long paths may pass MAX_PATH; the system cuts them short and says so.
    for (DWORD capacity = MAX_PATH; capacity <= 32768; capacity *= 2) {
        std::wstring path(capacity, L'\0');
        DWORD length = GetModuleFileNameW(nullptr, path.data(), capacity);
        if (length == 0)
            return { {}, static_cast<int>(GetLastError()), {} };
        // A length equal to the capacity means the path was cut short, so the next round doubles
        // the buffer, from 260 to 520.
        if (length < capacity) {
            path.resize(length);
            return { utf8_text(path), 0, {} };
        }
    }
    return { {}, ERROR_INSUFFICIENT_BUFFER, {} };
}

std::uintptr_t image_offset(const void* code_address)
{
    HMODULE module = nullptr;
    DWORD flags = GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
    if (!GetModuleHandleExW(flags, static_cast<LPCWSTR>(code_address), &module))
        return 0;
    // A module's handle is its load address, so 0x140001234 in a module at 0x140000000 gives
    // 0x1234 wherever it is loaded.
    return reinterpret_cast<std::uintptr_t>(code_address) - reinterpret_cast<std::uintptr_t>(module);
}

// The count wraps to 0 after about 49.7 days; unsigned subtraction still gives the right interval
// across one wrap.
std::uint32_t system_milliseconds() { return GetTickCount(); }

std::string system_error_description(int error_number)
{
    wchar_t* text = nullptr;
    // The system allocates the text, hence the LocalFree below. Inserts such as %1 stay as they
    // are, since no arguments are passed.
    DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    DWORD length = FormatMessageW(flags, nullptr, static_cast<DWORD>(error_number), 0,
        reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    if (length == 0)
        return "System error " + std::to_string(error_number);
    std::string description = utf8_text(std::wstring(text, length));
    LocalFree(text);
    return description;
}

std::string system_full_path(const std::string& path)
{
    std::wstring relative = wide_text(path);
    DWORD capacity = GetFullPathNameW(relative.c_str(), 0, nullptr, nullptr);
    if (capacity == 0)
        return path;
    std::wstring absolute(capacity, L'\0');
    // The first call counts the terminator and this one does not: 5 and then 4 for a path of four
    // characters. A length that reaches the capacity means the buffer no longer sufficed.
    DWORD length = GetFullPathNameW(relative.c_str(), capacity, absolute.data(), nullptr);
    if (length == 0 || length >= capacity)
        return path;
    absolute.resize(length);
    return utf8_text(absolute);
}

}
