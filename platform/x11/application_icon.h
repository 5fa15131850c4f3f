// SPDX-License-Identifier: MIT
#pragma once

#include <FL/Fl_RGB_Image.H>
#include <cstddef>
#include <vector>

namespace platform {

// The application icon at the sizes taskbars and title bars ask for (16 to
// 64 pixels), made once from the bitmap built into the program; empty when
// that cannot be decoded.
const std::vector<const Fl_RGB_Image*>& application_icons();

extern const unsigned char APPLICATION_ICON_BMP[];
extern const std::size_t APPLICATION_ICON_BMP_SIZE;

}
