// SPDX-License-Identifier: MIT
#include "random_numbers.h"
#include "runtime_operations.h"

#include <gtest/gtest.h>
#ifdef _WIN32
// Built from GoogleTest's sources with the Windows build, mock's matchers too.
#include <gmock/gmock.h>
#endif
#include <string>
#include <vector>

namespace {

// Paths as each system writes them.
TEST(ApplicationTitle, FileNameCutAtFirstDotAndLoweredAfterFirstCharacter)
{
    // The cut is at the first dot of the file name, so "map.viewer.old.exe" gives "map" and a name
    // that begins with a dot gives an empty title. The first character keeps its case and the rest
    // are lowered: "mapView" becomes "mapview", "VIEWER" becomes "Viewer".
    struct Case {
        const char* path;
        const char* title;
    } cases[] = {
#ifdef _WIN32
        { "C:\\Apps\\VIEWER.EXE", "Viewer" },
        { "D:\\tools\\map.viewer.old.exe", "map" },
        { "C:\\x\\mapView.exe", "mapview" },
        { "C:\\u\\.hidden", "" },
        { "relative\\NAME", "Name" },
#else
        { "/apps/VIEWER.EXE", "Viewer" },
        { "/tools/map.viewer.old.exe", "map" },
        { "/x/mapView.exe", "mapview" },
        { "/usr/local/bin/mapview", "mapview" },
        { "/home/u/.hidden", "" },
        { "relative/NAME", "Name" },
#endif
        { "NoFolder.bin", "Nofolder" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::application_title(c.path), c.title) << c.path;
}

TEST(ExtractFileDir, DropsTheLastSeparatorExceptAtTheRoot)
{
    // The folder is what stands before the file name, less one separator. That separator stays
    // where it is the root's own or follows another one: "/app" gives "/" and "/apps//app" keeps
    // both. A path that ends in a separator has an empty file name, and one without a separator
    // has an empty folder.
    struct Case {
        const char* path;
        const char* folder;
    } cases[] = {
#ifdef _WIN32
        { "C:\\apps\\viewer\\app.exe", "C:\\apps\\viewer" },
        { "C:\\app.exe", "C:\\" },
        { "C:app.exe", "C:" },
        { "\\\\server\\share\\app.exe", "\\\\server\\share" },
        { "C:\\apps\\\\app.exe", "C:\\apps\\\\" },
#else
        { "/apps/viewer/app", "/apps/viewer" },
        { "/app", "/" },
        { "/apps//app", "/apps//" },
        { "/apps/viewer/", "/apps/viewer" },
#endif
        { "app", "" },
        { "", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExtractFileDir(c.path), c.folder) << c.path;
}

TEST(ErrorBoxText, AddsAPeriodOnlyAfterCharactersAboveThePeriod)
{
    // The last character's code decides. 't' and '5' (53) lie above the period (46) and get one;
    // the blank (32), '!' (33) and ')' (41) lie below it and don't, nor does a period itself. An
    // empty message has no last character and stays empty.
    struct Case {
        const char* message;
        const char* text;
    } cases[] = {
        { "Stream read error", "Stream read error." },
        { "Code 5", "Code 5." },
        { "Done.", "Done." },
        { "Trailing blank ", "Trailing blank " },
        { "(paren)", "(paren)" },
        { "Bang!", "Bang!" },
        { "", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::error_box_text(c.message), c.text) << c.message;
}

TEST(SystemErrorText, IsTheSystemsTextWithoutTrailingPeriodsBlanksOrControls)
{
#ifdef _WIN32
    // Windows' wording, or Wine's where the tests run under Wine.
    EXPECT_THAT(platform::system_error_text(3),
        ::testing::AnyOf("The system cannot find the path specified", "Path not found"));
    EXPECT_THAT(platform::system_error_text(5), ::testing::AnyOf("Access is denied", "Access denied"));
#else
    EXPECT_EQ(platform::system_error_text(ENOENT), "No such file or directory");
    EXPECT_EQ(platform::system_error_text(EACCES), "Permission denied");
#endif
    // Periods, blanks and control characters go from the end in any mixture until another
    // character is met, so ". \n" leaves nothing while the period in "v1.2" stays. The texts are
    // given here, so these cases don't depend on the system's wording.
    const struct {
        std::string text, trimmed;
    } cases[] = {
        { "The system cannot find the path specified.\r\n", "The system cannot find the path specified" },
        { "Access is denied. ", "Access is denied" },
        { "Ends in dots...", "Ends in dots" },
        { "Tab\t", "Tab" },
        { "v1.2 inside stays", "v1.2 inside stays" },
        { ". \n", "" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::trimmed_system_text(c.text), c.trimmed) << c.text;
}

TEST(Random, StaysInRangeAndFollowsTheSeed)
{
    // The seed is global and moves on with each draw; setting it makes the test independent of
    // draws made before.
    RandSeed = 12345;
    std::int32_t first[20];
    int seen[3] = {};
    for (std::int32_t& value : first) {
        value = Random(3);
        // These two must be fatal: a value outside 0..2 would index past the end of seen.
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 3);
        ++seen[value];
    }
    // The product is above 0 only if 0, 1 and 2 each came up at least once in the 20 draws.
    EXPECT_GT(seen[0] * seen[1] * seen[2], 0);
    RandSeed = 12345;
    for (std::int32_t value : first)
        EXPECT_EQ(Random(3), value);
}

// The platform's generator: seed := seed × 0x08088405 + 1 (mod 2^32), and
// Random(n) is the high 32 bits of seed × n. Worked out beside it, not by it.
TEST(Random, GivesTheGeneratorsKnownValues)
{
    // Traced for seed 0 and range 100: the first step makes the seed 1, and 1 × 100 has 0 in its
    // high 32 bits. The second makes it 134775814, and 13477581400 / 2^32 gives 3.
    const struct {
        std::uint32_t seed;
        std::int32_t range;
        std::vector<std::int32_t> values;
    } cases[] = {
        { 12345, 3, { 1, 0, 0, 1, 1, 1, 1, 0, 0, 2, 2, 0, 0, 2, 1, 1 } },
        { 0, 100, { 0, 3, 86, 20, 27, 67, 31, 16 } },
    };
    for (const auto& c : cases) {
        RandSeed = c.seed;
        std::vector<std::int32_t> values;
        for (std::size_t i = 0; i < c.values.size(); ++i)
            values.push_back(Random(c.range));
        EXPECT_EQ(values, c.values) << "seed " << c.seed;
    }
}

}
