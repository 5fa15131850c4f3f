// SPDX-License-Identifier: MIT
#include "outside_events.h"

#include "form_window.h"
#include "message_boxes.h"

#include <FL/Fl.H>
#include <FL/platform.H>
#include <algorithm>
#include <vector>

// A window that another client destroys is gone from the server at once;
// the program hears of it only with the DestroyNotify that follows. FLTK
// must not see that event: it would make the window anew, and FLTK
// crashes doing so. Meanwhile and afterwards requests that name the window
// fail, and so does whatever the program asked between the destruction and
// hearing of it (drawing the window, say, or a box's text picture, which
// the server freed with the box): their errors are expected, not news.

namespace platform {

namespace {

// A window destroyed from outside, until the server has answered every
// request that may still name it: until then, the errors that name it or
// that its destruction caused are no news.
struct ForgottenWindow {
    Window window;
    // The requests made before the program heard of it: [first, end) of
    // their serial numbers.
    unsigned long destroyed_at, heard_at;
    // The next request once the toolkit had let go of the window; 0 while
    // it holds it.
    unsigned long let_go_at = 0;
};
std::vector<ForgottenWindow> g_forgotten;

void destroyed_from_outside(Fl_Window* window, Window gone, unsigned long destroyed_at)
{
    g_forgotten.push_back({ gone, destroyed_at, NextRequest(fl_display) });
    if (FormWindow* form = FormWindow::find(gone))
        form->destroyed_from_outside();
    else
        dismiss_destroyed_box(window);
}

int on_system_event(void* event, void*)
{
    const XEvent& x_event = *static_cast<const XEvent*>(event);
    if (x_event.type == PropertyNotify) {
        if (FormWindow* form = FormWindow::find(x_event.xproperty.window))
            form->property_changed(x_event.xproperty.atom);
        return 0;
    }
    if (x_event.type == ReparentNotify) {
        if (FormWindow* form = FormWindow::find(x_event.xreparent.window))
            form->reparented();
        return 0;
    }
    // A size another client or the window manager set: the toolkit never
    // hears of it, and the form takes it back.
    if (x_event.type == ConfigureNotify) {
        FormWindow* form = FormWindow::find(x_event.xconfigure.window);
        return form && form->took_back_size(x_event.xconfigure) ? 1 : 0;
    }
    if (x_event.type != DestroyNotify)
        return 0;
    Fl_Window* window = fl_find(x_event.xdestroywindow.window);
    if (!window)
        return 0;
    destroyed_from_outside(window, x_event.xdestroywindow.window, x_event.xany.serial);
    return 1;
}

}

void forget_settled_windows()
{
    unsigned long answered = LastKnownRequestProcessed(fl_display);
    for (ForgottenWindow& gone : g_forgotten) {
        if (gone.let_go_at == 0 && !fl_find(gone.window))
            gone.let_go_at = NextRequest(fl_display);
    }
    std::erase_if(g_forgotten, [&](const ForgottenWindow& gone) {
        return gone.let_go_at != 0 && answered >= gone.let_go_at && answered >= gone.heard_at;
    });
}

void watch_outside_events() { Fl::add_system_handler(on_system_event, nullptr); }

bool caused_by_outside_destruction(const XErrorEvent& error)
{
    for (const ForgottenWindow& gone : g_forgotten) {
        if (error.resourceid == gone.window || (error.serial >= gone.destroyed_at && error.serial < gone.heard_at))
            return true;
    }
    // The program destroys a window only after the toolkit has let go of
    // it; so a window that the toolkit still holds and the server calls bad
    // was destroyed by another client, which the program has not heard yet.
    return (error.error_code == BadWindow || error.error_code == BadDrawable) && fl_find(error.resourceid) != nullptr;
}

}
