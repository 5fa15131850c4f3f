// SPDX-License-Identifier: MIT
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>

namespace bmp {

// Bounds-checked little-endian reads from a byte span. Callers ask has()
// before reading; a read outside the span is a programming error, which
// the reads assert so that a check forgotten stops the fuzzer.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes)
        : m_bytes(bytes)
    {
    }

    std::uint64_t size() const { return m_bytes.size(); }
    bool has(std::uint64_t offset, std::uint64_t count) const
    {
        return offset <= m_bytes.size() && count <= m_bytes.size() - offset;
    }
    std::uint8_t u8(std::uint64_t offset) const
    {
        assert(has(offset, 1));
        return m_bytes[offset];
    }
    std::uint16_t u16(std::uint64_t offset) const
    {
        assert(has(offset, 2));
        return static_cast<std::uint16_t>(m_bytes[offset] | (m_bytes[offset + 1] << 8));
    }
    std::uint32_t u32(std::uint64_t offset) const
    {
        assert(has(offset, 4));
        return static_cast<std::uint32_t>(m_bytes[offset]) | (static_cast<std::uint32_t>(m_bytes[offset + 1]) << 8)
            | (static_cast<std::uint32_t>(m_bytes[offset + 2]) << 16)
            | (static_cast<std::uint32_t>(m_bytes[offset + 3]) << 24);
    }
    std::int32_t i32(std::uint64_t offset) const { return static_cast<std::int32_t>(u32(offset)); }
    const std::uint8_t* data() const { return m_bytes.data(); }

private:
    std::span<const std::uint8_t> m_bytes;
};

}
