// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace bmp {

// Where a bitmap's bytes come from: memory, or a file read piece by piece,
// so that the decoder reads only the parts of a file that it needs.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // The length of the whole file.
    virtual std::uint64_t size() const = 0;
    // Up to count bytes from offset on, fewer where the file ends or cannot
    // be read further. The bytes stay valid until the next fetch.
    virtual std::span<const std::uint8_t> fetch(std::uint64_t offset, std::size_t count) = 0;
};

// Bytes already in memory, lent by the caller.
class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::span<const std::uint8_t> bytes)
        : m_bytes(bytes)
    {
    }
    std::uint64_t size() const override { return m_bytes.size(); }
    std::span<const std::uint8_t> fetch(std::uint64_t offset, std::size_t count) override
    {
        if (offset >= m_bytes.size())
            return {};
        return m_bytes.subspan(static_cast<std::size_t>(offset),
            static_cast<std::size_t>(std::min<std::uint64_t>(count, m_bytes.size() - offset)));
    }

private:
    std::span<const std::uint8_t> m_bytes;
};

// Bytes in memory that the source owns.
class OwnedBytesSource : public ByteSource {
public:
    explicit OwnedBytesSource(std::vector<std::uint8_t> bytes)
        : m_owned(std::move(bytes))
    {
    }
    std::uint64_t size() const override { return m_view.size(); }
    std::span<const std::uint8_t> fetch(std::uint64_t offset, std::size_t count) override
    {
        return m_view.fetch(offset, count);
    }

private:
    std::vector<std::uint8_t> m_owned;
    MemorySource m_view { m_owned };
};

}
