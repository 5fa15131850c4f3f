// SPDX-License-Identifier: MIT
#include "runtime_operations.h"

#include <gtest/gtest.h>

namespace {

TEST(ApplicationTitle, FileNameCutAtFirstDotAndLoweredAfterFirstCharacter)
{
    struct Case {
        const char* path;
        const char* title;
    } cases[] = {
        { "/apps/VIEWER.EXE", "Viewer" },
        { "/tools/map.viewer.old.exe", "map" },
        { "/x/mapView.exe", "mapview" },
        { "/usr/local/bin/mapview", "mapview" },
        { "/home/u/.hidden", "" },
        { "relative/NAME", "Name" },
        { "NoFolder.bin", "Nofolder" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::application_title(c.path), c.title) << c.path;
}

TEST(ExtractFileDir, DropsTheLastSeparatorExceptAtTheRoot)
{
    struct Case {
        const char* path;
        const char* folder;
    } cases[] = {
        { "/apps/viewer/app", "/apps/viewer" },
        { "/app", "/" },
        { "app", "" },
        { "/apps//app", "/apps//" },
        { "/apps/viewer/", "/apps/viewer" },
        { "", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExtractFileDir(c.path), c.folder) << c.path;
}

TEST(ErrorBoxText, AddsAPeriodOnlyAfterCharactersAboveThePeriod)
{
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

TEST(SystemErrorText, HasNoTrailingPeriodsOrBlanks)
{
    EXPECT_EQ(platform::system_error_text(ENOENT), "No such file or directory");
    EXPECT_EQ(platform::system_error_text(EACCES), "Permission denied");
}

TEST(Random, StaysInRangeAndFollowsTheSeed)
{
    RandSeed = 12345;
    std::int32_t first[20];
    int seen[3] = {};
    for (std::int32_t& value : first) {
        value = Random(3);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 3);
        ++seen[value];
    }
    EXPECT_GT(seen[0] * seen[1] * seen[2], 0);
    RandSeed = 12345;
    for (std::int32_t value : first)
        EXPECT_EQ(Random(3), value);
}

}
