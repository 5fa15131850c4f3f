// SPDX-License-Identifier: MIT
#include "form_window.h"

#include "../exceptions.h"
#include "dib_picture.h"
#include "owned_window_procedure.h"
#include "wide_text.h"

#include <optional>

namespace platform {

namespace {

// Creates a form's fixed-size window, reports its pointer, close and capture messages through
// WindowEvents, and copies pictures onto its device context. handle_message offers each message to
// deliver_pointer first and handles the rest itself or by the system's default. Drawing needs a
// successful obtain_surface before copy_picture, and the device context is kept until
// release_surface. The window stays listed with the ApplicationWindow from construction to
// destruction, which is how minimising and closing from the taskbar reach it.
constexpr wchar_t CLASS_NAME[] = L"MapviewForm";
constexpr DWORD STYLE = WS_CAPTION | WS_SYSMENU | WS_CLIPSIBLINGS;
// The dialog frame: no icon in the title bar.
constexpr DWORD EXTENDED_STYLE = WS_EX_DLGMODALFRAME;

void register_class(HINSTANCE instance, WNDPROC procedure)
{
    WNDCLASSEXW type {};
    type.cbSize = sizeof type;
    // Double clicks come as their own messages, so that the second press
    // can say so.
    type.style = CS_DBLCLKS;
    type.lpfnWndProc = procedure;
    type.hInstance = instance;
    type.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    type.lpszClassName = CLASS_NAME;
    // This runs for each form. Once the class exists a further registration fails without effect,
    // and the window is created from the class already there.
    RegisterClassExW(&type);
}

// COLORREF holds red in its lowest byte, the reverse of 0x00RRGGBB: 0x00FF8000 becomes 0x000080FF.
COLORREF color_ref(std::uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// The window menu of a fixed dialog: Move and Close.
void keep_move_and_close(HWND window)
{
    // FALSE gives this window its own copy of the system menu, so the deletions leave other
    // windows' menus alone.
    HMENU menu = GetSystemMenu(window, FALSE);
    for (UINT command : { SC_RESTORE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE })
        DeleteMenu(menu, command, MF_BYCOMMAND);
}

// What the message number alone tells; position and held keys are read from the parameters in
// deliver_pointer.
struct PointerMessage {
    PointerAction action;
    PhysicalButton button;
    bool double_click;
};

// What a message of the pointer is; nothing for any other message.
std::optional<PointerMessage> pointer_message(UINT message)
{
    // Moves and the X buttons both carry Other, so deliver_pointer's test for the left button
    // fails for them and the capture is left as it is.
    PhysicalButton extra = PhysicalButton::Other;
    switch (message) {
    case WM_MOUSEMOVE: return PointerMessage { PointerAction::Move, extra, false };
    case WM_LBUTTONDOWN: return PointerMessage { PointerAction::Press, PhysicalButton::Left, false };
    // With CS_DBLCLKS this message replaces the second WM_LBUTTONDOWN, so it must count as a press
    // too, or the second release would have none before it.
    case WM_LBUTTONDBLCLK: return PointerMessage { PointerAction::Press, PhysicalButton::Left, true };
    case WM_LBUTTONUP: return PointerMessage { PointerAction::Release, PhysicalButton::Left, false };
    case WM_RBUTTONDOWN: return PointerMessage { PointerAction::Press, PhysicalButton::Right, false };
    case WM_RBUTTONDBLCLK: return PointerMessage { PointerAction::Press, PhysicalButton::Right, true };
    case WM_RBUTTONUP: return PointerMessage { PointerAction::Release, PhysicalButton::Right, false };
    case WM_MBUTTONDOWN: return PointerMessage { PointerAction::Press, PhysicalButton::Middle, false };
    case WM_MBUTTONDBLCLK: return PointerMessage { PointerAction::Press, PhysicalButton::Middle, true };
    case WM_MBUTTONUP: return PointerMessage { PointerAction::Release, PhysicalButton::Middle, false };
    case WM_XBUTTONDOWN: return PointerMessage { PointerAction::Press, extra, false };
    case WM_XBUTTONDBLCLK: return PointerMessage { PointerAction::Press, extra, true };
    case WM_XBUTTONUP: return PointerMessage { PointerAction::Release, extra, false };
    default: return std::nullopt;
    }
}

// The keys and buttons held, as the message tells them, and Alt.
TShiftState held_of(WPARAM w)
{
    TShiftState held = 0;
    // Several bits may be set at once: w = 0x0005 is MK_LBUTTON with MK_SHIFT and gives ssLeft |
    // ssShift.
    const struct {
        WPARAM mask;
        TShiftState state;
    } MASKS[] = { { MK_SHIFT, ssShift }, { MK_CONTROL, ssCtrl }, { MK_LBUTTON, ssLeft }, { MK_RBUTTON, ssRight },
        { MK_MBUTTON, ssMiddle } };
    for (const auto& mask : MASKS) {
        if (w & mask.mask)
            held |= mask.state;
    }
    // w has no bit for Alt, so the key's state is asked for; a negative value means it is down.
    if (GetKeyState(VK_MENU) < 0)
        held |= ssAlt;
    return held;
}

}

FormWindow::FormWindow(ApplicationWindow& application, WindowEvents& events, const WindowSettings& settings)
    : m_application(application)
    , m_events(events)
    , m_width(settings.client_width)
    , m_height(settings.client_height)
    , m_background(CreateSolidBrush(color_ref(settings.color)))
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    register_class(instance, owned_window_procedure<FormWindow>);
    // The client area has the size asked for; the frame goes around it.
    RECT outer { 0, 0, m_width, m_height };
    // The left and top edges come out negative, so the outer size is taken from differences: a
    // result of {-3, -26, 303, 203} would make a window of 306 by 229.
    AdjustWindowRectEx(&outer, STYLE, FALSE, EXTENDED_STYLE);
    m_window = CreateWindowExW(EXTENDED_STYLE, CLASS_NAME, wide_text(settings.caption).c_str(), STYLE, settings.left,
        settings.top, outer.right - outer.left, outer.bottom - outer.top, application.handle(), nullptr, instance, this);
    // The destructor does not run when a constructor throws, so the brush is freed here. The form
    // is not yet listed with the application at this point.
    if (!m_window) {
        DeleteObject(m_background);
        throw EOutOfResources("Error creating window");
    }
    keep_move_and_close(m_window);
    m_application.add_form(m_window);
}

FormWindow::~FormWindow()
{
    release_surface();
    m_application.remove_form(m_window);
    // DestroyWindow sends further messages. With the pointer cleared they go to the default
    // procedure instead of an object that is being destroyed.
    SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
    DestroyWindow(m_window);
    DeleteObject(m_background);
}

void FormWindow::set_title(const std::string& title) { SetWindowTextW(m_window, wide_text(title).c_str()); }

void FormWindow::show()
{
    m_application.show_entry();
    ShowWindow(m_window, SW_SHOWNORMAL);
    SetForegroundWindow(m_window);
}

bool FormWindow::obtain_surface()
{
    // Repeated calls keep the one device context, so a single release_surface gives it back.
    if (!m_surface)
        m_surface = GetDC(m_window);
    return m_surface != nullptr;
}

void FormWindow::release_surface()
{
    if (m_surface)
        ReleaseDC(m_window, m_surface);
    m_surface = nullptr;
}

void FormWindow::copy_picture(const NativePicture& picture, int source_x, int source_y, int width, int height, int x,
    int y)
{
    // The cast is unchecked: the picture must be a DibPicture, as upload_picture of the Win32
    // system makes. m_surface must have been obtained.
    const auto& dib = static_cast<const DibPicture&>(picture);
    BitBlt(m_surface, x, y, width, height, dib.device_context(), source_x, source_y, SRCCOPY);
}

void FormWindow::release_pointer_capture()
{
    // The capture may have passed to another window of this thread, and ReleaseCapture would take
    // it from that one.
    if (GetCapture() == m_window)
        ReleaseCapture();
}

void FormWindow::erase_background(HDC dc) const
{
    RECT client {};
    GetClientRect(m_window, &client);
    FillRect(dc, &client, m_background);
}

LRESULT FormWindow::handle_message(UINT message, WPARAM w, LPARAM l)
{
    // Windows expects TRUE for a handled X button message and 0 for the other pointer messages.
    if (deliver_pointer(message, w, l))
        return message >= WM_XBUTTONDOWN && message <= WM_XBUTTONDBLCLK ? TRUE : 0;
    switch (message) {
    case WM_ERASEBKGND:
        // The message's parameter is the device context's handle.
        erase_background(reinterpret_cast<HDC>(w)); // NOLINT(performance-no-int-to-ptr)
        return 1;
    case WM_CLOSE:
        // The default handling would destroy the window at once; here the receiver of the event
        // decides, and the handle stays valid until the destructor.
        m_events.close_requested();
        return 0;
    case WM_CAPTURECHANGED:
        // Taken by another window; the form's own release lets go first.
        if (l != reinterpret_cast<LPARAM>(m_window))
            m_events.capture_lost();
        return 0;
    default:
        return DefWindowProcW(m_window, message, w, l);
    }
}

// A left press captures the pointer, so that the moves and the release
// come wherever it goes until the left release.
bool FormWindow::deliver_pointer(UINT message, WPARAM w, LPARAM l)
{
    std::optional<PointerMessage> found = pointer_message(message);
    if (!found)
        return false;
    const PointerMessage& pointer = *found;
    PointerInput input;
    input.action = pointer.action;
    input.button = pointer.button;
    input.double_click = pointer.double_click;
    // The system's 16-bit signed position, relative to the client area.
    input.x = static_cast<short>(LOWORD(l));
    // While captured, the pointer can be left of or above the client area. The cast keeps the
    // sign: 0xFFFB is -5, not 65531.
    input.y = static_cast<short>(HIWORD(l));
    input.inside_client = input.x >= 0 && input.y >= 0 && input.x < m_width && input.y < m_height;
    input.held = held_of(w);
    bool left = pointer.button == PhysicalButton::Left;
    if (left && pointer.action == PointerAction::Press)
        SetCapture(m_window);
    // The release is reported before the capture is let go, because ReleaseCapture sends
    // WM_CAPTURECHANGED at once and capture_lost would otherwise come first.
    m_events.pointer_input(input);
    if (left && pointer.action == PointerAction::Release)
        release_pointer_capture();
    return true;
}

}
