// SPDX-License-Identifier: MIT
#include "x11_connection.h"

#include "primary_monitor.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace platform {

namespace {

// Sets up what drawing needs from the X server and turns 0xRRGGBB colours into its pixel values.
// The constructor picks the default visual, then a colormap to suit it, then, on a palette screen
// alone, a cube of 216 colours taken from that colormap. Each of these steps uses the one before
// it. pixel_of then either packs the channels into the visual's masks or looks the colour up in
// the cube, so the cube's order and its index formula must agree.
XVisualInfo default_visual(Display* display, int screen)
{
    XVisualInfo wanted {};
    wanted.visualid = XVisualIDFromVisual(DefaultVisual(display, screen));
    int count = 0;
    XVisualInfo* found = XGetVisualInfo(display, VisualIDMask, &wanted, &count);
    // Without a match every field is zero, masks included.
    XVisualInfo visual = count > 0 ? found[0] : XVisualInfo {};
    if (found)
        XFree(found);
    return visual;
}

// Places an 8-bit channel into a colour mask of any width and position.
unsigned long place_channel(std::uint32_t value, unsigned long mask)
{
    // An empty mask has no lowest bit: countr_zero would give the type's full width, and shifting
    // by that is undefined.
    if (mask == 0)
        return 0;
    int shift = std::countr_zero(mask);
    int width = std::popcount(mask);
    // The top bits are kept: for mask 0xF800 (width 5, shift 11), 255 becomes 31 and lands as
    // 0xF800.
    unsigned long scaled = width >= 8 ? value << (width - 8) : value >> (8 - width);
    return (scaled << shift) & mask;
}

// A DirectColor screen looks each channel of a pixel up in the colormap.
Colormap linear_colormap(Display* display, Window root, const XVisualInfo& visual)
{
    // AllocAll makes every entry writable by this client, which XStoreColors requires.
    Colormap colormap = XCreateColormap(display, root, visual.visual, AllocAll);
    int entries = visual.colormap_size;
    std::vector<XColor> colors(static_cast<std::size_t>(entries));
    for (int i = 0; i < entries; ++i) {
        // Spreads 0 to 255 over the entries: of 64, entry 32 gets 129 and entry 63 gets 255. The
        // max keeps a single entry from dividing by zero.
        auto level = static_cast<std::uint32_t>(i * 255 / std::max(entries - 1, 1));
        XColor& color = colors[static_cast<std::size_t>(i)];
        color.pixel = place_channel(level, visual.red_mask) | place_channel(level, visual.green_mask)
            | place_channel(level, visual.blue_mask);
        // X's channels have 16 bits, and 255 * 257 is 65535, full intensity.
        color.red = color.green = color.blue = static_cast<unsigned short>(level * 257);
        color.flags = DoRed | DoGreen | DoBlue;
    }
    XStoreColors(display, colormap, colors.data(), entries);
    return colormap;
}

constexpr int CUBE_LEVELS = 6;
// 51, so the levels are 0, 51, 102, 153, 204 and 255.
constexpr unsigned CUBE_STEP = 255 / (CUBE_LEVELS - 1);

// The cube's colours as the colormap lends them (one round trip each, on a
// palette screen alone); the colours it cannot lend are the nearest of
// those it holds.
std::vector<unsigned long> take_palette_cube(Display* display, Colormap colormap, const XVisualInfo& visual)
{
    std::vector<unsigned long> cube;
    // The same test as direct_pixels, so the cube is empty exactly where pixel_of does not read
    // it.
    if (visual.c_class == TrueColor || visual.c_class == DirectColor)
        return cube;
    constexpr std::size_t COLOURS = std::size_t { CUBE_LEVELS } * CUBE_LEVELS * CUBE_LEVELS;
    std::vector<XColor> wanted;
    std::vector<bool> lent;
    wanted.reserve(COLOURS);
    lent.reserve(COLOURS);
    cube.reserve(COLOURS);
    // Red is outermost and blue innermost, the order pixel_of's index counts in.
    for (unsigned r = 0; r < CUBE_LEVELS; ++r) {
        for (unsigned g = 0; g < CUBE_LEVELS; ++g) {
            for (unsigned b = 0; b < CUBE_LEVELS; ++b) {
                XColor color {};
                color.red = static_cast<unsigned short>(r * CUBE_STEP * 257);
                color.green = static_cast<unsigned short>(g * CUBE_STEP * 257);
                color.blue = static_cast<unsigned short>(b * CUBE_STEP * 257);
                // XAllocColor overwrites its argument with the colour granted; the copy keeps the
                // wanted one for the distance search.
                XColor asked = color;
                lent.push_back(XAllocColor(display, colormap, &asked) != 0);
                color.pixel = asked.pixel;
                wanted.push_back(color);
            }
        }
    }
    // At least one entry, so that min_element has something to point at.
    std::vector<XColor> held(static_cast<std::size_t>(std::clamp(visual.colormap_size, 1, 4096)));
    for (std::size_t i = 0; i < held.size(); ++i)
        held[i].pixel = i;
    bool all_lent = std::find(lent.begin(), lent.end(), false) == lent.end();
    if (!all_lent)
        XQueryColors(display, colormap, held.data(), static_cast<int>(held.size()));
    auto distance = [](const XColor& a, const XColor& b) {
        // Widened before multiplying: 65535 squared does not fit a 32-bit int.
        auto d = [](int x, int y) { return static_cast<long long>(x - y) * (x - y); };
        return d(a.red, b.red) + d(a.green, b.green) + d(a.blue, b.blue);
    };
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        if (lent[i]) {
            cube.push_back(wanted[i].pixel);
            continue;
        }
        auto nearest = std::min_element(held.begin(), held.end(),
            [&](const XColor& a, const XColor& b) { return distance(a, wanted[i]) < distance(b, wanted[i]); });
        cube.push_back(nearest->pixel);
    }
    return cube;
}

