// SPDX-License-Identifier: MIT
// What a tile costs the viewer and the X server, whatever size its file
// declares: tiny files that declare huge pictures, huge files, and RLE
// streams that run on for gigabytes.
#include "bmp_builder.h"
#include "long_rle_tile.h"
#include "viewer_folder.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using namespace e2e;
namespace fs = std::filesystem;

// The peak resident memory of a running process, in MiB.
long peak_memory_mib(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6)) / 1024;
    }
    return -1;
}

std::vector<std::uint8_t> header_only(std::int32_t width, std::int32_t height, int bits, std::uint32_t compression = 0)
{
    testing_support::BmpBuilder b;
    std::uint32_t colors = bits <= 8 ? 2 : 0;
    b.file_header(54 + 4 * colors).info_header(width, height, bits, compression, colors);
    for (std::uint32_t i = 0; i < colors; ++i)
        b.color(0xFFFFFF * i);
    return b.bytes;
}

std::vector<std::uint8_t> rle_that_ends_at_once(std::int32_t width, std::int32_t height, int bits)
{
    std::vector<std::uint8_t> bytes = header_only(width, height, bits, bits == 8 ? 1 : 2);
    bytes.insert(bytes.end(), { 0, 1 });
    return bytes;
}

struct CostCase {
    const char* name;
    // The files of tiles 0, 1 and 2; an empty one keeps the build's tile.
    std::vector<std::uint8_t> tiles[3];
    std::uint64_t sparse_size = 0; // tile 0 grown to this size with a hole
};

class CostTest : public ViewerTest {
protected:
    // A copy of the viewer beside its own images folder, which starts with
    // the build's tiles; the viewer's path.
    std::string fill_viewer_folder(const ViewerFolder& folder, const CostCase& c)
    {
        std::string program = folder.copy_viewer();
        folder.copy_tiles();
        for (int k = 0; k < 3; ++k) {
            if (!c.tiles[k].empty())
                folder.write_tile(k, c.tiles[k]);
        }
        if (c.sparse_size != 0)
            fs::resize_file(folder.path() / "images/0.bmp", c.sparse_size);
        return program;
    }

    // Starts the program and expects its first status line within the
    // bound and at most 40 MiB of memory; then closes it.
    void expect_within_bounds(const std::string& program, const std::string& name, std::chrono::nanoseconds bound)
    {
        auto started = std::chrono::steady_clock::now();
        viewer = session.launch(program);
        Window window = wait_for_main_window();
        ASSERT_NE(window, None);
        ASSERT_TRUE(is_status_line(session.wait_for_title(window, is_status_line, 60s)));
        auto first_title = std::chrono::steady_clock::now() - started;
        long peak = peak_memory_mib(viewer->pid());
        std::printf("  %-50s first title after %5lld ms (bound %5lld ms), peak %3ld MiB\n", name.c_str(),
            static_cast<long long>(milliseconds(first_title)), static_cast<long long>(milliseconds(bound)), peak);
        EXPECT_LT(first_title, bound);
        EXPECT_LT(peak, 40);
        session.close_window(window);
        EXPECT_EQ(viewer->wait_exit(10s), 0);
    }

    // The time from launch to the first status line with the build's own
    // tiles: the floor of any start, measured under the machine's load.
    std::chrono::nanoseconds normal_start()
    {
        auto started = std::chrono::steady_clock::now();
        Window window = start_showing_status();
        auto took = std::chrono::steady_clock::now() - started;
        EXPECT_NE(window, None);
        std::printf("  %-50s first title after %5lld ms, peak %3ld MiB\n", "the project's own tiles",
            static_cast<long long>(milliseconds(took)), peak_memory_mib(viewer->pid()));
        session.close_window(window);
        EXPECT_EQ(viewer->wait_exit(10s), 0);
        return took;
    }

    static long long milliseconds(std::chrono::nanoseconds time)
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(time).count();
    }
};

