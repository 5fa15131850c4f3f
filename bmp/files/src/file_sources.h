// SPDX-License-Identifier: MIT
// The sources of an open file: read with pread where the decoder asks when
// the system tells the file's size, forward as a stream when it does not.
#pragma once

#include "bmp/byte_source.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace bmp {

// A regular file of the size the system reported when it was opened: a
// file that shrinks meanwhile reads as cut short, one that grows is read as
// it was. Owns fd.
std::unique_ptr<ByteSource> sized_file_source(int fd, std::uint64_t size);

// A file whose size the system reports as 0 (procfs, some FUSE file
// systems), whose first bytes, head, were read without reaching its end.
// Its size reads as max_bytes; its bytes are read forward as the decoder
// asks, never further, and only the piece last asked for is held. The
// decoder asks in the file's order; anything before that piece reads as
// missing. Owns fd.
std::unique_ptr<ByteSource> unsized_file_source(int fd, std::vector<std::uint8_t> head, std::uint64_t max_bytes);

// Up to count bytes from the file's position; fewer where the file ends or
// a read fails.
std::size_t read_forward(int fd, std::uint8_t* out, std::size_t count);

}
