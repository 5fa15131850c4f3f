// SPDX-License-Identifier: MIT
#include "xft_library.h"

#include <cstdio>
#include <dlfcn.h>

namespace platform {

namespace {

template <typename Function>
bool find(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

}

std::optional<XftLibrary> XftLibrary::open(const char* program)
{
    // Never closed: Xft hooks itself into the display's closing, which runs
    // at the program's end.
    void* library = dlopen("libXft.so.2", RTLD_NOW | RTLD_LOCAL);
    XftLibrary xft {};
    // fontconfig's function is found through Xft, which depends on it.
    bool whole = library && find(library, "XftFontOpenName", xft.font_open_name)
        && find(library, "XftFontClose", xft.font_close) && find(library, "XftTextExtents32", xft.text_extents32)
        && find(library, "XftColorAllocValue", xft.color_alloc_value)
        && find(library, "XftColorFree", xft.color_free) && find(library, "XftDrawCreate", xft.draw_create)
        && find(library, "XftDrawDestroy", xft.draw_destroy) && find(library, "XftDrawString32", xft.draw_string32)
        && find(library, "FcPatternGetString", xft.pattern_get_string);
    if (whole)
        return xft;
    const char* reason = dlerror();
    std::fprintf(stderr, "%s: no Xft for the message boxes' font (%s); the server's font is used\n", program,
        reason ? reason : "not found");
    return std::nullopt;
}

}
