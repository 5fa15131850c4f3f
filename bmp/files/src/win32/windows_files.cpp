// SPDX-License-Identifier: MIT
// Bitmap files on Windows: opened with CreateFileW from a UTF-8 path and
// read with ReadFile at the offsets the decoder asks for.
#include "bmp_files/open_file.h"

#include "../opened_file.h"

#include <windows.h>

#include <algorithm>
#include <string>

namespace bmp {

namespace {

// Reads a disk file at given offsets and owns its handle. open_file converts the path, opens it
// and checks type and size before wrapping the handle; a file refused there is closed there, an
// accepted one by this destructor.
class WindowsFile : public RandomAccessFile {
public:
    explicit WindowsFile(HANDLE handle)
        : m_handle(handle)
    {
    }
    ~WindowsFile() override { CloseHandle(m_handle); }
    // A copy would close the same handle a second time.
    WindowsFile(const WindowsFile&) = delete;
    WindowsFile& operator=(const WindowsFile&) = delete;

    std::size_t read_at(std::uint64_t offset, std::uint8_t* out, std::size_t count) override
    {
        std::size_t filled = 0;
        while (filled < count) {
            OVERLAPPED at {};
            std::uint64_t position = offset + filled;
            // The 64-bit position goes in as two 32-bit halves: 0x100000010 gives Offset 0x10 and
            // OffsetHigh 1.
            at.Offset = static_cast<DWORD>(position);
            at.OffsetHigh = static_cast<DWORD>(position >> 32);
            // A DWORD cannot hold every 64-bit count, so one request is capped at 1 GiB and the
            // loop fetches the rest.
            DWORD want = static_cast<DWORD>(std::min<std::size_t>(count - filled, 1u << 30));
            DWORD got = 0;
            // End of file and a failed read both stop here, so the caller sees only a short count.
            if (!ReadFile(m_handle, out + filled, want, &got, &at) || got == 0)
                break;
            filled += got;
        }
        return filled;
    }

private:
    HANDLE m_handle;
};

std::wstring wide(const std::string& utf8)
{
    // Without a buffer this only returns the length in UTF-16 units, with no terminator counted as
    // the size is explicit.
    int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), length);
    return text;
}

}

OpenedFile open_file(const std::string& path, std::uint64_t max_bytes)
{
    OpenedFile opened;
    // Others may go on reading, writing or deleting it meanwhile, as with
    // a POSIX file.
    HANDLE handle = CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        // A Windows error code, not an errno value.
        opened.error_number = static_cast<int>(GetLastError());
        return opened;
    }
    LARGE_INTEGER size {};
    if (GetFileType(handle) != FILE_TYPE_DISK)
        opened.error_number = ERROR_NOT_SUPPORTED;
    else if (!GetFileSizeEx(handle, &size))
        opened.error_number = static_cast<int>(GetLastError());
    else if (static_cast<std::uint64_t>(size.QuadPart) > max_bytes)
        opened.too_large = true;
    if (opened.error_number != 0 || opened.too_large) {
        // No source owns the handle yet.
        CloseHandle(handle);
        return opened;
    }
    opened.source = sized_file_source(std::make_unique<WindowsFile>(handle), static_cast<std::uint64_t>(size.QuadPart));
    return opened;
}

}
