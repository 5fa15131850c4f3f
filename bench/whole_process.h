// SPDX-License-Identifier: MIT
// Runs a program on a file in a whole process of its own, as a user meets
// it, and measures its wall time and peak resident memory.
#pragma once

#include <chrono>
#include <functional>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace bench {

struct Run {
    double milliseconds;
    double peak_mib;
};

// Runs program FILE with its output dropped, with the environment plus
// extra; nothing when it fails.
inline std::optional<Run> run(const std::string& program, const std::string& file, const char* extra = nullptr)
{
    std::vector<char*> environment;
    for (char** variable = environ; *variable; ++variable)
        environment.push_back(*variable);
    if (extra)
        environment.push_back(const_cast<char*>(extra));
    environment.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    char* argv[] = { const_cast<char*>(program.c_str()), const_cast<char*>(file.c_str()), nullptr };
    auto start = std::chrono::steady_clock::now();
    pid_t pid;
    int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        return std::nullopt;
    int status = 0;
    rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    return Run { elapsed.count(), usage.ru_maxrss / 1024.0 };
}

// What PAIRS pairs of runs of two programs measured, each pair in the
// other order than the one before.
struct PairedRuns {
    std::vector<double> ours_ms, theirs_ms, ratios, ours_mib, theirs_mib;
};

// Nothing when a run fails.
inline std::optional<PairedRuns> run_in_pairs(const std::function<std::optional<Run>()>& ours,
    const std::function<std::optional<Run>()>& theirs, int pairs)
{
    PairedRuns runs;
    for (int pair = 0; pair < pairs; ++pair) {
        std::optional<Run> mine, other;
        if (pair % 2 == 0) {
            mine = ours();
            other = theirs();
        } else {
            other = theirs();
            mine = ours();
        }
        if (!mine || !other)
            return std::nullopt;
        runs.ours_ms.push_back(mine->milliseconds);
        runs.theirs_ms.push_back(other->milliseconds);
        runs.ratios.push_back(mine->milliseconds / other->milliseconds);
        runs.ours_mib.push_back(mine->peak_mib);
        runs.theirs_mib.push_back(other->peak_mib);
    }
    return runs;
}

}
