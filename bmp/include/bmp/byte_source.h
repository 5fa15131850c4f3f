// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace bmp {

// Where a bitmap's bytes come from: memory, or a file read piece by piece,
// so that the decoder reads only the parts of a file that it needs. A file
// whose length the system does not tell is read forward, and learns where
// it ends only when it gets there; it answers as a file of that length
// would.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Whether the file holds at least n bytes; a source read forward may
    // read up to byte n to tell.
    virtual bool reaches(std::uint64_t n) = 0;
    // The same where it is known without reading further; nothing else.
    virtual std::optional<bool> known_to_reach(std::uint64_t n) const = 0;
    // Up to count bytes from offset on, fewer where the file ends or cannot
    // be read further; a source read forward may stop once it has
    // at_least of them, so that it never waits for bytes not needed. The
    // bytes stay valid until the next fetch.
    virtual std::span<const std::uint8_t> fetch(std::uint64_t offset, std::size_t count, std::size_t at_least) = 0;
    std::span<const std::uint8_t> fetch(std::uint64_t offset, std::size_t count)
    {
        return fetch(offset, count, count);
    }
};

// A source whose length is known from the start.
class SizedSource : public ByteSource {
public:
    using ByteSource::fetch;
    virtual std::uint64_t size() const = 0;
    bool reaches(std::uint64_t n) override { return n <= size(); }
    std::optional<bool> known_to_reach(std::uint64_t n) const override { return n <= size(); }
};

// Bytes already in memory, lent by the caller.
class MemorySource : public SizedSource {
public:
    using ByteSource::fetch;
    explicit MemorySource(std::span<const std::uint8_t> bytes)
        : m_bytes(bytes)
    {
    }
    std::uint64_t size() const override { return m_bytes.size(); }
    std::span<const std::uint8_t> fetch(std::uint64_t offset, std::size_t count, std::size_t) override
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
class OwnedBytesSource : public SizedSource {
public:
    using ByteSource::fetch;
    explicit OwnedBytesSource(std::vector<std::uint8_t> bytes)
        : m_owned(std::move(bytes))
    {
    }
    std::uint64_t size() const override { return m_view.size(); }
    std::span<const std::uint8_t> fetch(std::uint64_t offset, std::size_t count, std::size_t) override
    {
        return m_view.fetch(offset, count);
    }

private:
    std::vector<std::uint8_t> m_owned;
    MemorySource m_view { m_owned };
};

}
