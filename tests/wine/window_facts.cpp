// SPDX-License-Identifier: MIT
// What Windows itself says of the viewer's windows, for the tests under
// Wine, whose X windows show only part of it. Run under the same Wine
// prefix as the viewer:
//   window_facts            one line for each of the viewer's windows
//   window_facts minimise   the taskbar's minimise of the application
//   window_facts restore    and its restore
//   window_facts end-session   the system's end of the session
//   window_facts wait-title CLASS TITLE SECONDS
//                           the lines once the window of that class has a
//                           title other than TITLE (exit code 0), or when
//                           the seconds are over (1): Windows tells no other
//                           process of a hidden window's title, so this one
//                           looks again every 10 ms
// Each window's line, its fields parted by tabs: its class, visible (0/1),
// enabled (0/1), the outer rectangle (left top right bottom), the client
// area's size and its top-left corner on the screen, the style and
// extended style in hex, its title, and a message box's text (carriage
// returns and line feeds written \r and \n).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<HWND> g_windows;
HWND g_application = nullptr;

BOOL CALLBACK collect(HWND window, LPARAM)
{
    wchar_t name[64] {};
    GetClassNameW(window, name, 64);
    bool application = std::wcscmp(name, L"MapviewApplication") == 0;
    if (application || std::wcscmp(name, L"MapviewForm") == 0 || std::wcscmp(name, L"#32770") == 0)
        g_windows.push_back(window);
    if (application && !g_application)
        g_application = window;
    return TRUE;
}

std::string utf8(const wchar_t* text)
{
    int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(length > 0 ? length - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), length, nullptr, nullptr);
    std::string escaped;
    for (char c : out)
        escaped += c == '\r' ? "\\r" : c == '\n' ? "\\n" : std::string(1, c);
    return escaped;
}

// A message box shows its text in the static control of this id.
constexpr int MESSAGE_BOX_TEXT = 0xFFFF;

void describe(HWND window)
{
    wchar_t name[64] {}, title[512] {}, text[2048] {};
    GetClassNameW(window, name, 64);
    GetWindowTextW(window, title, 512);
    GetDlgItemTextW(window, MESSAGE_BOX_TEXT, text, 2048);
    RECT outer {}, client {};
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    POINT corner { 0, 0 };
    ClientToScreen(window, &corner);
    std::printf("%s\t%d\t%d\t%ld\t%ld\t%ld\t%ld\t%ld\t%ld\t%ld\t%ld\t%lx\t%lx\t%s\t%s\n", utf8(name).c_str(),
        IsWindowVisible(window) ? 1 : 0, IsWindowEnabled(window) ? 1 : 0, outer.left, outer.top, outer.right,
        outer.bottom, client.right, client.bottom, corner.x, corner.y,
        static_cast<unsigned long>(GetWindowLongW(window, GWL_STYLE)),
        static_cast<unsigned long>(GetWindowLongW(window, GWL_EXSTYLE)), utf8(title).c_str(), utf8(text).c_str());
}

// Whether a window of this class has a title other than this one.
bool retitled(const std::string& type, const std::string& title)
{
    for (HWND window : g_windows) {
        wchar_t name[64] {}, now[512] {};
        GetClassNameW(window, name, 64);
        GetWindowTextW(window, now, 512);
        if (utf8(name) == type && now[0] && utf8(now) != title)
            return true;
    }
    return false;
}

int wait_for_title(const std::string& type, const std::string& title, int seconds)
{
    ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(seconds) * 1000;
    while (!retitled(type, title) && GetTickCount64() < deadline) {
        Sleep(10);
        g_windows.clear();
        EnumWindows(collect, 0);
    }
    for (HWND window : g_windows)
        describe(window);
    return retitled(type, title) ? 0 : 1;
}

}

int main(int argc, char** argv)
{
    SetProcessDPIAware();
    EnumWindows(collect, 0);
    std::string command = argc > 1 ? argv[1] : "";
    if (command == "wait-title" && argc == 5)
        return wait_for_title(argv[2], argv[3], std::atoi(argv[4]));
    if (command == "minimise" || command == "restore") {
        if (!g_application)
            return 2;
        PostMessageW(g_application, WM_SYSCOMMAND, command == "minimise" ? SC_MINIMIZE : SC_RESTORE, 0);
        return 0;
    }
    if (command == "end-session") {
        if (!g_application)
            return 2;
        SendMessageW(g_application, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
        SendMessageW(g_application, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
        return 0;
    }
    for (HWND window : g_windows)
        describe(window);
    return 0;
}
