// SPDX-License-Identifier: MIT
// Replays the files kept in fuzz/regressions (the fuzzer's findings and
// hand-made cases) and fuzz/corpus (the minimised corpus of a fuzzing
// campaign): each decodes to a whole picture or fails with one of the
// reader's messages.
#include "bmp/bmp_decode.h"
#include "file_bytes.h"

#include <filesystem>
#include <vector>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

TEST(FuzzRegressions, EveryKeptFileDecodesOrFailsCleanly)
{
    int replayed = 0;
    std::vector<fs::directory_entry> entries;
    for (const char* folder : { REGRESSIONS_DIR, CORPUS_DIR }) {
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            entries.push_back(entry);
    }
    for (const fs::directory_entry& entry : entries) {
        if (!entry.is_regular_file())
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        bmp::DecodeResult result = bmp::decode(testing_support::read_file_bytes(entry.path()));
        if (result.error) {
            EXPECT_TRUE(result.picture.pixels.empty());
            EXPECT_NE(std::string(bmp::failure_message(result.error.kind)), "");
        } else {
            EXPECT_EQ(result.picture.pixels.size(),
                static_cast<std::size_t>(result.picture.width) * static_cast<std::size_t>(result.picture.height));
        }
        ++replayed;
    }
    EXPECT_GT(replayed, 0) << "no files under " << REGRESSIONS_DIR << " or " << CORPUS_DIR;
}

}
