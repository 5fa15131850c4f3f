// SPDX-License-Identifier: MIT
#include "fltk_series.h"

#include <FL/Fl.H>
#include <FL/platform.H>

#if FL_API_VERSION >= 10400
// The 1.4 series runs on Wayland where a session offers it; this program
// places its window, which only X11 allows, so it stays on X11 (Xwayland in
// a Wayland session). The toolkit looks this flag up in the program by
// name, so the program's link exports it.
FL_EXPORT bool fl_disable_wayland = true;
#endif

namespace platform {

void open_toolkit_on(Display* display)
{
#if FL_API_VERSION >= 10400
    fl_x11_use_display(display);
    fl_open_display();
    // The 1.4 series scales windows by the desktop's resolution, and on
    // Ctrl+/Ctrl-; the program sizes its window by its own rule alone.
    Fl::keyboard_screen_scaling(0);
    for (int screen = 0; screen < Fl::screen_count(); ++screen)
        Fl::screen_scale(screen, 1.0f);
#else
    fl_open_display(display);
#endif
}

}