Colormap program_colormap(Display* display, int screen, const XVisualInfo& visual)
{
    if (visual.c_class == DirectColor)
        return linear_colormap(display, RootWindow(display, screen), visual);
    return DefaultColormap(display, screen);
}

}

X11Connection::X11Connection(const std::string& title)
    : X11Connection(open_display_or_exit(title), title)
{
}

X11Connection::X11Connection(DisplayConnections connections, const std::string& title)
    : display(connections.display)
    , queries(connections.queries)
    , screen(DefaultScreen(display))
    , root(RootWindow(display, screen))
    , primary_monitor(platform::primary_monitor(display, screen))
    , visual(default_visual(display, screen))
    , direct_pixels(visual.c_class == TrueColor || visual.c_class == DirectColor)
    , colormap(program_colormap(display, screen, visual))
    , palette_cube(take_palette_cube(display, colormap, visual))
    , atoms(intern_atoms(display))
    , application_title(title)
{
}

// The program ends with the connection: what was asked is sent, and the
// process's end closes it. XCloseDisplay would first read every event the
// server still holds for it, under another client's flood seconds' worth.
X11Connection::~X11Connection()
{
    // Both names may stand for one connection, which must then stay open for the flush below.
    if (queries != display)
        XCloseDisplay(queries);
    XFlush(display);
}

unsigned long pixel_of(const X11Connection& connection, std::uint32_t rgb)
{
    const XVisualInfo& visual = connection.visual;
    if (connection.direct_pixels)
        return place_channel((rgb >> 16) & 0xFF, visual.red_mask) | place_channel((rgb >> 8) & 0xFF, visual.green_mask)
            | place_channel(rgb & 0xFF, visual.blue_mask);
    // Rounds to the nearest level: 127 gives 2, 128 gives 3, and 255 gives 5, the highest.
    auto level = [](std::uint32_t channel) { return std::size_t { (channel + CUBE_STEP / 2) / CUBE_STEP }; };
    // 0xFF8000 has levels 5, 3 and 0, so (5 * 6 + 3) * 6 + 0 = 198; white gives 215, the last
    // entry.
    std::size_t index = (level(rgb >> 16 & 0xFF) * CUBE_LEVELS + level(rgb >> 8 & 0xFF)) * CUBE_LEVELS + level(rgb & 0xFF);
    return connection.palette_cube[index];
}

}
