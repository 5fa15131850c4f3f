// SPDX-License-Identifier: MIT
// The error boxes: the system's message box, modal for the application,
// whose own loop goes on dispatching the thread's messages (the ticks
// among them) while it is open. Task-modal with no owner is Windows' way
// of a box owned by the application: every window of the thread takes no
// input, the application's own window included. (The X11 build, with no
// such window, has the main window own its boxes.)
#pragma once

#include <string>

namespace platform {

class MessageBoxes {
public:
    // Returns when the user has closed it, or the session has ended.
    void show(const std::string& caption, const std::string& text);
    // The session has ended: open boxes close, and no more open.
    void close_all();

private:
    bool m_closed_for_good = false;
};

}
