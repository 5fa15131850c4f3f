// SPDX-License-Identifier: MIT
// compare-rle-walk DIR [MIB] [PAIRS]: writes two RLE8 tiles of 600 x 600
// pixels whose streams run on for MIB MiB (63 by default, just below the
// reader's cap) past what shows, bottom-up as the viewer meets them (it
// keeps the last stored rows, so the whole stream is walked): runs past the end of a row, and deltas that move
// nowhere. Each is decoded by bmpdecode and scanned by scan-floor (read and
// memchr, the least a walk over the bytes costs) in whole processes, in
// PAIRS pairs (7 by default) whose order alternates, after a warm-up run of
// each that also fills the page cache. Prints the median times, the median
// of the pairs' ratios with their range, and the peak memory.
#include "long_rle_tile.h"
#include "median.h"
#include "whole_process.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void compare(const std::string& name, const std::string& file, int pairs)
{
    if (!bench::run(BMPDECODE_PROGRAM, file) || !bench::run(SCAN_FLOOR_PROGRAM, file)) {
        std::printf("| %-22s | cannot run |\n", name.c_str());
        return;
    }
    std::optional<bench::PairedRuns> runs = bench::run_in_pairs([&] { return bench::run(BMPDECODE_PROGRAM, file); },
        [&] { return bench::run(SCAN_FLOOR_PROGRAM, file); }, pairs);
    if (!runs) {
        std::printf("| %-22s | a run failed |\n", name.c_str());
        return;
    }
    auto [low, high] = std::minmax_element(runs->ratios.begin(), runs->ratios.end());
    std::printf("| %-22s | %7.1f | %7.1f | %5.2f (%4.2f-%4.2f) | %6.1f / %6.1f |\n", name.c_str(),
        bench::median(runs->ours_ms), bench::median(runs->theirs_ms), bench::median(runs->ratios), *low, *high,
        bench::median(runs->ours_mib), bench::median(runs->theirs_mib));
}

}

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: compare-rle-walk DIR [MIB] [PAIRS]\n");
        return 2;
    }
    long mib = argc >= 3 ? std::max(1L, std::atol(argv[2])) : 63;
    int pairs = argc == 4 ? std::max(1, std::atoi(argv[3])) : 7;
    struct Tile {
        const char* name;
        std::vector<std::uint8_t> filler;
    } tiles[] = {
        { "runs past the row end", testing_support::RUNS_PAST_THE_ROW_END },
        { "deltas that move nowhere", testing_support::DELTAS_THAT_MOVE_NOWHERE },
    };
    std::printf("%ld MiB streams, %d pairs a row; time ratio bmpdecode / floor: median (lowest-highest)\n\n", mib,
        pairs);
    std::printf("| stream | bmpdecode ms | floor ms | time ratio | peak MiB ours / floor |\n|---|---|---|---|---|\n");
    for (const Tile& tile : tiles) {
        std::string path = std::string(argv[1]) + "/rle-walk-" + std::to_string(tile.filler.size()) + ".bmp";
        if (!testing_support::write_long_rle_tile(path, tile.filler, mib)) {
            std::perror(path.c_str());
            return 1;
        }
        compare(tile.name, path, pairs);
        std::remove(path.c_str());
    }
    return 0;
}
