// SPDX-License-Identifier: MIT
#include "message_boxes.h"

#include "form_window.h"
#include "x_errors.h"

#include <FL/Fl.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>
#include <FL/platform.H>
#include <algorithm>

namespace platform {

namespace {

// The error sign: a white cross on a red disc, drawn as the box of the
// box's icon, whose label (FLTK's "!") is not drawn.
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

// FLTK makes the one drawing context of all its windows for the first
// window it draws in. Were that a box that another client destroys as it
// opens, the context would never exist and nothing FLTK draws would show
// for the rest of the run. So FLTK first draws in a window of its own here,
// off the screen and gone at once; the context outlives it.
void make_fltk_drawing_context()
{
    Fl_Window first(-16, -16, 1, 1);
    first.border(0);
    first.set_override();
    first.show();
    first.make_current();
    first.hide();
}

}

void prepare_message_boxes()
{
    make_fltk_drawing_context();
    fl_message_hotspot(0);
    Fl::set_boxtype(FL_FREE_BOXTYPE, draw_error_sign, 0, 0, 0, 0);
    Fl_Widget* icon = fl_message_icon();
    icon->box(FL_FREE_BOXTYPE);
    icon->labeltype(FL_NO_LABEL);
}

void show_message_box(const std::string& caption, const std::string& text)
{
    fl_close = "OK";
    fl_message_title(caption.c_str());
    fl_alert("%s", text.c_str());
}

void close_message_boxes()
{
    for (Fl_Window* window = Fl::first_window(); window;) {
        Fl_Window* next = Fl::next_window(window);
        if (!FormWindow::is_form(window))
            window->hide();
        window = next;
    }
}

void dismiss_destroyed_box(Fl_Window* box)
{
    // Letting go of the box frees what the server already freed with it.
    XErrorMute expected(fl_display);
    box->hide();
}

}
