// SPDX-License-Identifier: MIT
#include "bmp_builder.h"
#include "fake_window_system.h"
#include "test_application.h"
#include "view_fixture.h"
#include "windowing_layer.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#ifdef _WIN32
// Built from GoogleTest's sources with the Windows build, mock's matchers too.
#include <gmock/gmock.h>
#endif
#include <optional>
#ifdef _WIN32
#include <process.h>
#define getpid _getpid
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
using testing_support::BmpBuilder;

class BitmapLoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tiles are real files, read through the system's own files.
        application.emplace(std::make_unique<testing_support::FakeWindowSystem>(log));
        folder = fs::temp_directory_path() / ("mapview-load-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        // A test that moved into the folder leaves it for where the run began.
        fs::current_path(starting_folder);
        fs::remove_all(folder);
        application.reset();
    }

    std::optional<testing_support::TestApplication> application;
    const fs::path starting_folder = fs::current_path();
    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        std::string path = (folder / name).string();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // The message LoadFromFile raises, or "" when it loads.
    static std::string load_message(const std::string& path, TBitmap& bitmap)
    {
        try {
            bitmap.LoadFromFile(path);
        } catch (const Exception& failure) {
            return failure.Message;
        }
        return "";
    }

    testing_support::FakeLog log;
    fs::path folder;
};

TEST_F(BitmapLoadTest, FailuresGiveTheLoadMessagesAndLeaveTheBitmapEmpty)
{
    std::vector<std::uint8_t> good = BmpBuilder().file_header(54).info_header(1, 1, 24).raw({ 1, 2, 3, 0 }).bytes;
    std::vector<std::uint8_t> not_bm = good;
    not_bm[0] = 'X';
    std::vector<std::uint8_t> planes = BmpBuilder().file_header(54).info_header(1, 1, 24, 0, 0, 2).raw({ 1, 2, 3, 0 }).bytes;
    std::vector<std::uint8_t> cut_palette = BmpBuilder().file_header(54).info_header(1, 1, 8).color(0).bytes;
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* message;
    } cases[] = {
        { "one_byte.bmp", { 'B' }, "Stream read error" },
        { "thirteen.bmp", std::vector<std::uint8_t>(good.begin(), good.begin() + 13), "Stream read error" },
        { "not_bm.bmp", not_bm, "Bitmap image is not valid" },
        { "planes.bmp", planes, "Bitmap image is not valid" },
        { "cut_palette.bmp", cut_palette, "Stream read error" },
        { "good.bmp", good, "" },
    };
    for (const Case& c : cases) {
        TBitmap bitmap;
        ASSERT_EQ(load_message(write("before.bmp", good), bitmap), "");
        EXPECT_EQ(load_message(write(c.name, c.bytes), bitmap), c.message) << c.name;
        EXPECT_EQ(bitmap.Empty(), *c.message != '\0') << c.name;
    }
}

TEST_F(BitmapLoadTest, ZeroByteFileLoadsAsAnEmptyBitmap)
{
    TBitmap bitmap;
    EXPECT_EQ(load_message(write("empty.bmp", {}), bitmap), "");
    EXPECT_TRUE(bitmap.Empty());
    EXPECT_EQ(bitmap.Width(), 0);
}

// What the system reports as a file's size does not decide what is read:
// procfs files report 0 bytes and have content, a short one (status) or
// one of gigabytes (pagemap, which maps the whole address space); each gets
// the message its first bytes earn, at once, and is not read to its end.
// One whose first read fails (mem, at address 0) cannot be read, as a
// regular file whose reading fails.
TEST_F(BitmapLoadTest, FileReportedAsEmptyIsReadAsFarAsItsPictureNeeds)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no files that report no size and hold content (procfs)";
#endif
    struct Case {
        const char* path;
        const char* message;
    } cases[] = {
        { "/proc/self/status", "Bitmap image is not valid" },
        { "/proc/self/pagemap", "Bitmap image is not valid" },
        { "/proc/self/mem", "Stream read error" },
    };
    for (const auto& [path, message] : cases) {
        TBitmap bitmap;
        auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(load_message(path, bitmap), message) << path;
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << path;
        EXPECT_TRUE(bitmap.Empty());
    }
}

TEST_F(BitmapLoadTest, ServerThatCannotHoldThePictureLeavesTheBitmapEmpty)
{
    log.server_full = true;
    TBitmap bitmap;
    std::vector<std::uint8_t> good = BmpBuilder().file_header(54).info_header(1, 1, 24).raw({ 1, 2, 3, 0 }).bytes;
    EXPECT_EQ(load_message(write("good.bmp", good), bitmap), "Out of system resources");
    EXPECT_TRUE(bitmap.Empty());
}

TEST_F(BitmapLoadTest, UnopenableFilesNameTheAbsolutePathAndTheSystemText)
{
    TBitmap bitmap;
    fs::current_path(folder);
#ifdef _WIN32
    // Windows' wording, or Wine's where the tests run under Wine.
    using ::testing::AnyOf;
    std::string missing = "Cannot open file \"" + (folder / "images\\0.bmp").string() + "\". ";
    EXPECT_THAT(load_message("images\\0.bmp", bitmap),
        AnyOf(missing + "The system cannot find the path specified", missing + "Path not found"));
    fs::create_directory(folder / "dir.bmp");
    std::string directory = "Cannot open file \"" + (folder / "dir.bmp").string() + "\". ";
    EXPECT_THAT(load_message((folder / "dir.bmp").string(), bitmap),
        AnyOf(directory + "Access is denied", directory + "Access denied"));
    std::string device = "Cannot open file \"\\\\.\\NUL\". ";
    EXPECT_THAT(load_message("\\\\.\\NUL", bitmap),
        AnyOf(device + "The request is not supported", device + "Request not supported"));
#else
    EXPECT_EQ(load_message("images/0.bmp", bitmap),
        "Cannot open file \"" + (folder / "images/0.bmp").string() + "\". No such file or directory");
    fs::create_directory(folder / "dir.bmp");
    EXPECT_EQ(load_message((folder / "dir.bmp").string(), bitmap),
        "Cannot open file \"" + (folder / "dir.bmp").string() + "\". Is a directory");
    std::string fifo = (folder / "fifo.bmp").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(load_message(fifo, bitmap), "Cannot open file \"" + fifo + "\". No such device");
#endif
}

// Paths are UTF-8 on every system: a folder named outside ASCII works.
TEST_F(BitmapLoadTest, LoadsFromAFolderNamedOutsideAscii)
{
    fs::path named = folder / fs::path(u8"Karten \u00fcber \u6587\u5b57");
    fs::create_directories(named);
    std::vector<std::uint8_t> good = BmpBuilder().file_header(54).info_header(1, 1, 24).raw({ 1, 2, 3, 0 }).bytes;
    std::ofstream(named / "tile.bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(good.data()), static_cast<std::streamsize>(good.size()));
    std::u8string utf8 = (named / "tile.bmp").u8string();
    TBitmap bitmap;
    EXPECT_EQ(load_message(std::string(utf8.begin(), utf8.end()), bitmap), "");
    EXPECT_EQ(bitmap.Width(), 1);
}

}
