// SPDX-License-Identifier: MIT
#pragma once

#include <fstream>
#include <string>
#include <sys/types.h>

namespace e2e {

// A number field of /proc/PID/status ("VmRSS", "voluntary_ctxt_switches").
inline long status_field(pid_t pid, const std::string& name)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        // The colon rules out longer names; stol skips the leading blanks and stops before a unit
        // such as kB.
        if (line.starts_with(name + ":"))
            return std::stol(line.substr(name.size() + 1));
    }
    // Also reached when the process is gone and its file cannot open.
    return -1;
}

}
