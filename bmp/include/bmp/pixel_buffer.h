// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>

namespace bmp {

// The pixels of a decoded picture. Unlike a vector, it hands out its memory
// unwritten, so that each pixel is written once by the decoder, and it asks
// the kernel for huge pages where the picture is large, which makes the
// first touch of fresh memory far cheaper.
class PixelBuffer {
public:
    using value_type = std::uint32_t;
    using iterator = std::uint32_t*;
    using const_iterator = const std::uint32_t*;

    PixelBuffer() = default;
    // count pixels whose values are unspecified until written; raises
    // std::bad_alloc when the memory cannot be had.
    explicit PixelBuffer(std::size_t count);
    PixelBuffer(PixelBuffer&& other) noexcept;
    PixelBuffer& operator=(PixelBuffer&& other) noexcept;
    PixelBuffer(const PixelBuffer& other);
    PixelBuffer& operator=(const PixelBuffer& other);
    ~PixelBuffer();

    std::uint32_t* data() { return m_data; }
    const std::uint32_t* data() const { return m_data; }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    std::uint32_t& operator[](std::size_t i) { return m_data[i]; }
    std::uint32_t operator[](std::size_t i) const { return m_data[i]; }
    iterator begin() { return m_data; }
    iterator end() { return m_data + m_size; }
    const_iterator begin() const { return m_data; }
    const_iterator end() const { return m_data + m_size; }

private:
    void release();

    std::uint32_t* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_mapped_bytes = 0; // nonzero when the memory is a mapping of its own
};

}
