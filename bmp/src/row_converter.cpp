// SPDX-License-Identifier: MIT
#include "row_converter.h"

#include <bit>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Says only that the build targets x86. Whether the processor has the instructions is asked at run
// time, before a function using them is chosen.
#define BMP_HAVE_SSSE3 1
#endif

namespace bmp {

namespace {

// Copying allows any alignment, which rows of packed pixels need. Four bytes must be readable at
// in.
std::uint32_t load_le32(const std::uint8_t* in)
{
    std::uint32_t value;
    std::memcpy(&value, in, sizeof value);
    if constexpr (std::endian::native == std::endian::big)
        value = __builtin_bswap32(value);
    return value;
}

std::uint32_t load_le16(const std::uint8_t* in) { return in[0] | (std::uint32_t { in[1] } << 8); }

// A channel value of any width scaled to 0..255, rounded, so that a full
// channel is 255 whatever its width.
std::uint32_t scale(std::uint64_t value, std::uint64_t max)
{
    // Half of max is added to round to nearest: 16 of 31 gives (4080 + 15) / 31 = 132. The
    // arithmetic is 64-bit because wide values times 255 overflow 32 bits. A max of 0 must be kept
    // out by the callers.
    return static_cast<std::uint32_t>((value * 255 + max / 2) / max);
}

// Prepares a channel in one of two ways: up to 8 bits, a table of results already shifted to their
// place; above that, only max, for scaling each pixel as it comes. channel_value() takes a max of
// 0 as the sign to use the table.
RowConverter::Channel converter_channel(const ChannelMask& mask, int place)
{
    RowConverter::Channel channel;
    channel.mask = mask.mask;
    channel.shift = mask.shift;
    channel.place = place;
    if (mask.width > 8) {
        // The 64-bit 1 keeps the shift defined for a channel 32 bits wide.
        channel.max = (std::uint64_t { 1 } << mask.width) - 1;
        return channel;
    }
    // An empty mask has width 0 and so max 0: the loop writes the single entry 0, without dividing
    // by max. Five bits fill 32 entries, eight fill 256.
    std::uint64_t max = (std::uint64_t { 1 } << mask.width) - 1;
    for (std::uint64_t value = 0; value <= max; ++value)
        channel.table[value] = (max == 0 ? 0 : scale(value, max)) << place;
    return channel;
}

// WIDE may be false only when no channel is wider than 8 bits, which saves the test per pixel.
// With WIDE true, narrow channels beside a wide one still use their tables.
template <bool WIDE>
std::uint32_t channel_value(const RowConverter::Channel& channel, std::uint32_t pixel)
{
    std::uint32_t value = (pixel & channel.mask) >> channel.shift;
    if constexpr (WIDE)
        return channel.max == 0 ? channel.table[value] : scale(value, channel.max) << channel.place;
    else
        return channel.table[value];
}

}

// Chooses the conversion once, so that rows run without testing the format again. The depth must
// have passed the header's checks, as whatever is not listed is treated as bit fields. The pixel
// count affects only speed, by deciding whether a 16-bit table is worth building.
RowConverter::RowConverter(const BmpHeader& header, const Palette& palette, std::uint64_t pixels)
    : m_palette(palette)
{
    switch (header.bits_per_pixel) {
    case 1:
        m_convert = &indexed<1>;
        return;
    case 4:
        m_convert = &indexed<4>;
        return;
    case 8:
        m_convert = &indexed<8>;
        return;
    case 24:
        m_convert = &bgr;
#ifdef BMP_HAVE_SSSE3
        if (__builtin_cpu_supports("ssse3"))
            m_convert = &bgr_ssse3;
#endif
        return;
    default:
        choose_masked(header, pixels);
    }
}

// Bit fields: the plain 32-bit layout is a mask, whole bytes anywhere are
// shifts (or one byte shuffle for four pixels), a large 16-bit picture
// takes a table of all 65536 pixels, and the rest goes channel by channel.
void RowConverter::choose_masked(const BmpHeader& header, std::uint64_t pixels)
{
    bool wide = false;
    bool bytes = true;
    bool byte_aligned = true;
    for (std::size_t i = 0; i < 3; ++i) {
        // Red, green and blue go to bits 16, 8 and 0 of the output.
        m_channels[i] = converter_channel(header.masks[i], 16 - 8 * static_cast<int>(i));
        wide = wide || header.masks[i].width > 8;
        bytes = bytes && header.masks[i].width == 8;
        byte_aligned = byte_aligned && header.masks[i].shift % 8 == 0;
    }
    bool standard = header.masks[0].mask == 0xFF0000 && header.masks[1].mask == 0xFF00 && header.masks[2].mask == 0xFF;
    if (header.bits_per_pixel == 32) {
        if (standard)
            m_convert = &xrgb;
        else if (bytes)
            m_convert = &byte_channels;
        else
            m_convert = wide ? &masked<4, true> : &masked<4, false>;
#ifdef BMP_HAVE_SSSE3
        // Replaces the choice made above. Byte alignment is required because a shuffle moves whole
        // bytes: 0x0FF00000 is eight bits wide but starts at bit 20, so it stays with the shifts.
        if (bytes && byte_aligned && !standard && __builtin_cpu_supports("ssse3")) {
            for (int k = 0; k < 4; ++k) {
                // With red, green and blue at shifts 0, 8 and 16, pixel 1 takes source bytes 6, 5,
                // 4. The -1 makes the shuffle write 0, which clears the top byte.
                for (int c = 0; c < 3; ++c) // blue, green, red bytes of pixel k
                    m_byte_order[4 * k + c] = static_cast<std::int8_t>(4 * k + header.masks[2 - c].shift / 8);
                m_byte_order[4 * k + 3] = -1;
            }
            m_convert = &byte_channels_ssse3;
        }
#endif
        return;
    }
    // Set even when the table follows, because the table is filled through it.
    m_convert = wide ? &masked<2, true> : &masked<2, false>;
    // 262144 pixels, four times the table's entries, so building it costs little beside the
    // picture itself.
    constexpr std::uint64_t TABLE_PAYS = std::uint64_t { 1 } << 18;
    if (pixels >= TABLE_PAYS) {
        m_pixels16.resize(std::size_t { 1 } << 16);
        for (std::uint32_t pixel = 0; pixel < m_pixels16.size(); ++pixel) {
            // Low byte first, as load_le16() will read it.
            std::uint8_t in[2] = { static_cast<std::uint8_t>(pixel), static_cast<std::uint8_t>(pixel >> 8) };
            m_convert(*this, in, 1, &m_pixels16[pixel]);
        }
        // Switched only after the loop; earlier, the loop would read the table it is filling.
        m_convert = &table16;
    }
}

// The leftmost pixel sits in a byte's highest bits: at 4 bits, 0xA3 is index 10, then 3.
template <int BITS>
void RowConverter::indexed(const RowConverter& self, const std::uint8_t* in, int count, std::uint32_t* out)
{
    const Palette& palette = self.m_palette;
    constexpr int PER_BYTE = 8 / BITS;
    constexpr unsigned INDEX_MASK = (1u << BITS) - 1;
    int whole = count / PER_BYTE;
    for (int i = 0; i < whole; ++i, out += PER_BYTE) {
        unsigned byte = in[i];
        for (int k = 0; k < PER_BYTE; ++k)
            out[k] = palette[(byte >> (8 - BITS * (k + 1))) & INDEX_MASK];
    }
    // The last byte is touched only if pixels remain, so nothing past the row is read. Ten pixels
    // at 1 bit take one whole byte and the top two bits of the next.
    for (int k = 0; k < count % PER_BYTE; ++k)
        out[k] = palette[(in[whole] >> (8 - BITS * (k + 1))) & INDEX_MASK];
}

// Blue, green, red bytes; four pixels are three 32-bit words.
void RowConverter::bgr(const RowConverter&, const std::uint8_t* in, int count, std::uint32_t* out)
{
    int x = 0;
    for (; x + 4 <= count; x += 4, in += 12) {
        // The words hold B1 R0 G0 B0, G2 B2 R1 G1 and R3 G3 B3 R2, highest byte first, so the
        // middle two pixels are each joined from two words.
        std::uint32_t a = load_le32(in), b = load_le32(in + 4), c = load_le32(in + 8);
        out[x] = a & 0xFFFFFF;
        out[x + 1] = (a >> 24) | ((b & 0xFFFF) << 8);
        out[x + 2] = (b >> 16) | ((c & 0xFF) << 16);
        out[x + 3] = c >> 8;
    }
    for (; x < count; ++x, in += 3)
        out[x] = (std::uint32_t { in[2] } << 16) | (std::uint32_t { in[1] } << 8) | in[0];
}

#ifdef BMP_HAVE_SSSE3
// Four pixels a step with one byte shuffle; each step loads 16 bytes, so the
// last pixels, whose 16 bytes would reach past the row's, go the plain way.
__attribute__((target("ssse3"))) void RowConverter::bgr_ssse3(
    const RowConverter& self, const std::uint8_t* in, int count, std::uint32_t* out)
{
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    std::ptrdiff_t x = 0;
    // Six pixels are 18 bytes and cover the 16-byte load; five are only 15. The loop therefore
    // leaves two to five pixels of a longer row to bgr().
    for (; x + 6 <= count; x += 4) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 3 * x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_shuffle_epi8(bytes, spread));
    }
    bgr(self, in + 3 * x, count - static_cast<int>(x), out + x);
}
#endif

