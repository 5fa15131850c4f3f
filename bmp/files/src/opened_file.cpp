// SPDX-License-Identifier: MIT
#include "opened_file.h"

#include "bmp_files/open_file.h"

#include <algorithm>
#include <vector>

namespace bmp {

namespace {

// Reads through the file it owns into one buffer that it reuses, so a span lasts until the next
// fetch. The using declaration keeps the base class's other fetch overloads visible, which the
// override here would hide.
class SizedFileSource : public SizedSource {
public:
    using ByteSource::fetch;
    SizedFileSource(std::unique_ptr<RandomAccessFile> file, std::uint64_t size)
        : m_file(std::move(file))
        , m_size(size)
    {
    }

    std::uint64_t size() const override { return m_size; }
    // The unnamed last parameter is not needed: the whole count is asked for each time.
    std::span<const std::uint8_t> fetch(std::uint64_t offset, std::size_t count, std::size_t) override
    {
        if (offset >= m_size)
            return {};
        count = static_cast<std::size_t>(std::min<std::uint64_t>(count, m_size - offset));
        if (m_buffer.size() < count)
            m_buffer.resize(count);
        // Shorter than count when read_at brings less, as for a file that has shrunk.
        return { m_buffer.data(), m_file->read_at(offset, m_buffer.data(), count) };
    }

private:
    std::unique_ptr<RandomAccessFile> m_file;
    std::uint64_t m_size;
    std::vector<std::uint8_t> m_buffer;
};

}

std::unique_ptr<ByteSource> sized_file_source(std::unique_ptr<RandomAccessFile> file, std::uint64_t size)
{
    return std::make_unique<SizedFileSource>(std::move(file), size);
}

OpenedFile opened_from(FileContents contents)
{
    OpenedFile opened { contents.error_number, contents.too_large, nullptr };
    // The source stays null on an error or an oversized file. An empty file without an error still
    // gets a source, one with no bytes.
    if (opened.error_number == 0 && !opened.too_large)
        opened.source = std::make_unique<OwnedBytesSource>(std::move(contents.bytes));
    return opened;
}

}
