// SPDX-License-Identifier: MIT
// The least a program can do to show what the viewer shows, written
// straight on Xlib: one 480 x 480 window, the three tiles as pixmaps, and
// every 100 ms 100 copies at the current offset and the title when it
// changes, waiting in poll between ticks. measure-viewer holds the viewer
// against it.
#include "bmp/bmp_decode.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <random>
#include <string>
#include <unistd.h>
#include <climits>

namespace {

using Clock = std::chrono::steady_clock;

std::string program_folder()
{
    char path[PATH_MAX];
    // readlink does not terminate the string, so the length it returns sets the string's end. On
    // failure it returns -1, the folder comes out empty, and the tiles are looked for under
    // /images.
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string folder(path, length > 0 ? static_cast<std::size_t>(length) : 0);
    return folder.substr(0, folder.rfind('/'));
}

// Uploads one tile to the server as a pixmap the caller then holds; None when the file gives no
// picture, which the drawing loop tests for.
Pixmap load_tile(Display* display, int screen, const std::string& path)
{
    std::ifstream input(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    bmp::Picture picture = bmp::decode(bytes).picture;
    if (picture.empty())
        return None;
    Visual* visual = DefaultVisual(display, screen);
    int depth = DefaultDepth(display, screen);
    // Depth 24 TrueColor stores 0x00RRGGBB in 32 bits, as the picture does.
    XImage* image = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0,
        reinterpret_cast<char*>(picture.pixels.data()), static_cast<unsigned>(picture.width),
        static_cast<unsigned>(picture.height), 32, 0);
    Pixmap pixmap = XCreatePixmap(display, RootWindow(display, screen), static_cast<unsigned>(picture.width),
        static_cast<unsigned>(picture.height), static_cast<unsigned>(depth));
    // A GC works only with drawables of the depth it was made for, so it is created on the pixmap
    // it will draw to.
    GC gc = XCreateGC(display, pixmap, 0, nullptr);
    XPutImage(display, pixmap, gc, image, 0, 0, 0, 0, static_cast<unsigned>(picture.width),
        static_cast<unsigned>(picture.height));
    XFreeGC(display, gc);
    // The image only borrows the picture's pixels, and XDestroyImage would free them along with
    // it. With the pointer cleared it frees just the structure, and the vector releases its own
    // memory.
    image->data = nullptr;
    XDestroyImage(image);
    return pixmap;
}

}

int main()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "xlib_floor: cannot open the X display\n");
        return 1;
    }
    int screen = DefaultScreen(display);
    Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 192, 113, 480, 480, 0, 0, 0xF0F0F0);
    XClassHint hint { const_cast<char*>("xlib_floor"), const_cast<char*>("Xlib_floor") };
    XSetClassHint(display, window, &hint);
    // The events the viewer's window takes beside its pointer input, which
    // another client can cause without end (bench/flood-memory).
    XSelectInput(display, window, ExposureMask | StructureNotifyMask | PropertyChangeMask);
    XMapWindow(display, window);

    std::string folder = program_folder();
    Pixmap tiles[3];
    for (int k = 0; k < 3; ++k)
        tiles[k] = load_tile(display, screen, folder + "/images/" + std::to_string(k) + ".bmp");
    std::mt19937 random(static_cast<unsigned>(Clock::now().time_since_epoch().count()));
    int map[10][10];
    for (auto& column : map) {
        for (int& cell : column)
            cell = static_cast<int>(random() % 3);
    }
    XGCValues values {};
    // Otherwise the server would answer copies from a pixmap with NoExpose events, up to 100 a
    // tick, each of which could wake the poll.
    values.graphics_exposures = False;
    GC gc = XCreateGC(display, window, GCGraphicsExposures, &values);
    XFlush(display);

    const auto interval = std::chrono::milliseconds(100);
    Clock::time_point due = Clock::now() + interval;
    std::string title;
    int mx = 0, my = 0;
    pollfd connection { ConnectionNumber(display), POLLIN, 0 };
    for (;;) {
        // Events are taken off the queue and dropped, since every tick redraws the whole window
        // anyway. It has to come before poll: events Xlib has already read from the socket no
        // longer make it readable.
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
        }
        Clock::time_point now = Clock::now();
        if (now < due) {
            // Rounded up: with 0.4 ms left, poll waits 1 ms. Rounding down would give 0, and the
            // loop would spin until the tick is due.
            int wait = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(due - now).count());
            poll(&connection, 1, wait);
            // poll may have returned early for an event, so the queue and the clock are both
            // looked at again before a tick.
            continue;
        }
        // Counted from the due time and not from now, so delays do not add up: a tick due at 100
        // ms that runs at 103 ms is followed by one due at 200 ms. After a longer stall the missed
        // ticks run one after another until due is ahead again.
        due += interval;
        for (int i = 0; i < 10; ++i) {
            for (int j = 0; j < 10; ++j) {
                if (tiles[map[i][j]] != None)
                    XCopyArea(display, tiles[map[i][j]], window, gc, 0, 0, 60, 60, i * 60 - mx, j * 60 - my);
            }
        }
        std::string line = "StarX=0 StarY=0 Mx=" + std::to_string(mx) + " MY=" + std::to_string(my);
        // The title starts empty and the offset stays 0, so the name is sent on the first tick
        // only.
        if (line != title) {
            title = line;
            XStoreName(display, window, title.c_str());
        }
        // Xlib buffers requests; this sends the tick's copies to the server at once.
        XFlush(display);
    }
}
