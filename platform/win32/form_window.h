// SPDX-License-Identifier: MIT
#pragma once

#include "../window_system.h"
#include "application_window.h"

#include <windows.h>

namespace platform {

// The system window of a form: a fixed dialog frame owned by the
// application's window. The system fills its background colour wherever it
// shows anew; everything else is drawn straight onto its device context
// between repaints. It turns the system's pointer messages into the form's
// and carries its title.
class FormWindow final : public WindowPeer {
public:
    FormWindow(ApplicationWindow& application, WindowEvents& events, const WindowSettings& settings);
    ~FormWindow() override;
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    void set_title(const std::string& title) override;
    void show() override;
    bool obtain_surface() override;
    void release_surface() override;
    void copy_picture(const NativePicture& picture, int source_x, int source_y, int width, int height, int x,
        int y) override;
    void release_pointer_capture() override;

private:
    template<class Owner>
    friend LRESULT CALLBACK owned_window_procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT handle_message(UINT message, WPARAM w, LPARAM l);
    // False for a message that is not the pointer's.
    bool deliver_pointer(UINT message, WPARAM w, LPARAM l);
    void erase_background(HDC dc) const;

    ApplicationWindow& m_application;
    WindowEvents& m_events;
    const int m_width, m_height;
    HBRUSH m_background;
    HWND m_window = nullptr;
    HDC m_surface = nullptr;
};

}
