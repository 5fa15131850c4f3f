// SPDX-License-Identifier: MIT
#include "primary_monitor.h"

#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>
#include <optional>

namespace platform {

namespace {

// Answers from the first of three sources that has one: RandR's monitors, Xinerama's heads, then
// the whole screen, which needs no extension. The first two return an empty optional when their
// extension is missing or lists nothing, and that sends the search on. Every result is narrowed to
// XRectangle's 16-bit fields here.
XRectangle rectangle(int x, int y, int width, int height)
{
    return { static_cast<short>(x), static_cast<short>(y), static_cast<unsigned short>(width),
        static_cast<unsigned short>(height) };
}

std::optional<XRectangle> randr_monitor(Display* display, int screen)
{
    // No RANDR at all reads as no version.
    int major = 0, minor = 0;
    // XRRGetMonitors came with RandR 1.5, so 1.4 is turned away while 1.5 and 2.0 go on.
    if (!XRRQueryVersion(display, &major, &minor) || major < 1 || (major == 1 && minor < 5))
        return std::nullopt;
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(display, RootWindow(display, screen), True, &count);
    if (!monitors)
        return std::nullopt;
    int chosen = 0;
    while (chosen < count && !monitors[chosen].primary)
        ++chosen;
    // The search ran off the end, so the first monitor stands in. An empty list also lands on 0,
    // hence the count test before indexing.
    if (chosen == count)
        chosen = 0;
    std::optional<XRectangle> found;
    if (count > 0)
        found = rectangle(monitors[chosen].x, monitors[chosen].y, monitors[chosen].width, monitors[chosen].height);
    XRRFreeMonitors(monitors);
    return found;
}

std::optional<XRectangle> xinerama_head(Display* display)
{
    int event_base = 0, error_base = 0, count = 0;
    if (!XineramaQueryExtension(display, &event_base, &error_base) || !XineramaIsActive(display))
        return std::nullopt;
    XineramaScreenInfo* heads = XineramaQueryScreens(display, &count);
    if (!heads)
        return std::nullopt;
    std::optional<XRectangle> first;
    // An empty list leaves first unset, and the caller falls back to the screen's size.
    if (count > 0)
        first = rectangle(heads[0].x_org, heads[0].y_org, heads[0].width, heads[0].height);
    XFree(heads);
    return first;
}

}

XRectangle primary_monitor(Display* display, int screen)
{
    if (std::optional<XRectangle> monitor = randr_monitor(display, screen))
        return *monitor;
    if (std::optional<XRectangle> head = xinerama_head(display))
        return *head;
    return rectangle(0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen));
}

}
