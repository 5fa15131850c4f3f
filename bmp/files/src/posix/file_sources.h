// SPDX-License-Identifier: MIT
// The sources of an open POSIX file: read with pread where the decoder asks when
// the system tells the file's size, forward as a stream when it does not.
#pragma once

#include "../opened_file.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace bmp {

// A regular file of the size the system reported when it was opened, read
// with pread. Owns fd.
std::unique_ptr<ByteSource> sized_file_source(int fd, std::uint64_t size);

// A file whose size the system reports as 0 (procfs, some FUSE file
// systems), whose first bytes, head, were read without reaching its end
// (failed: the reading failed). Its bytes are read forward as the decoder
// asks, never further, and only the head and the piece last asked for are
// held; it reaches as far as it turns out to, and not past max_bytes. The
// decoder asks in the file's order; anything before that piece and past
// the head reads as missing. A file whose reading fails reads as one whose
// bytes from there on cannot be read, as a regular file would. Owns fd.
std::unique_ptr<ByteSource> unsized_file_source(int fd, std::vector<std::uint8_t> head, std::uint64_t max_bytes,
    bool failed = false);

// What a read forward got.
struct ReadForward {
    std::size_t count = 0;
    bool failed = false; // a read failed
    bool ended = false; // the file ended
};

// Up to count bytes from the file's position, at least at_least of them
// where the file holds them: it reads until it has that many, taking what
// each read brings, and no further (none at all for at_least 0). Fewer
// where the file ends or a read fails.
ReadForward read_forward(int fd, std::uint8_t* out, std::size_t count, std::size_t at_least);

}
