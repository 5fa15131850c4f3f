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
#include "whole_process.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using bench::median;
using bench::Run;
using bench::run;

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
    std::optional<bench::PairedRuns> runs = bench::run_in_pairs([&] { return run(BMPDECODE_PROGRAM, file); },
        [&] { return run(anchor.program, file, anchor.environment); }, pairs);
    if (!runs) {
        std::printf("| %-22s | %-5s | %s |\n", name.c_str(), anchor.name, "a run failed");
        return;
    }
    auto [low, high] = std::minmax_element(runs->ratios.begin(), runs->ratios.end());
    std::printf("| %-22s | %-5s | %7.1f | %7.1f | %5.2f (%4.2f-%4.2f) | %6.1f / %6.1f |\n", name.c_str(), anchor.name,
        median(runs->ours_ms), median(runs->theirs_ms), median(runs->ratios), *low, *high, median(runs->ours_mib),
        median(runs->theirs_mib));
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
