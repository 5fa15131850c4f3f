// SPDX-License-Identifier: MIT
#pragma once

#include <FL/Fl_RGB_Image.H>
#include <cstddef>

namespace platform {

// The application icon, decoded once from the bitmap built into the program.
const Fl_RGB_Image* application_icon();

extern const unsigned char APPLICATION_ICON_BMP[];
extern const std::size_t APPLICATION_ICON_BMP_SIZE;

}
