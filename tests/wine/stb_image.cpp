// SPDX-License-Identifier: MIT
// stb_image's code, for the Windows build of the tests, where Debian's
// library cannot be linked.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
