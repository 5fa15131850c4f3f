// SPDX-License-Identifier: MIT
// compare-decoders DIR [PAIRS]: decodes every DIR/*.bmp in whole processes,
// as a user meets a decoder: bmpdecode against each anchor (stb_image, and
// Wuffs where it was built), in PAIRS pairs (7 by default) whose order
// alternates, after one warm-up run of each that also fills the page cache.
// Prints per file and anchor the median wall time of each, the median of
// the pairs' time ratios ours / anchor with their range, and the median
// peak resident memory of each.
// Our reader asks for huge pages for large pictures, which makes the first
// touch of fresh memory far cheaper; so a second table gives the anchors
// the same through glibc's malloc (glibc.malloc.hugetlb=1), to show what is
// left of the lead without it.
#include "median.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Run {
    double milliseconds;
    double peak_mib;
};

// Runs program FILE with its output dropped, with the environment plus
// extra; nothing when it fails.
std::optional<Run> run(const std::string& program, const std::string& file, const char* extra = nullptr)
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

using bench::median;

struct Anchor {
    const char* name;
    std::string program;
    const char* environment = nullptr;
};

void compare(const std::string& file, const Anchor& anchor, int pairs)
{
    std::string name = fs::path(file).stem().string();
    if (!run(BMPDECODE_PROGRAM, file) || !run(anchor.program, file, anchor.environment)) {
        std::printf("| %-22s | %-5s | %s |\n", name.c_str(), anchor.name, "cannot decode it");
        return;
    }
    std::vector<double> ours_ms, theirs_ms, ratios, ours_mib, theirs_mib;
    for (int pair = 0; pair < pairs; ++pair) {
        std::optional<Run> ours, theirs;
        if (pair % 2 == 0) {
            ours = run(BMPDECODE_PROGRAM, file);
            theirs = run(anchor.program, file, anchor.environment);
        } else {
            theirs = run(anchor.program, file, anchor.environment);
            ours = run(BMPDECODE_PROGRAM, file);
        }
        if (!ours || !theirs) {
            std::printf("| %-22s | %-5s | %s |\n", name.c_str(), anchor.name, "a run failed");
            return;
        }
        ours_ms.push_back(ours->milliseconds);
        theirs_ms.push_back(theirs->milliseconds);
        ratios.push_back(ours->milliseconds / theirs->milliseconds);
        ours_mib.push_back(ours->peak_mib);
        theirs_mib.push_back(theirs->peak_mib);
    }
    auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
    std::printf("| %-22s | %-5s | %7.1f | %7.1f | %5.2f (%4.2f-%4.2f) | %6.1f / %6.1f |\n", name.c_str(), anchor.name,
        median(ours_ms), median(theirs_ms), median(ratios), *low, *high, median(ours_mib), median(theirs_mib));
}

}

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: compare-decoders DIR [PAIRS]\n");
        return 2;
    }
    int pairs = argc == 3 ? std::max(1, std::atoi(argv[2])) : 7;
    std::vector<Anchor> anchors { { "stb", STB_PROGRAM } };
#ifdef WUFFS_PROGRAM
    anchors.push_back({ "wuffs", WUFFS_PROGRAM });
#endif
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(argv[1])) {
        if (entry.path().extension() == ".bmp")
            files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    std::printf("%d pairs a row; time ratio ours / anchor: median (lowest-highest); below 1 is faster\n", pairs);
    for (const char* environment : { static_cast<const char*>(nullptr), "GLIBC_TUNABLES=glibc.malloc.hugetlb=1" }) {
        std::printf("\nAnchors %s\n\n", environment ? "with huge pages from malloc (" "glibc.malloc.hugetlb=1)" : "as built");
        std::printf("| picture | anchor | ours ms | anchor ms | time ratio | peak MiB ours / anchor |\n");
        std::printf("|---|---|---|---|---|---|\n");
        for (const std::string& file : files) {
            for (Anchor anchor : anchors) {
                anchor.environment = environment;
                compare(file, anchor, pairs);
            }
        }
    }
    return 0;
}
