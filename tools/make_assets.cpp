// SPDX-License-Identifier: MIT
// Writes the project's tiles (grass, water, sand) and icon as 24-bit
// bitmaps into the folder given, and the icon at the sizes desktops use as
// PNG files into its icons/ folder, and as the Windows icon mapview.ico.
// Deterministic: the same files every run.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <stb/stb_image_write.h>
#include <string>
#include <vector>

namespace {

// Channels are plain ints so that painters can add offsets freely; the writers clamp them to
// 0..255 before storing bytes.
struct Rgb {
    int r, g, b;
};

using Painter = std::function<Rgb(int x, int y)>;

// Hashes a position and a seed with no stored state, so a pixel comes out the same in whatever
// order pixels are painted. The unsigned arithmetic wraps by definition; changing a constant
// redraws every tile.
std::uint32_t noise(int x, int y, std::uint32_t seed)
{
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

int clamp_channel(int value) { return value < 0 ? 0 : value > 255 ? 255 : value; }

void put_u16(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(value & 0xFF);
    out.push_back((value >> 8) & 0xFF);
}

// Low half first, so the bytes are little-endian whatever the host's own order.
void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    put_u16(out, value & 0xFFFF);
    put_u16(out, value >> 16);
}

bool write_file(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

bool write_bmp(const std::string& path, int size, const Painter& paint)
{
    // Bitmap rows are padded to a multiple of four bytes: 22 pixels take 66 bytes and a stride of
    // 68, while 60 pixels take 180 and need no padding.
    std::uint32_t stride = (static_cast<std::uint32_t>(size) * 3 + 3) & ~3u;
    std::uint32_t data_size = stride * static_cast<std::uint32_t>(size);
    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    // The pixels start at byte 54, after a 14-byte file header and a 40-byte info header.
    put_u32(out, 54 + data_size);
    put_u32(out, 0);
    put_u32(out, 54);
    put_u32(out, 40);
    put_u32(out, static_cast<std::uint32_t>(size));
    put_u32(out, static_cast<std::uint32_t>(size));
    put_u16(out, 1);
    put_u16(out, 24);
    put_u32(out, 0);
    put_u32(out, data_size);
    put_u32(out, 2835);
    put_u32(out, 2835);
    put_u32(out, 0);
    put_u32(out, 0);
    // A positive height means the bottom row is stored first; painters still count y from the top.
    for (int row = size - 1; row >= 0; --row) {
        for (int x = 0; x < size; ++x) {
            Rgb c = paint(x, row);
            out.push_back(static_cast<std::uint8_t>(clamp_channel(c.b)));
            out.push_back(static_cast<std::uint8_t>(clamp_channel(c.g)));
            out.push_back(static_cast<std::uint8_t>(clamp_channel(c.r)));
        }
        out.resize(out.size() + (stride - static_cast<std::uint32_t>(size) * 3), 0);
    }
    return write_file(path, out);
}

Rgb grass(int x, int y)
{
    int n = static_cast<int>(noise(x, y, 1) % 40);
    // Halving x gives both pixels of a pair the same hash, so a blade is two pixels wide and one
    // high. Its own seed keeps blades independent of the shade in n.
    bool blade = noise(x / 2, y, 7) % 9 == 0;
    return blade ? Rgb { 40, 150 + n / 2, 30 } : Rgb { 60 + n / 3, 120 + n, 40 + n / 4 };
}

Rgb water(int x, int y)
{
    // The two sines sum to within -2..2, so light stays within -35..35 and blue peaks at 180 + 35
    // + 15 = 230, short of clamping.
    double wave = std::sin((x + 2.0 * y) * 0.35) + std::sin((x - y) * 0.21);
    int n = static_cast<int>(noise(x, y, 2) % 16);
    int light = static_cast<int>(wave * 18);
    return { 30 + light / 2, 90 + light + n, 180 + light + n };
}

Rgb sand(int x, int y)
{
    int n = static_cast<int>(noise(x, y, 3) % 30);
    // One hash per 3x3 block, so about one block in 23 becomes a pebble of flat colour.
    bool pebble = noise(x / 3, y / 3, 5) % 23 == 0;
    return pebble ? Rgb { 150, 130, 100 } : Rgb { 220 + n / 3, 195 + n / 2, 130 + n };
}

// Four tiles in a dark grid; the textures keep their 32-pixel scale.
Painter icon(int size)
{
    // Captures size by value because the painter outlives this call. Size must be at least 2, or
    // half is zero and the remainders below divide by it.
    return [size](int x, int y) -> Rgb {
        Painter cells[3] = { grass, water, sand };
        int half = size / 2;
        if (x % half == 0 || y % half == 0)
            return { 40, 40, 40 };
        // Top left is 0 (grass), top right 1 (water), bottom left 2 (sand), and bottom right 3 % 3
        // = 0, grass again.
        int cell = ((x / half) + 2 * (y / half)) % 3;
        // The whole icon spans 32 texture pixels at any size: x = 40 of 64 samples 20, and x = 5
        // of 16 samples 10.
        return cells[cell](x * 32 / size, y * 32 / size);
    };
}

bool write_png(const std::string& path, int size, const Painter& paint)
{
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Rgb c = paint(x, y);
            for (int channel : { c.r, c.g, c.b })
                rgb.push_back(static_cast<std::uint8_t>(clamp_channel(channel)));
        }
    }
    return stbi_write_png(path.c_str(), size, size, 3, rgb.data(), size * 3) != 0;
}

