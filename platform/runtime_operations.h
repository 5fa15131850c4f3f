// SPDX-License-Identifier: MIT
// Run-time operations with the names the program's code uses.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The folder separator, and every character that ends a folder part of a
// path: on Windows a drive's colon too.
#ifdef _WIN32
inline constexpr char PathDelim = '\\';
inline constexpr std::string_view PATH_DELIMITERS = "\\:";
#else
inline constexpr char PathDelim = '/';
inline constexpr std::string_view PATH_DELIMITERS = "/";
#endif

// The folder part of a path: everything before its last delimiter, without
// it, except that a root ("/", "C:\\") or a run of separators is kept.
std::string ExtractFileDir(std::string_view path);

std::string IntToStr(std::int64_t value);

namespace platform {

// The application title: the file name after the last PathDelim, cut at its first
// ".", lower case after the first character.
std::string application_title(std::string_view executable_path);

// The error box's text: a "." is added when the message ends in a character
// above ".".
std::string error_box_text(std::string_view message);

// The system's description of an error number, trimmed as below.
std::string system_error_text(int error_number);
// A system's text without trailing blanks, control characters and periods.
std::string trimmed_system_text(std::string text);

}
