// SPDX-License-Identifier: MIT
// The program's message boxes: modal dialogs captioned with the caption
// given, owned by the main window and centred on it where it shows, on the
// primary monitor before that. The thread's other events go on inside a
// box. (X11 has no window of the application's own, as Windows does: the
// main window stands for the application, so that window managers keep the
// box above it and group the two; the Windows build's boxes are task-modal
// instead.)
#pragma once

#include "event_loop.h"
#include "x11_connection.h"

#include <memory>
#include <functional>
#include <string>
#include <vector>

namespace platform {

class BoxText;
class MessageBox;

class MessageBoxes {
public:
    // main_window tells the shown main window and where it is; None while
    // none shows.
    MessageBoxes(const X11Connection& connection, EventLoop& loop,
        std::function<Window(XRectangle& area)> main_window);
    ~MessageBoxes();
    MessageBoxes(const MessageBoxes&) = delete;
    MessageBoxes& operator=(const MessageBoxes&) = delete;

    // Shows a box and returns when it is dismissed: OK, Return, Escape, the
    // window manager's close, another client destroying it, or the end of
    // the session (from then on none opens).
    void show(const std::string& caption, const std::string& text);
    void close_all();

private:
    BoxText& box_text();

    const X11Connection& m_x;
    EventLoop& m_loop;
    std::function<Window(XRectangle&)> m_main_window;
    // Loaded with the first box: most runs show none.
    std::unique_ptr<BoxText> m_text;
    std::vector<MessageBox*> m_open;
    bool m_closed_for_good = false;
};

}
