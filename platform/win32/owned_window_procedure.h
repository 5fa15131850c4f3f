// SPDX-License-Identifier: MIT
// The window procedure of a class whose windows each belong to one object,
// which is handed to CreateWindowExW as the creation parameter. The object
// learns its window's handle at WM_NCCREATE, before CreateWindowExW returns
// it, and takes every later message in handle_message until it lets go of
// the window (GWLP_USERDATA set back to 0). Owner befriends it.
#pragma once

#include <windows.h>

namespace platform {

template<class Owner>
LRESULT CALLBACK owned_window_procedure(HWND window, UINT message, WPARAM w, LPARAM l)
{
    if (message == WM_NCCREATE) {
        auto* owner = static_cast<Owner*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
        owner->m_window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
        return DefWindowProcW(window, message, w, l);
    }
    auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return owner ? owner->handle_message(message, w, l) : DefWindowProcW(window, message, w, l);
}

}
