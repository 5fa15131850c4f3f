// SPDX-License-Identifier: MIT
// weston, as a Wayland desktop runs X programs: headless, with its own
// Xwayland and that Xwayland's window manager. It runs in a runtime folder
// of its own and reads none of the user's settings.
#pragma once

#include "child_process.h"

#include <memory>
#include <string>

namespace e2e {

class WestonServer {
public:
    // Waits until weston has made its X display; throws when it does not.
    WestonServer(int width, int height);
    ~WestonServer();
    WestonServer(const WestonServer&) = delete;
    WestonServer& operator=(const WestonServer&) = delete;

    int display_number() const { return m_display_number; }
    pid_t pid() const { return m_process->pid(); }

private:
    std::string m_runtime_folder;
    std::unique_ptr<ChildProcess> m_process;
    int m_display_number = -1;
};

}
