// SPDX-License-Identifier: MIT
// The error boxes: the system's message box, modal for the application,
// whose own loop goes on dispatching the thread's messages (the ticks
// among them) while it is open.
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
