// SPDX-License-Identifier: MIT
#include "bmp/pixel_buffer.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>
// Where the system maps memory POSIX's way, large buffers are mapped apart
// and may take huge pages; elsewhere (Windows) they come from new[].
#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#define MAPS_HUGE_PAGES 1
#else
#define MAPS_HUGE_PAGES 0
#endif

namespace bmp {

namespace {

// The size of a huge page on x86-64 and of the blocks worth mapping apart.
constexpr std::size_t HUGE_PAGE_BYTES = std::size_t { 2 } << 20;

#if MAPS_HUGE_PAGES
// Maps bytes (a multiple of the huge page size) aligned to a huge page, so
// that the kernel can back the whole block with huge pages.
void* map_aligned(std::size_t bytes)
{
    std::size_t padded = bytes + HUGE_PAGE_BYTES;
    void* mapped = ::mmap(nullptr, padded, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    char* start = static_cast<char*>(mapped);
    std::size_t misalignment = reinterpret_cast<std::uintptr_t>(start) % HUGE_PAGE_BYTES;
    std::size_t head = misalignment == 0 ? 0 : HUGE_PAGE_BYTES - misalignment;
    char* aligned = start + head;
    if (head != 0)
        ::munmap(start, head);
    std::size_t tail = padded - head - bytes;
    if (tail != 0)
        ::munmap(aligned + bytes, tail);
    ::madvise(aligned, bytes, MADV_HUGEPAGE);
    return aligned;
}

void unmap(void* data, std::size_t bytes) { ::munmap(data, bytes); }
#else
void* map_aligned(std::size_t) { return nullptr; }
void unmap(void*, std::size_t) { }
#endif

}

PixelBuffer::PixelBuffer(std::size_t count)
    : m_size(count)
{
    if (count == 0)
        return;
    if (count > (SIZE_MAX - HUGE_PAGE_BYTES) / sizeof(std::uint32_t))
        throw std::bad_alloc();
    std::size_t bytes = count * sizeof(std::uint32_t);
    if (MAPS_HUGE_PAGES && bytes >= HUGE_PAGE_BYTES) {
        m_mapped_bytes = (bytes + HUGE_PAGE_BYTES - 1) & ~(HUGE_PAGE_BYTES - 1);
        m_data = static_cast<std::uint32_t*>(map_aligned(m_mapped_bytes));
    } else {
        m_data = new std::uint32_t[count];
    }
}

PixelBuffer::PixelBuffer(PixelBuffer&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr))
    , m_size(std::exchange(other.m_size, 0))
    , m_mapped_bytes(std::exchange(other.m_mapped_bytes, 0))
{
}

PixelBuffer& PixelBuffer::operator=(PixelBuffer&& other) noexcept
{
    if (this != &other) {
        release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_mapped_bytes = std::exchange(other.m_mapped_bytes, 0);
    }
    return *this;
}

PixelBuffer::PixelBuffer(const PixelBuffer& other)
    : PixelBuffer(other.m_size)
{
    std::copy(other.begin(), other.end(), m_data);
}

PixelBuffer& PixelBuffer::operator=(const PixelBuffer& other)
{
    if (this != &other)
        *this = PixelBuffer(other);
    return *this;
}

PixelBuffer::~PixelBuffer() { release(); }

void PixelBuffer::release()
{
    if (m_mapped_bytes != 0)
        unmap(m_data, m_mapped_bytes);
    else
        delete[] m_data;
    m_data = nullptr;
    m_size = 0;
    m_mapped_bytes = 0;
}

}
