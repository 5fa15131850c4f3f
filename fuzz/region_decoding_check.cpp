// SPDX-License-Identifier: MIT
// Decoding the top-left part of a picture, as the viewer does with its
// tiles. The last four bytes of an input choose the part, so that any
// bitmap file is a seed. The part must equal the same part of the whole
// picture, and its cost must not depend on the whole picture's declared
// size: parts are at most 256 x 256 whatever the file declares.
#include "fuzz_checks.h"
#include "fuzz_targets.h"

#include <memory>
#include <vector>

namespace {

using fuzz_checks::check;

// Hands out every fetch in fresh memory and frees the one before, so that
// a decoder keeping bytes past the next fetch reads freed memory.
class FreshFetchSource : public bmp::SizedSource {
public:
    using ByteSource::fetch;
    explicit FreshFetchSource(std::span<const std::uint8_t> bytes)
        : m_bytes(bytes)
    {
    }
    std::uint64_t size() const override { return m_bytes.size(); }
    std::span<const std::uint8_t> fetch(std::uint64_t offset, std::size_t count, std::size_t) override
    {
        std::span<const std::uint8_t> part = m_bytes.fetch(offset, count);
        m_fetched = std::make_unique<std::vector<std::uint8_t>>(part.begin(), part.end());
        return *m_fetched;
    }

private:
    bmp::MemorySource m_bytes;
    std::unique_ptr<std::vector<std::uint8_t>> m_fetched;
};

}

int check_region_decoding(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    std::span<const std::uint8_t> bytes(data, size - 4);
    const std::uint8_t* choice = data + size - 4;
    bmp::Region region { 1 + (choice[0] | (choice[1] << 8)) % 256, 1 + (choice[2] | (choice[3] << 8)) % 256 };
    bmp::BmpHeader header;
    bmp::DecodeError info = bmp::decode_info(bytes, header);
    FreshFetchSource source(bytes);
    bmp::DecodeResult part = bmp::decode(source, region);
    fuzz_checks::check_result(part, info, bytes.size());
    if (part.error || bytes.empty())
        return 0;
    check(part.width == header.width && part.height == header.height);
    check(part.picture.width == std::min(region.width, header.width));
    check(part.picture.height == std::min(region.height, header.height));
    if (std::int64_t { header.width } * header.height > fuzz_checks::PIXEL_CAP)
        return 0;
    bmp::DecodeResult whole = bmp::decode(bytes);
    check(!whole.error);
    for (int y = 0; y < part.picture.height; ++y) {
        for (int x = 0; x < part.picture.width; ++x) {
            check(part.picture.pixels[static_cast<std::size_t>(y) * part.picture.width + x]
                == whole.picture.pixels[static_cast<std::size_t>(y) * whole.picture.width + x]);
        }
    }
    return 0;
}
