// SPDX-License-Identifier: MIT
#pragma once

#include "bmp/byte_source.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>

namespace bmp {

// Bounds-checked little-endian reads from the first bytes of a file, which
// may be longer than the bytes held. Callers ask has() (inside the file)
// before reading; a read outside the bytes held is a programming error,
// which the reads assert so that a check forgotten stops the fuzzer.
class ByteReader {
public:
    // A whole file.
    explicit ByteReader(std::span<const std::uint8_t> bytes)
        : m_bytes(bytes)
    {
    }
    // The first bytes of the file that source reads, which tells how far
    // the file reaches.
    ByteReader(std::span<const std::uint8_t> first_bytes, ByteSource& source)
        : m_bytes(first_bytes)
        , m_source(&source)
    {
    }

    bool has(std::uint64_t offset, std::uint64_t count) const
    {
        if (holds(offset, count))
            return true;
        return m_source && count <= UINT64_MAX - offset && m_source->reaches(offset + count);
    }
    // has(), where it is known without reading further.
    std::optional<bool> known_to_have(std::uint64_t offset, std::uint64_t count) const
    {
        if (holds(offset, count))
            return true;
        if (!m_source || count > UINT64_MAX - offset)
            return false;
        return m_source->known_to_reach(offset + count);
    }
    std::uint8_t u8(std::uint64_t offset) const
    {
        assert(holds(offset, 1));
        return m_bytes[offset];
    }
    std::uint16_t u16(std::uint64_t offset) const
    {
        assert(holds(offset, 2));
        return static_cast<std::uint16_t>(m_bytes[offset] | (m_bytes[offset + 1] << 8));
    }
    std::uint32_t u32(std::uint64_t offset) const
    {
        assert(holds(offset, 4));
        return static_cast<std::uint32_t>(m_bytes[offset]) | (static_cast<std::uint32_t>(m_bytes[offset + 1]) << 8)
            | (static_cast<std::uint32_t>(m_bytes[offset + 2]) << 16)
            | (static_cast<std::uint32_t>(m_bytes[offset + 3]) << 24);
    }
    std::int32_t i32(std::uint64_t offset) const { return static_cast<std::int32_t>(u32(offset)); }

private:
    bool holds(std::uint64_t offset, std::uint64_t count) const
    {
        return offset <= m_bytes.size() && count <= m_bytes.size() - offset;
    }

    std::span<const std::uint8_t> m_bytes;
    ByteSource* m_source = nullptr;
};

}
