// SPDX-License-Identifier: MIT
#include "x11_window_system.h"

#include "form_window.h"
#include "server_picture.h"
#include "session_signals.h"
#include "x11_entry.h"
#include "x_errors.h"

#include <FL/Fl.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xresource.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// A repeating timer on FLTK's timeouts. A tick that comes late is not made
// up: the next one is due at the next whole interval after it, so at most
// one tick is ever pending.
class FltkTimer final : public TimerPeer {
public:
    FltkTimer(unsigned interval_ms, std::function<void()> tick)
        : m_interval(std::chrono::milliseconds(interval_ms))
        , m_tick(std::move(tick))
        , m_due(Clock::now() + m_interval)
    {
        Fl::add_timeout(seconds(m_interval), on_timeout, this);
    }
    ~FltkTimer() override { Fl::remove_timeout(on_timeout, this); }

private:
    static double seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

    static void on_timeout(void* data)
    {
        auto* timer = static_cast<FltkTimer*>(data);
        Clock::time_point now = Clock::now();
        timer->m_due += timer->m_interval;
        if (timer->m_due <= now)
            timer->m_due += ((now - timer->m_due) / timer->m_interval + 1) * timer->m_interval;
        Fl::add_timeout(seconds(timer->m_due - now), on_timeout, timer);
        // The tick may open an error box that runs ticks of its own; the
        // next timeout is already set.
        timer->m_tick();
    }

    Clock::duration m_interval;
    std::function<void()> m_tick;
    Clock::time_point m_due;
};

// A DirectColor screen looks each channel of a pixel up in the colormap; with
// linear ramps it shows pixel values as a TrueColor screen does, and the
// tiles' pixels are made for that.
Colormap linear_colormap(Display* display, const XVisualInfo* visual)
{
    Colormap colormap = XCreateColormap(display, RootWindow(display, fl_screen), visual->visual, AllocAll);
    int entries = visual->colormap_size;
    std::vector<XColor> colors(static_cast<std::size_t>(entries));
    for (int i = 0; i < entries; ++i) {
        auto level = static_cast<std::uint32_t>(i * 255 / std::max(entries - 1, 1));
        XColor& color = colors[static_cast<std::size_t>(i)];
        color.pixel = place_channel(level, visual->red_mask) | place_channel(level, visual->green_mask)
            | place_channel(level, visual->blue_mask);
        color.red = color.green = color.blue = static_cast<unsigned short>(level * 257);
        color.flags = DoRed | DoGreen | DoBlue;
    }
    XStoreColors(display, colormap, colors.data(), entries);
    return colormap;
}

// The resolution the desktop's text scaling sets: Xft.dpi in the root
// window's resources, which GNOME, KDE and Xfce write and toolkits follow.
std::optional<int> desktop_pixels_per_inch(Display* display)
{
    const char* resources = XResourceManagerString(display);
    if (!resources)
        return std::nullopt;
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resources);
    std::optional<int> pixels_per_inch;
    char* type = nullptr;
    XrmValue value {};
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
        char* end = nullptr;
        double dpi = std::strtod(value.addr, &end);
        if (end != value.addr && dpi >= 1 && dpi <= 10000)
            pixels_per_inch = static_cast<int>(std::lround(dpi));
    }
    XrmDestroyDatabase(database);
    return pixels_per_inch;
}

// The error sign of the boxes: a white cross on a red disc, drawn as the
// box of the box's icon, whose label (FLTK's "!") is not drawn.
void draw_error_sign(int x, int y, int width, int height, Fl_Color)
{
    fl_color(fl_rgb_color(0xD0, 0x1C, 0x1C));
    fl_pie(x, y, width, height, 0, 360);
    int inset = width * 3 / 10;
    fl_color(FL_WHITE);
    fl_line_style(FL_SOLID | FL_CAP_ROUND, std::max(3, width / 9));
    fl_line(x + inset, y + inset, x + width - 1 - inset, y + height - 1 - inset);
    fl_line(x + width - 1 - inset, y + inset, x + inset, y + height - 1 - inset);
    fl_line_style(0);
}

void show_error_sign_in_boxes()
{
    Fl::set_boxtype(FL_FREE_BOXTYPE, draw_error_sign, 0, 0, 0, 0);
    Fl_Widget* icon = fl_message_icon();
    icon->box(FL_FREE_BOXTYPE);
    icon->labeltype(FL_NO_LABEL);
}