// Each case starts as fast and as small as a normal start, within bounds
// that are generous for the machine but far below what decoding or keeping
// the declared picture would cost (a gigabyte and seconds for each).
TEST_F(CostTest, HugeDeclaredPicturesAndHugeFilesCostNoMoreThanWhatShows)
{
    using testing_support::solid_tile_file;
    const CostCase cases[] = {
        { "RLE8 32767 x 8191 that ends at once", { rle_that_ends_at_once(32767, 8191, 8) } },
        { "RLE4 16384 x 16384 that ends at once", { rle_that_ends_at_once(16384, 16384, 4) } },
        { "24-bit 16384 x 16384 without pixels", { header_only(16384, 16384, 24) } },
        { "32-bit 16384 x 16384 without pixels", { header_only(16384, 16384, 32) } },
        { "1-bit 16384 x 16384 without pixels", { header_only(16384, 16384, 1) } },
        { "top-down 24-bit 16384 x 16384", { header_only(16384, -16384, 24) } },
        { "three of them",
            { rle_that_ends_at_once(32767, 8191, 8), header_only(16384, 16384, 24), header_only(16384, -16384, 32) } },
        { "a 60 x 60 tile followed by 2 GiB of holes", { solid_tile_file(0x336699) }, std::uint64_t { 1 } << 31 },
    };
    const long server_before = peak_memory_mib(session.server_pid());
    // Generous for two busy cores, and far below what decoding the
    // declared pictures would take.
    const std::chrono::nanoseconds bound = 5 * normal_start() + 2s;
    for (const CostCase& c : cases) {
        SCOPED_TRACE(c.name);
        ViewerFolder folder("cost");
        expect_within_bounds(fill_viewer_folder(folder, c), c.name, bound);
    }
    EXPECT_LT(peak_memory_mib(session.server_pid()) - server_before, 40) << "the X server grew";
}

// The least a walk over a file's bytes costs: reading them, as often as the
// viewer has to.
std::chrono::nanoseconds time_to_read(const fs::path& path, int times)
{
    std::vector<char> buffer(1 << 20);
    auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < times; ++i) {
        std::ifstream file(path, std::ios::binary);
        while (file.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || file.gcount() > 0) {
        }
    }
    return std::chrono::steady_clock::now() - started;
}

// Three tiles whose RLE streams run on as far as the reader walks (its cap,
// 64 MiB) past what shows: the part the viewer keeps is the last stored
// rows, so each stream is walked to its end, and the walk must cost no
// more than a few passes over the bytes, measured beside it. They are one
// file three times, written once. A stream that goes on past the cap fails
// as not valid, with no walk to its end.
class HeavyCostTest : public CostTest { };

constexpr long MIB_BELOW_THE_CAP = 63;

TEST_F(HeavyCostTest, ThreeTilesWithRunLengthStreamsAtTheCapShowWithinTheBound)
{
    using namespace testing_support;
    const struct {
        const char* name;
        const std::vector<std::uint8_t>& filler;
        int bits = 8;
        // Passes over the bytes the walk may cost: encoded runs and deltas
        // are passed a word at a time, absolute runs go through the walk one
        // by one (about fifteen passes' worth for RLE4's shortest).
        int passes = 4;
    } cases[] = { { "runs past the row end", RUNS_PAST_THE_ROW_END },
        { "deltas that move nowhere", DELTAS_THAT_MOVE_NOWHERE },
        { "absolute runs of three pixels", SHORT_ABSOLUTE_RUNS, 8, 32 },
        { "RLE4 absolute runs of three pixels", SHORT_ABSOLUTE_RUNS_RLE4, 4, 32 },
        { "mixed runs", MIXED_RUNS, 8, 32 },
        { "RLE4 mixed runs", MIXED_RUNS_RLE4, 4, 32 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ViewerFolder folder("heavy-cost");
        std::string program = folder.copy_viewer();
        fs::create_directories(folder.path() / "images");
        fs::path tile = folder.path() / "images/0.bmp";
        ASSERT_TRUE(write_long_rle_tile(tile.string(), c.filler, MIB_BELOW_THE_CAP, c.bits));
        for (const char* other : { "images/1.bmp", "images/2.bmp" })
            fs::create_hard_link(tile, folder.path() / other);
        // Each floor is measured just before the start it bounds, under the
        // same load.
        std::chrono::nanoseconds reading = time_to_read(tile, 3);
        std::printf("  %-50s read three times in %5lld ms\n", "the tile's bytes", static_cast<long long>(milliseconds(reading)));
        expect_within_bounds(program, std::string("three tiles of 63 MiB of ") + c.name, normal_start() + c.passes * reading + 1s);
    }
}

TEST_F(HeavyCostTest, StreamPastTheCapFailsAsNotValid)
{
    ViewerFolder folder("past-the-cap");
    std::string program = folder.copy_viewer();
    fs::create_directories(folder.path() / "images");
    ASSERT_TRUE(testing_support::write_long_rle_tile(
        (folder.path() / "images/0.bmp").string(), testing_support::MIXED_RUNS, 2 * MIB_BELOW_THE_CAP));
    viewer = folder.launch_keeping_errors(session, program);
    Window box = session.wait_for_window([this](Window w) { return session.title(w) == "mapview"; }, 60s);
    ASSERT_NE(box, None) << "no error box";
    dismiss_box(box);
    Window window = wait_for_main_window();
    ASSERT_NE(window, None);
    session.close_window(window);
    EXPECT_EQ(viewer->wait_exit(10s), 0);
}

}