// One icon image as Windows stores it: a 32-bit bitmap of twice the height
// (the colours, then an all-clear mask), bottom row first.
std::vector<std::uint8_t> icon_image(int size, const Painter& paint)
{
    std::vector<std::uint8_t> out;
    auto side = static_cast<std::uint32_t>(size);
    // One mask bit per pixel, rounded up to four bytes: 16 pixels take 4 bytes a row, 48 take 8.
    std::uint32_t mask_stride = (side + 31) / 32 * 4;
    put_u32(out, 40);
    put_u32(out, side);
    put_u32(out, side * 2);
    put_u16(out, 1);
    put_u16(out, 32);
    // These six zero fields complete the 40 bytes the header declares.
    for (int field = 0; field < 6; ++field)
        put_u32(out, 0);
    for (int row = size - 1; row >= 0; --row) {
        for (int x = 0; x < size; ++x) {
            Rgb c = paint(x, row);
            for (int channel : { c.b, c.g, c.r, 255 })
                out.push_back(static_cast<std::uint8_t>(clamp_channel(channel)));
        }
    }
    out.resize(out.size() + std::size_t { mask_stride } * side, 0);
    return out;
}

// The sizes the Windows shell asks for, in one .ico file.
bool write_ico(const std::string& path)
{
    constexpr int SIZES[] = { 16, 24, 32, 48, 64 };
    std::vector<std::uint8_t> out, images;
    put_u16(out, 0);
    put_u16(out, 1);
    put_u16(out, std::size(SIZES));
    // Image data follows the 6-byte header and a 16-byte entry per size: 6 + 16 * 5 = 86.
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(std::size(SIZES));
    for (int size : SIZES) {
        std::vector<std::uint8_t> image = icon_image(size, icon(size));
        out.push_back(static_cast<std::uint8_t>(size));
        out.push_back(static_cast<std::uint8_t>(size));
        put_u16(out, 0);
        put_u16(out, 1);
        put_u16(out, 32);
        put_u32(out, static_cast<std::uint32_t>(image.size()));
        // Must be computed before the image is appended. The 16-pixel image is 40 + 1024 + 64 =
        // 1128 bytes, so the first offset is 86 and the second 1214.
        put_u32(out, offset + static_cast<std::uint32_t>(images.size()));
        images.insert(images.end(), image.begin(), image.end());
    }
    out.insert(out.end(), images.begin(), images.end());
    return write_file(path, out);
}

// The sizes of the hicolor icon theme that desktops ask for.
constexpr int ICON_SIZES[] = { 16, 22, 24, 32, 48, 64, 128, 256 };

}

int main(int argc, char** argv)
{
    std::string folder = argc > 1 ? argv[1] : ".";
    // The first failure stops the chain, and the loop below then writes nothing more. The folder
    // and its icons/ folder must already exist, as nothing here creates them.
    bool ok = write_bmp(folder + "/tile0.bmp", 60, grass) && write_bmp(folder + "/tile1.bmp", 60, water)
        && write_bmp(folder + "/tile2.bmp", 60, sand) && write_bmp(folder + "/mapview-icon.bmp", 64, icon(64))
        && write_ico(folder + "/mapview.ico");
    for (int size : ICON_SIZES)
        ok = ok && write_png(folder + "/icons/mapview-" + std::to_string(size) + ".png", size, icon(size));
    if (!ok) {
        std::fprintf(stderr, "make-assets: cannot write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
