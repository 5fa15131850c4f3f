// SPDX-License-Identifier: MIT
// Replays the files kept under fuzz/ through the fuzz targets' own checks
// (a failed one names the file, and the replay goes on): the fuzzer's
// findings and hand-made cases (regressions/) through both, and the
// minimised corpus of each target's campaign (corpus/, corpus-region/)
// through its target.
#include "file_bytes.h"
#include "fuzz_checks.h"
#include "fuzz_targets.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

namespace fs = std::filesystem;

using Check = int (*)(const std::uint8_t*, std::size_t);

struct FailedCheck { };
[[noreturn]] void throw_failed_check() { throw FailedCheck {}; }

int replay(const std::string& folder, Check check)
{
    int replayed = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(FUZZ_DIR) / folder)) {
        if (!entry.is_regular_file())
            continue;
        std::vector<std::uint8_t> bytes = testing_support::read_file_bytes(entry.path());
        try {
            check(bytes.data(), bytes.size());
        } catch (const FailedCheck&) {
            ADD_FAILURE() << entry.path().string() << " fails a check of the fuzz target";
        }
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
    fuzz_checks::on_failed_check = throw_failed_check;
    for (const Case& c : cases)
        EXPECT_GT(replay(c.folder, c.check), 0) << "no files under fuzz/" << c.folder;
    fuzz_checks::on_failed_check = nullptr;
}

}
