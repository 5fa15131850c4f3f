// SPDX-License-Identifier: MIT
// The application's own window, as a Windows program of this kind has it:
// never seen itself, it carries the taskbar entry (the application title
// and icon), owns the forms' windows, takes the timers' ticks and the
// session's end, and minimises and restores the application with its
// forms.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform {

class ApplicationWindow {
public:
    explicit ApplicationWindow(const std::string& application_title);
    ~ApplicationWindow();
    ApplicationWindow(const ApplicationWindow&) = delete;
    ApplicationWindow& operator=(const ApplicationWindow&) = delete;

    HWND handle() const { return m_window; }

    // Calls tick every interval from the thread's loop; 0 when the system
    // has no timer left.
    UINT_PTR start_timer(unsigned interval_ms, std::function<void()> tick);
    void stop_timer(UINT_PTR id);

    // What the end of the session does.
    void on_session_end(std::function<void()> ended) { m_session_ended = std::move(ended); }

    // The forms' windows, hidden while the application is minimised; the
    // first is the main form, which a close from the taskbar closes.
    void add_form(HWND form) { m_forms.push_back(form); }
    void remove_form(HWND form)
    {
        std::erase(m_forms, form);
        std::erase(m_hidden, form);
    }
    // The taskbar entry shows from the first form's showing on.
    void show_entry();

private:
    template<class Owner>
    friend LRESULT CALLBACK owned_window_procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT handle_message(UINT message, WPARAM w, LPARAM l);
    LRESULT system_command(WPARAM w, LPARAM l);
    void tick(UINT_PTR id);

    HWND m_window = nullptr;
    std::map<UINT_PTR, std::function<void()>> m_ticks;
    UINT_PTR m_next_timer = 1;
    std::function<void()> m_session_ended;
    std::vector<HWND> m_forms;
    std::vector<HWND> m_hidden; // the forms that minimising hid
};

}
