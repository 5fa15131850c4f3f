// SPDX-License-Identifier: MIT
#include "message_boxes.h"

#include "form_window.h"
#include "window_manager.h"
#include "x_errors.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>
#include <FL/platform.H>
#include <algorithm>

namespace platform {

namespace {

// The error sign: a white cross on a red disc.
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

// The box's layout, in pixels: the sign at the left, the text beside it
// and the button below the text at the right.
constexpr int MARGIN = 10, SIGN = 50, TEXT_LEFT = MARGIN + SIGN + MARGIN;
constexpr int MIN_TEXT_WIDTH = 340, BUTTON_WIDTH = 90, BUTTON_HEIGHT = 25;
constexpr Fl_Boxtype ERROR_SIGN = FL_FREE_BOXTYPE;

// Where a box of this size is centred: on the main window once it shows,
// on the screen before that.
void centre_box(Fl_Window& box)
{
    int left = 0, top = 0, width = Fl::w(), height = Fl::h();
    for (Fl_Window* window = Fl::first_window(); window; window = Fl::next_window(window)) {
        if (FormWindow::is_form(window)) {
            Window child = None;
            XTranslateCoordinates(fl_display, fl_xid(window), RootWindow(fl_display, fl_screen), 0, 0, &left, &top,
                &child);
            width = window->w();
            height = window->h();
            break;
        }
    }
    // A move before the box shows also tells the window manager the place.
    box.position(left + (width - box.w()) / 2, top + (height - box.h()) / 2);
}

// The text as a label shows it: FLTK reads "@" as the start of a symbol,
// and a path may hold one.
std::string as_label(const std::string& text)
{
    std::string label;
    for (char c : text) {
        label += c;
        if (c == '@')
            label += '@';
    }
    return label;
}

// The box's widgets, laid out around the text's size; the window owns them.
void fill_box(Fl_Window& box, const char* text)
{
    int text_width = 0, text_height = 0;
    fl_font(FL_HELVETICA, FL_NORMAL_SIZE);
    fl_measure(text, text_width, text_height);
    text_width = std::max(text_width, MIN_TEXT_WIDTH);
    text_height = std::max(text_height, SIGN);
    new Fl_Box(ERROR_SIGN, MARGIN, MARGIN, SIGN, SIGN, nullptr);
    auto* message = new Fl_Box(TEXT_LEFT, MARGIN, text_width, text_height, text);
    message->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
    int button_top = MARGIN + text_height + MARGIN;
    int width = TEXT_LEFT + text_width + MARGIN;
    auto* ok = new Fl_Return_Button(width - MARGIN - BUTTON_WIDTH, button_top, BUTTON_WIDTH, BUTTON_HEIGHT, "OK");
    ok->callback([](Fl_Widget* button, void*) { button->window()->hide(); });
    box.size(width, button_top + BUTTON_HEIGHT + MARGIN);
    box.end();
}

}

void prepare_message_boxes()
{
    make_fltk_drawing_context();
    Fl::set_boxtype(ERROR_SIGN, draw_error_sign, 0, 0, 0, 0);
}

// A modal box with the frame of a dialog, which FLTK's own boxes cannot
// ask for before they show: without it, some window managers give them no
// title bar, so no caption.
void show_message_box(const std::string& caption, const std::string& text)
{
    Fl_Window box(1, 1, caption.c_str());
    const std::string label = as_label(text);
    fill_box(box, label.c_str());
    box.set_modal();
    centre_box(box);
    fl_beep(FL_BEEP_ERROR);
    box.show();
    ask_for_dialog_frame(fl_xid(&box), FrameFor::MessageBox);
    // Escape and the window manager's close request hide the box too.
    while (box.shown())
        Fl::wait();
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
