// SPDX-License-Identifier: MIT
// The least a Windows program can do to show what the viewer shows,
// written straight on Win32: one window with a 480 x 480 client area, the
// three tiles as DIB sections, and every 100 ms (a window timer) 100
// copies at the current offset and the caption when it changes, waiting in
// GetMessage between ticks. measure-viewer holds the Windows build against
// it under Wine.
#include "bmp/bmp_decode.h"

#include <windows.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

struct Tile {
    // A memory DC with the tile's bitmap selected into it; null when the tile could not be loaded,
    // and tick then leaves its cells undrawn.
    HDC memory = nullptr;
};

Tile g_tiles[3];
// Indexed column first: g_map[i][j] is drawn at x = i * 60, y = j * 60. Each value is an index
// into g_tiles, 0 to 2.
int g_map[10][10];
HDC g_surface = nullptr;
std::wstring g_title;

Tile load_tile(const std::filesystem::path& path)
{
    std::ifstream input(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    bmp::Picture picture = bmp::decode(bytes).picture;
    if (picture.empty())
        return {};
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.width;
    // A negative height makes the DIB top-down, so its first row in memory is the top one, as in
    // the picture. At 32 bits a pixel the rows need no padding either, which lets one memcpy fill
    // it.
    info.bmiHeader.biHeight = -picture.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        return {};
    std::memcpy(bits, picture.pixels.data(), picture.pixels.size() * sizeof(std::uint32_t));
    HDC memory = CreateCompatibleDC(nullptr);
    // The bitmap's handle is not kept: from here on it is reached through the DC, which lasts as
    // long as the process.
    SelectObject(memory, bitmap);
    return { memory };
}

void tick(HWND window)
{
    const int mx = 0, my = 0;
    for (int i = 0; i < 10; ++i) {
        for (int j = 0; j < 10; ++j) {
            // Columns and rows 8 and 9 start at 480 and 540, outside the client area, so at offset
            // 0 the window's DC clips 36 of the 100 copies away and 64 show.
            if (g_tiles[g_map[i][j]].memory)
                BitBlt(g_surface, i * 60 - mx, j * 60 - my, 60, 60, g_tiles[g_map[i][j]].memory, 0, 0, SRCCOPY);
        }
    }
    std::wstring line = L"StarX=0 StarY=0 Mx=" + std::to_wstring(mx) + L" MY=" + std::to_wstring(my);
    // g_title starts empty, so the first tick sets the caption; with a constant offset the later
    // ones find it equal and skip the call.
    if (line != g_title) {
        g_title = line;
        SetWindowTextW(window, g_title.c_str());
    }
}

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l)
{
    switch (message) {
    case WM_TIMER:
        // Timer messages arrive only through the message loop, which main enters after it has set
        // g_surface, so tick has a DC to draw on.
        tick(window);
        return 0;
    case WM_DESTROY:
        // Posts WM_QUIT, for which GetMessageW returns 0, and that ends the loop in main.
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, w, l);
    }
}

}

int main()
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    wchar_t program[MAX_PATH] {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    // Looked up beside the executable, so the working directory does not matter.
    std::filesystem::path images = std::filesystem::path(program).parent_path() / "images";
    for (int k = 0; k < 3; ++k)
        g_tiles[k] = load_tile(images / (std::to_string(k) + ".bmp"));
    std::mt19937 random(GetTickCount());
    for (auto& column : g_map) {
        for (int& cell : column)
            cell = static_cast<int>(random() % 3);
    }

    WNDCLASSEXW type {};
    type.cbSize = sizeof type;
    type.lpfnWndProc = procedure;
    type.hInstance = instance;
    type.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    // Win32 takes a system colour as a class brush when it is given as its index plus one, which
    // keeps index 0 apart from a null brush.
    type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    type.lpszClassName = L"Win32Floor";
    RegisterClassExW(&type);
    constexpr DWORD STYLE = WS_CAPTION | WS_SYSMENU;
    RECT outer { 0, 0, 480, 480 };
    // Grows the client rectangle to the outer one. Left and top become negative, so the window's
    // size below is a difference and not just right and bottom.
    AdjustWindowRectEx(&outer, STYLE, FALSE, 0);
    HWND window = CreateWindowExW(0, type.lpszClassName, L"Form1", STYLE, 192, 113, outer.right - outer.left,
        outer.bottom - outer.top, nullptr, nullptr, instance, nullptr);
    if (!window || !SetTimer(window, 1, 100, nullptr))
        return 1;
    g_surface = GetDC(window);
    ShowWindow(window, SW_SHOWNORMAL);
    MSG message;
    // Stops on 0, for WM_QUIT, and on -1, for an error; testing for non-zero alone would loop on
    // the error.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
