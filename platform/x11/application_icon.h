// SPDX-License-Identifier: MIT
// The application icon, built into the program from its bitmap.
#pragma once

#include <cstddef>
#include <vector>

namespace platform {

// The icon at the sizes taskbars and title bars ask for (16 to 64 pixels)
// as _NET_WM_ICON holds it: for each size its width, its height and its
// pixels as ARGB; empty when the bitmap cannot be decoded.
std::vector<long> application_icon_property();

extern const unsigned char APPLICATION_ICON_BMP[];
extern const std::size_t APPLICATION_ICON_BMP_SIZE;

}