// What the window manager and other clients do to a window of ours. Its
// properties go to the form window. A window that another client destroyed
// (xdotool windowclose) is taken as closed if it is the main window and as
// dismissed if it is a box; FLTK must not see that event, as it would make
// the window anew and FLTK 1.3 crashes doing so.
int on_system_event(void* event, void*)
{
    const XEvent& x_event = *static_cast<const XEvent*>(event);
    if (x_event.type == PropertyNotify) {
        if (auto* form = dynamic_cast<FormWindow*>(fl_find(x_event.xproperty.window)))
            form->property_changed(x_event.xproperty.atom);
        return 0;
    }
    if (x_event.type != DestroyNotify)
        return 0;
    Window gone = x_event.xdestroywindow.window;
    Fl_Window* window = fl_find(gone);
    if (!window)
        return 0;
    forget_window(fl_display, gone, x_event.xany.serial);
    if (auto* form = dynamic_cast<FormWindow*>(window)) {
        form->destroyed_from_outside();
    } else {
        // Letting go of a box's window frees what the server already freed
        // with it (its text's Render picture); those errors are no news.
        XErrorCheck expected(fl_display);
        window->hide();
    }
    return 1;
}

}

// FLTK makes the one drawing context of all its windows for the first
// window it draws in. Were that an error box that another client destroys
// as it opens, the context would never exist and nothing FLTK draws would
// show for the rest of the run. So FLTK first draws in a window of its own
// here, off the screen and gone at once; the context outlives it.
void make_fltk_drawing_context()
{
    Fl_Window first(-16, -16, 1, 1);
    first.border(0);
    first.set_override();
    first.show();
    first.make_current();
    first.hide();
}

std::unique_ptr<WindowSystem> open_x11_window_system(const std::string& application_title)
{
    return std::make_unique<X11WindowSystem>(application_title);
}

X11WindowSystem::X11WindowSystem(std::string application_title)
    : m_application_title(std::move(application_title))
{
}

// Connecting takes a while; the timer, which needs no display, starts
// before, so that the first tick comes one interval after start.
Display* X11WindowSystem::display()
{
    if (m_display)
        return m_display;
    const char* title = m_application_title.c_str();
    m_display = XOpenDisplay(nullptr);
    if (!m_display) {
        const char* name = std::getenv("DISPLAY");
        std::fprintf(stderr, "%s: cannot open the X display \"%s\"; set DISPLAY to a running X server\n", title,
            name ? name : "");
        std::exit(1);
    }
    install_x_error_handler(m_application_title);
    fl_open_display(m_display);
    make_fltk_drawing_context();
    Fl::add_system_handler(on_system_event, nullptr);
    if (fl_visual->c_class == DirectColor)
        fl_colormap = linear_colormap(m_display, fl_visual);
    fl_message_hotspot(0);
    show_error_sign_in_boxes();
    if (!shows_direct_pixels(fl_visual))
        std::fprintf(stderr, "%s: the screen has no TrueColor or DirectColor visual; the tiles cannot be shown\n", title);
    return m_display;
}

X11WindowSystem::~X11WindowSystem() = default;

int X11WindowSystem::screen_pixels_per_inch()
{
    Display* display = this->display();
    if (std::optional<int> desktop = desktop_pixels_per_inch(display))
        return *desktop;
    int height_mm = DisplayHeightMM(display, fl_screen);
    // A screen that reports no physical size is taken at the usual 96.
    if (height_mm <= 0)
        return 96;
    return static_cast<int>(std::lround(DisplayHeight(display, fl_screen) * 25.4 / height_mm));
}

std::unique_ptr<WindowPeer> X11WindowSystem::create_window(WindowEvents& events, const WindowSettings& settings)
{
    display();
    return std::make_unique<FormWindow>(events, settings);
}

std::unique_ptr<TimerPeer> X11WindowSystem::start_timer(unsigned interval_ms, std::function<void()> tick)
{
    return std::make_unique<FltkTimer>(interval_ms, std::move(tick));
}

std::unique_ptr<NativePicture> X11WindowSystem::upload_picture(const bmp::Picture& picture)
{
    return upload_server_picture(display(), picture);
}

void X11WindowSystem::show_message_box(const std::string& caption, const std::string& text)
{
    display();
    if (m_session_ending)
        return;
    fl_close = "OK";
    fl_message_title(caption.c_str());
    fl_alert("%s", text.c_str());
}

void X11WindowSystem::report_session_end(std::function<void()> ended)
{
    m_session_ended = std::move(ended);
    watch_session_signals([this] { end_session(); });
}

void X11WindowSystem::end_session()
{
    m_session_ending = true;
    if (m_session_ended)
        m_session_ended();
    // An open box closes, so that its loop returns and the program ends.
    for (Fl_Window* window = Fl::first_window(); window;) {
        Fl_Window* next = Fl::next_window(window);
        if (!dynamic_cast<FormWindow*>(window))
            window->hide();
        window = next;
    }
}

void X11WindowSystem::wait_and_dispatch()
{
    display();
    Fl::wait(1e20);
}

}
