// SPDX-License-Identifier: MIT
// The program's message boxes: an error sign, the text and an OK button,
// in a dialog frame with the caption, centred where the user looks.
#pragma once

#include <FL/Fl_Window.H>
#include <string>

namespace platform {

// Sets the boxes up once the display is open.
void prepare_message_boxes();

// Shows a modal box and returns when it is dismissed; ticks and other
// events go on inside it.
void show_message_box(const std::string& caption, const std::string& text);

// Closes every open box, so that its loop returns (the session is ending).
void close_message_boxes();

// Lets go of a box that another client destroyed: it counts as dismissed.
void dismiss_destroyed_box(Fl_Window* box);

}
