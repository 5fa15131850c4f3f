// SPDX-License-Identifier: MIT
// Replays the files kept under fuzz/ through the fuzz targets' own checks
// (which abort on a failed check): the fuzzer's findings and hand-made
// cases (regressions/) through both, and the minimised corpus of each
// target's campaign (corpus/, corpus-region/) through its target.
#include "file_bytes.h"
#include "fuzz_targets.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

namespace fs = std::filesystem;

using Check = int (*)(const std::uint8_t*, std::size_t);

int replay(const std::string& folder, Check check)
{
    int replayed = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(FUZZ_DIR) / folder)) {
        if (!entry.is_regular_file())
            continue;
        SCOPED_TRACE(entry.path().string());
        std::vector<std::uint8_t> bytes = testing_support::read_file_bytes(entry.path());
        check(bytes.data(), bytes.size());
        ++replayed;
    }
    return replayed;
}

TEST(FuzzRegressions, EveryKeptFilePassesTheFuzzTargetsChecks)
{
    struct Case {
        const char* folder;
        Check check;
    } cases[] = {
        { "regressions", check_whole_decoding },
        { "regressions", check_region_decoding },
        { "corpus", check_whole_decoding },
        { "corpus-region", check_region_decoding },
    };
    for (const Case& c : cases)
        EXPECT_GT(replay(c.folder, c.check), 0) << "no files under fuzz/" << c.folder;
}

}
