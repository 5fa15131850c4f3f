// SPDX-License-Identifier: MIT
// Decoding whole 4096 x 4096 files from disk (page cache warm) into fresh
// memory, as the program does: the program's reader beside stb_image,
// asked for the same four bytes a pixel, and Wuffs where it was built. The
// whole-process comparison (compare-decoders) is the one users meet; this
// one shows the decoders alone, without process start and exit.
#include "bench_pictures.h"
#include "bmp/bmp_decode.h"
#include "bmp_files/open_file.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <stb/stb_image.h>
#include <unistd.h>

#ifdef HAVE_WUFFS
#include "wuffs_decode_file.h"
#endif

namespace {

namespace fs = std::filesystem;

// Times each decoder on the same set of bitmap files. Registration asks for the picture names,
// which writes the files before any timing starts, and gives each benchmark the index of its
// picture. A benchmark turns the index into a path once, then opens and decodes the file anew in
// each iteration, so reading, allocating and freeing count towards the time.
constexpr int SIZE = 4096;

// The pictures, written once into a folder that goes with the process.
class PictureFolder {
public:
    // The process id in the folder's name keeps benchmarks running side by side from overwriting
    // or removing each other's files.
    PictureFolder()
        : m_folder(fs::temp_directory_path() / ("mapview-bench-" + std::to_string(::getpid())))
    {
        fs::create_directories(m_folder);
        for (const bench::BenchPicture& picture : bench::make_bench_pictures(SIZE)) {
            // The stream is a temporary, so it is flushed and closed at the end of this statement,
            // before anything reads the file.
            std::ofstream(m_folder / (picture.name + ".bmp"), std::ios::binary)
                .write(reinterpret_cast<const char*>(picture.bytes.data()), static_cast<std::streamsize>(picture.bytes.size()));
            m_names.push_back(picture.name);
        }
    }
    ~PictureFolder() { fs::remove_all(m_folder); }
    std::string path(std::size_t index) const { return (m_folder / (m_names.at(index) + ".bmp")).string(); }
    const std::vector<std::string>& names() const { return m_names; }

private:
    fs::path m_folder;
    std::vector<std::string> m_names;
};

// The folder is written on the first call and removed when statics are destroyed, after main
// returns; later calls reuse it.
const PictureFolder& pictures()
{
    static const PictureFolder folder;
    return folder;
}

void decode_ours(benchmark::State& state, std::size_t index)
{
    std::string path = pictures().path(index);
    for (auto _ : state) {
        bmp::OpenedFile file = bmp::open_file(path);
        bmp::DecodeResult result = bmp::decode(*file.source);
        if (result.error)
            state.SkipWithError(bmp::failure_message(result.error.kind));
        benchmark::DoNotOptimize(result.picture.pixels.data());
    }
    // An item is a pixel, 16777216 a picture. The 64-bit iteration count comes first, since the
    // product passes the range of int at 128 iterations.
    state.SetItemsProcessed(state.iterations() * SIZE * SIZE);
}

void decode_stb(benchmark::State& state, std::size_t index)
{
    std::string path = pictures().path(index);
    for (auto _ : state) {
        int width, height, channels;
        stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
        // SkipWithError does not leave the loop by itself, hence the break.
        if (!pixels) {
            state.SkipWithError(stbi_failure_reason());
            break;
        }
        benchmark::DoNotOptimize(pixels);
        stbi_image_free(pixels);
    }
    state.SetItemsProcessed(state.iterations() * SIZE * SIZE);
}

#ifdef HAVE_WUFFS
// The pixels are freed inside the call, so only the failure text comes back to check. The call
// reads through a static buffer, so this must stay on one thread.
void decode_wuffs(benchmark::State& state, std::size_t index)
{
    std::string path = pictures().path(index);
    for (auto _ : state) {
        std::uint32_t width, height;
        if (const char* failure = wuffs_decode_file(path.c_str(), &width, &height)) {
            state.SkipWithError(failure);
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * SIZE * SIZE);
}
#endif

void register_all()
{
    const std::vector<std::string>& names = pictures().names();
    for (std::size_t i = 0; i < names.size(); ++i) {
        benchmark::RegisterBenchmark(("ours/" + names[i]).c_str(), decode_ours, i)->Unit(benchmark::kMillisecond);
        // stb_image does not decode run-length bitmaps, so names that start with "rle" get no stb
        // row; renaming those pictures would break this test.
        if (names[i].rfind("rle", 0) != 0)
            benchmark::RegisterBenchmark(("stb/" + names[i]).c_str(), decode_stb, i)->Unit(benchmark::kMillisecond);
#ifdef HAVE_WUFFS
        benchmark::RegisterBenchmark(("wuffs/" + names[i]).c_str(), decode_wuffs, i)->Unit(benchmark::kMillisecond);
#endif
    }
}

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    register_all();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
