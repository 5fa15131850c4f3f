// SPDX-License-Identifier: MIT
#include "wide_text.h"

#include <windows.h>

namespace platform {

// Converts text between UTF-8 and UTF-16 in two calls each way: the first, given no buffer,
// returns the length needed, and the second fills a string of that length.
std::wstring wide_text(const std::string& utf8)
{
    // As the size is passed, no terminator is counted; empty text gives 0 and an empty result.
    int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), length);
    return text;
}

std::string utf8_text(const std::wstring& wide)
{
    int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr,
        nullptr);
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), length, nullptr,
        nullptr);
    return text;
}

}
