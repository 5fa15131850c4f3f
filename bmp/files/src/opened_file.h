// SPDX-License-Identifier: MIT
// What every system's files share: a file read where the decoder asks, at
// the size the system reported when it was opened.
#pragma once

#include "bmp/byte_source.h"

#include <cstdint>
#include <memory>

namespace bmp {

// An open file of the system's, closed with its owner.
class RandomAccessFile {
public:
    virtual ~RandomAccessFile() = default;
    // Up to count bytes at offset; fewer where the file ends or a read fails.
    virtual std::size_t read_at(std::uint64_t offset, std::uint8_t* out, std::size_t count) = 0;
};

// A file of the size the system reported when it was opened: a file that
// shrinks meanwhile reads as cut short, one that grows is read as it was.
std::unique_ptr<ByteSource> sized_file_source(std::unique_ptr<RandomAccessFile> file, std::uint64_t size);

}