// 32 bits with the usual masks: the pixel is already 0x??RRGGBB.
void RowConverter::xrgb(const RowConverter&, const std::uint8_t* in, int count, std::uint32_t* out)
{
    for (std::ptrdiff_t x = 0; x < count; ++x)
        out[x] = load_le32(in + 4 * x) & 0xFFFFFF;
}

// 32 bits whose channels are whole bytes anywhere in the pixel: shifts only.
void RowConverter::byte_channels(const RowConverter& self, const std::uint8_t* in, int count, std::uint32_t* out)
{
    // Eight-bit channels need no scaling, and the shifts need not be multiples of 8.
    const int red = self.m_channels[0].shift, green = self.m_channels[1].shift, blue = self.m_channels[2].shift;
    for (std::ptrdiff_t x = 0; x < count; ++x) {
        std::uint32_t pixel = load_le32(in + 4 * x);
        out[x] = ((pixel >> red) & 0xFF) << 16 | ((pixel >> green) & 0xFF) << 8 | ((pixel >> blue) & 0xFF);
    }
}

#ifdef BMP_HAVE_SSSE3
__attribute__((target("ssse3"))) void RowConverter::byte_channels_ssse3(
    const RowConverter& self, const std::uint8_t* in, int count, std::uint32_t* out)
{
    const __m128i order = _mm_loadu_si128(reinterpret_cast<const __m128i*>(self.m_byte_order.data()));
    std::ptrdiff_t x = 0;
    // Four pixels are exactly 16 bytes here, so the load stays within the row without the margin
    // that bgr_ssse3() keeps.
    for (; x + 4 <= count; x += 4) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_shuffle_epi8(bytes, order));
    }
    // The up to three pixels left give the same result by shifts, since these masks suit both
    // functions.
    byte_channels(self, in + 4 * x, count - static_cast<int>(x), out + x);
}
#endif

void RowConverter::table16(const RowConverter& self, const std::uint8_t* in, int count, std::uint32_t* out)
{
    const std::uint32_t* table = self.m_pixels16.data();
    // A 16-bit pixel cannot index past the 65536 entries.
    for (std::ptrdiff_t x = 0; x < count; ++x)
        out[x] = table[load_le16(in + 2 * x)];
}

template <int BYTES, bool WIDE>
void RowConverter::masked(const RowConverter& self, const std::uint8_t* in, int count, std::uint32_t* out)
{
    const Channel& red = self.m_channels[0];
    const Channel& green = self.m_channels[1];
    const Channel& blue = self.m_channels[2];
    for (std::ptrdiff_t x = 0; x < count; ++x) {
        std::uint32_t pixel = BYTES == 4 ? load_le32(in + 4 * x) : load_le16(in + 2 * x);
        // Each channel arrives already in its own byte, so the parts can be joined with an or.
        out[x] = channel_value<WIDE>(red, pixel) | channel_value<WIDE>(green, pixel) | channel_value<WIDE>(blue, pixel);
    }
}

}
