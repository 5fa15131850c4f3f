// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace e2e {

// A process started with extra environment variables, in a process group
// of its own; killed with all of its group if still running when destroyed.
class ChildProcess {
public:
    ChildProcess(const std::string& path, const std::vector<std::string>& arguments,
        const std::vector<std::string>& environment);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return m_pid; }
    // A number field of /proc/PID/status ("VmRSS", "VmHWM",
    // "voluntary_ctxt_switches"), or -1.
    long status_field(const std::string& name) const;
    bool running();
    // The exit code, or nothing if it has not ended within the timeout.
    // A death by signal reads as 128 + the signal number.
    std::optional<int> wait_exit(std::chrono::milliseconds timeout);
    void kill();

private:
    pid_t m_pid = -1;
    int m_exit_fd = -1; // readable once the process has ended
    std::optional<int> m_exit_code;
};

}
