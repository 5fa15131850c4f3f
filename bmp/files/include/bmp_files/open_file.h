// SPDX-License-Identifier: MIT
// Opening a bitmap file to decode, the same way for the program and
// bmpdecode.
#pragma once

#include "bmp/byte_source.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bmp {

// Larger files cannot hold a picture within the reader's limits plus any
// reasonable gap before the pixels.
inline constexpr std::uint64_t MAX_FILE_BYTES = std::uint64_t { 1 } << 31;

// A file's bytes, or why they could not be had.
struct FileContents {
    int error_number = 0; // the system's (errno, GetLastError), when the file cannot be read
    bool too_large = false; // more bytes than were asked for at most
    std::vector<std::uint8_t> bytes;
};

// An open file to decode from, or why it could not be opened.
struct OpenedFile {
    int error_number = 0;
    bool too_large = false;
    std::unique_ptr<ByteSource> source;
};

// Opens a regular file of at most max_bytes, whose bytes the source then
// reads only where asked. A file whose size the system reports as 0 but
// which has content (procfs, FUSE) is read whole when it is short, and
// otherwise forward as the decoder asks, never further than the picture it
// declares needs, however long or endless it is. Opening never blocks. A
// directory gives EISDIR and anything else that is not a regular file (a
// FIFO, a device) ENODEV. On Windows the path is UTF-8, a directory gives
// the system's ERROR_ACCESS_DENIED and anything not on a disk (a pipe, a
// device) ERROR_NOT_SUPPORTED.
OpenedFile open_file(const std::string& path, std::uint64_t max_bytes = MAX_FILE_BYTES);

#ifndef _WIN32
// A file whose size the system does not tell, open as fd, which it then
// owns: held whole where it ends within its first bytes, read forward as
// the decoder asks otherwise.
OpenedFile opened_as_stream(int fd, std::uint64_t max_bytes = MAX_FILE_BYTES);
#endif

// A file's contents held in memory, as a source.
OpenedFile opened_from(FileContents contents);

}
