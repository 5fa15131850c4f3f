// SPDX-License-Identifier: MIT
#include "application_window.h"

#include "owned_window_procedure.h"
#include "wide_text.h"

namespace platform {

namespace {

// Creates one zero-size window and routes its messages: timer ticks to stored callbacks, the
// session's end to a registered one, and minimise, restore and close to the registered forms.
// start_timer files a callback under the id that WM_TIMER later carries in w, where tick looks it
// up. system_command keeps in m_hidden the forms that minimising hid, so that restoring shows just
// those again.
constexpr wchar_t CLASS_NAME[] = L"MapviewApplication";

void register_class(HINSTANCE instance, WNDPROC procedure)
{
    WNDCLASSEXW type {};
    type.cbSize = sizeof type;
    type.lpfnWndProc = procedure;
    type.hInstance = instance;
    type.hIcon = LoadIconW(instance, L"MAINICON");
    type.hIconSm = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
        GetSystemMetrics(SM_CYSMICON), 0));
    type.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    type.lpszClassName = CLASS_NAME;
    RegisterClassExW(&type);
}

}

ApplicationWindow::ApplicationWindow(const std::string& application_title)
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    register_class(instance, owned_window_procedure<ApplicationWindow>);
    // No size, so that only its taskbar entry is ever seen.
    int x = GetSystemMetrics(SM_CXSCREEN) / 2, y = GetSystemMetrics(SM_CYSCREEN) / 2;
    m_window = CreateWindowExW(0, CLASS_NAME, wide_text(application_title).c_str(),
        WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, x, y, 0, 0, nullptr, nullptr, instance,
        this);
}

// Its timers go with it.
ApplicationWindow::~ApplicationWindow()
{
    if (m_window)
        DestroyWindow(m_window);
}

// Ids count up from 1, which leaves 0 free to mean failure. The callback is stored once SetTimer
// has accepted the timer, so a refusal leaves no entry behind, though it uses up its id.
UINT_PTR ApplicationWindow::start_timer(unsigned interval_ms, std::function<void()> tick)
{
    UINT_PTR id = m_next_timer++;
    if (!m_window || !SetTimer(m_window, id, interval_ms, nullptr))
        return 0;
    m_ticks[id] = std::move(tick);
    return id;
}

// KillTimer does not take back a WM_TIMER already in the queue. Erasing the callback makes tick
// find nothing for such a late message and drop it.
void ApplicationWindow::stop_timer(UINT_PTR id)
{
    KillTimer(m_window, id);
    m_ticks.erase(id);
}

void ApplicationWindow::show_entry()
{
    if (!IsWindowVisible(m_window))
        ShowWindow(m_window, SW_SHOWNOACTIVATE);
}

LRESULT ApplicationWindow::handle_message(UINT message, WPARAM w, LPARAM l)
{
    switch (message) {
    case WM_TIMER:
        tick(w);
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        // w is zero when the session's end was called off, and then the program goes on.
        if (w && m_session_ended)
            m_session_ended();
        return 0;
    case WM_CLOSE:
        // Close on the taskbar entry closes the main form.
        if (!m_forms.empty())
            PostMessageW(m_forms.front(), WM_CLOSE, 0, 0);
        return 0;
    case WM_SYSCOMMAND:
        return system_command(w, l);
    default:
        return DefWindowProcW(m_window, message, w, l);
    }
}

// Minimising the application hides its forms; restoring it shows them
// again, and the main form takes the focus.
LRESULT ApplicationWindow::system_command(WPARAM w, LPARAM l)
{
    // The system uses the low four bits of the command itself, so they are masked off: 0xF122
    // becomes 0xF120, which is SC_RESTORE.
    switch (w & 0xFFF0) {
    case SC_MINIMIZE:
        for (HWND form : m_forms) {
            // A form that was already invisible is not recorded, so restoring does not bring it
            // up.
            if (IsWindowVisible(form)) {
                m_hidden.push_back(form);
                ShowWindow(form, SW_HIDE);
            }
        }
        break;
    case SC_RESTORE: {
        LRESULT result = DefWindowProcW(m_window, WM_SYSCOMMAND, w, l);
        for (HWND form : m_hidden)
            ShowWindow(form, SW_SHOW);
        // m_hidden keeps the order of m_forms, so its front is the main form if that was visible,
        // otherwise the next form that was.
        if (!m_hidden.empty())
            SetForegroundWindow(m_hidden.front());
        m_hidden.clear();
        return result;
    }
    default:
        break;
    }
    return DefWindowProcW(m_window, WM_SYSCOMMAND, w, l);
}

// The tick may stop its own timer; it runs from a copy.
void ApplicationWindow::tick(UINT_PTR id)
{
    auto found = m_ticks.find(id);
    if (found == m_ticks.end())
        return;
    std::function<void()> tick = found->second;
    tick();
}

}
