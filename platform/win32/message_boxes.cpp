// SPDX-License-Identifier: MIT
#include "message_boxes.h"

#include "wide_text.h"

#include <windows.h>

namespace platform {

namespace {

// The system's message boxes are dialogs of this class.
constexpr wchar_t DIALOG_CLASS[] = L"#32770";

BOOL CALLBACK close_box(HWND window, LPARAM)
{
    wchar_t name[16] {};
    GetClassNameW(window, name, 16);
    if (std::wstring(name) == DIALOG_CLASS)
        PostMessageW(window, WM_COMMAND, IDOK, 0);
    return TRUE;
}

}

void MessageBoxes::show(const std::string& caption, const std::string& text)
{
    if (m_closed_for_good)
        return;
    // With no owner and task-modal, every window of the thread takes no
    // input while it is open.
    MessageBoxW(nullptr, wide_text(text).c_str(), wide_text(caption).c_str(), MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

void MessageBoxes::close_all()
{
    m_closed_for_good = true;
    EnumThreadWindows(GetCurrentThreadId(), close_box, 0);
}

}
