// SPDX-License-Identifier: MIT
// The reader against BMP Suite: every good file matches its independent
// reference picture; every questionable and bad file has its outcome here.
#include "bmp/bmp_decode.h"
#include "file_bytes.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <stb/stb_image.h>

namespace {

namespace fs = std::filesystem;
using bmp::Failure;

// Manifest paths and reference names are both joined to this folder, so a file is known everywhere
// else by its relative name, such as "q/pal2.bmp".
const fs::path SUITE = BMPSUITE_DIR;

// Match wants a picture whose colours agree with a reference. Load wants a picture of consistent
// size, with its colours left uncompared. Fail wants the decoder to report one particular kind of
// failure.
enum class Outcome { Match, Load, Fail };

// The helpers below fill this by position, so reordering the members breaks them. Which members
// count depends on the outcome: failure is read for Fail alone, reference and tolerance for Match
// alone.
struct Expectation {
    Outcome outcome;
    Failure failure = Failure::None;
    const char* reference = nullptr; // html/ picture to match; the manifest's first one when null
    // Printed when a file that should give a picture is refused; for refused files it serves only
    // as a note in the table.
    const char* reason = "";
    // The largest channel difference from the reference that is allowed:
    // some channels wider or narrower than 8 bits differ by the rounding of
    // their scaling.
    int tolerance = 0;
};

// Leaves tolerance at 0, so each compared channel must be equal. Called with no arguments, it is
// also the default for good files that have no entry in the table.
Expectation match(const char* reference = nullptr, const char* reason = "")
{
    return { Outcome::Match, Failure::None, reference, reason };
}
// A match within 1 of the reference.
Expectation rounded(const char* reason = "") { return { Outcome::Match, Failure::None, nullptr, reason, 1 }; }
Expectation load(const char* reason) { return { Outcome::Load, Failure::None, nullptr, reason }; }
// The kind must be the very one given: a file refused for another kind of failure fails the test
// too.
Expectation refuse(Failure kind, const char* reason) { return { Outcome::Fail, kind, nullptr, reason }; }

// One line per questionable and bad file: what the reader does and why.
const std::map<std::string, Expectation> EXPECTED = {
    { "q/pal1huffmsb.bmp", refuse(Failure::InvalidImage, "compression 3 is bit fields, which 1 bit cannot have") },
    { "q/pal1p1.bmp", match(nullptr, "index 1 lies past the one-entry table: black") },
    { "q/pal2.bmp", refuse(Failure::InvalidImage, "2 bits per pixel is not a desktop depth") },
    { "q/pal2color.bmp", refuse(Failure::InvalidImage, "2 bits per pixel is not a desktop depth") },
    { "q/pal4rlecut.bmp", match("html/pal4rlecut-b.png", "skipped pixels are black") },
    { "q/pal4rletrns.bmp", match("html/pal4rletrns-b.png", "skipped pixels are black") },
    { "q/pal8offs.bmp", match(nullptr, "the pixel offset is followed") },
    { "q/pal8os2-hs.bmp", match() },
    { "q/pal8os2-sz.bmp", match() },
    { "q/pal8os2sp.bmp", match(nullptr, "the short table's length comes from the pixel offset") },
    { "q/pal8os2v2-16.bmp", refuse(Failure::InvalidImage, "a 16-byte header is neither core nor info") },
    { "q/pal8os2v2-40sz.bmp", match() },
    { "q/pal8os2v2-sz.bmp", match(nullptr, "a 64-byte header reads as an info header") },
    { "q/pal8os2v2.bmp", match(nullptr, "a 64-byte header reads as an info header") },
    { "q/pal8oversizepal.bmp", refuse(Failure::InvalidImage, "300 colours is more than 8 bits allow") },
    { "q/pal8rlecut.bmp", match("html/pal8rlecut-b.png", "skipped pixels are black") },
    { "q/pal8rletrns.bmp", match("html/pal8rletrns-b.png", "skipped pixels are black") },
    { "q/rgb16-231.bmp", match() },
    { "q/rgb16-3103.bmp", match() },
    { "q/rgb16faketrns.bmp", match("html/rgb16.png", "the unused top bit is ignored") },
    { "q/rgb24jpeg.bmp", refuse(Failure::InvalidImage, "embedded JPEG is not read") },
    { "q/rgb24largepal.bmp", match(nullptr, "the unused table is skipped") },
    { "q/rgb24lprof.bmp", match() },
    { "q/rgb24png.bmp", refuse(Failure::InvalidImage, "embedded PNG is not read") },
    { "q/rgb24rle24.bmp", refuse(Failure::InvalidImage, "compression 4 does not fit 24 bits") },
    { "q/rgb32-111110.bmp", rounded("11- and 10-bit channels scale down with rounding") },
    { "q/rgb32-7187.bmp", rounded("7-, 18- and 7-bit channels scale with rounding") },
    { "q/rgb32-xbgr.bmp", match() },
    { "q/rgb32fakealpha.bmp", match("html/rgb24.png", "the unused byte is ignored") },
    { "q/rgb32h52.bmp", match() },
    { "q/rgba16-1924.bmp", match(nullptr, "alpha ignored: compared where the reference is opaque") },
    { "q/rgba16-4444.bmp", match(nullptr, "alpha ignored") },
    { "q/rgba16-5551.bmp", match(nullptr, "alpha ignored") },
    { "q/rgba32-1.bmp", match(nullptr, "alpha ignored") },
    { "q/rgba32-1010102.bmp", match(nullptr, "alpha ignored") },
    { "q/rgba32-2.bmp", match(nullptr, "alpha ignored") },
    { "q/rgba32-61754.bmp", rounded("alpha ignored; 6-, 17- and 5-bit channels scale with rounding") },
    { "q/rgba32-81284.bmp", rounded("alpha ignored; the 12-bit channel scales with rounding") },
    { "q/rgba32abf.bmp", match(nullptr, "alpha bit fields read like bit fields") },
    { "q/rgba32h56.bmp", match(nullptr, "alpha ignored") },
    { "q/rgba64.bmp", refuse(Failure::InvalidImage, "64 bits per pixel is not a depth of the format") },
    { "b/badbitcount.bmp", refuse(Failure::InvalidImage, "no such depth") },
    { "b/badbitssize.bmp", load("the image-size field is not needed and not read") },
    { "b/baddens1.bmp", load("densities play no part") },
    { "b/baddens2.bmp", load("densities play no part") },
    { "b/badfilesize.bmp", load("the file-size field is not read") },
    { "b/badheadersize.bmp", load("66 bytes is an info header of 40 bytes or more") },
    { "b/badpalettesize.bmp", refuse(Failure::InvalidImage, "colour table longer than 8 bits allow") },
    { "b/badplanes.bmp", refuse(Failure::InvalidImage, "planes is not 1") },
    { "b/badrle.bmp", load("runs are clipped to the picture") },
    { "b/badrle4.bmp", load("runs are clipped to the picture") },
    { "b/badrle4bis.bmp", load("runs are clipped to the picture") },
    { "b/badrle4ter.bmp", load("runs are clipped to the picture") },
    { "b/badrlebis.bmp", load("runs are clipped to the picture") },
    { "b/badrleter.bmp", load("runs are clipped to the picture") },
    { "b/badwidth.bmp", refuse(Failure::InvalidImage, "negative width") },
    { "b/pal8badindex.bmp", load("indices past the table are black") },
    { "b/reallybig.bmp", refuse(Failure::OutOfResources, "3000000 x 2000000 is over the limits") },
    { "b/rgb16-880.bmp", load("no blue mask: blue is 0") },
    { "b/rletopdown.bmp", refuse(Failure::InvalidImage, "RLE cannot be top-down") },
    { "b/shortfile.bmp", load("pixel data cut short: the rest is black") },
};

struct ManifestRow {
    std::string path, reference;
};

// Reads the tab-separated manifest into one row per line. A manifest that cannot be opened gives
// no rows, which the caller's check on the row count catches.
std::vector<ManifestRow> read_manifest()
{
    std::vector<ManifestRow> rows;
    std::ifstream manifest(SUITE / "manifest.tsv");
    std::string line;
    // The first line is dropped and never becomes a row.
    std::getline(manifest, line);
    while (std::getline(manifest, line)) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        // Each tab ends a field, and two tabs in a row give an empty one, so later columns keep
        // their index. With "a", tab, tab, "b", start goes 0, 2, 3 and the loop collects "a" and
        // "".
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            fields.push_back(line.substr(start, tab - start));
        // The last field has no tab after it, so the loop leaves it over.
        fields.push_back(line.substr(start));
        // Field 7 may list several references separated by semicolons, and the first is kept:
        // "x.png;y.png" gives "x.png". Without a semicolon, find returns npos and substr keeps the
        // whole field.
        rows.push_back({ fields[0], fields[7].substr(0, fields[7].find(';')) });
    }
    return rows;
}

// Largest channel difference where the reference is opaque; -1 when the
// sizes differ.
int largest_difference(const bmp::Picture& picture, const fs::path& reference)
{
    int width, height, channels;
    // The final 4 makes stb_image deliver RGBA whatever the file holds, which the stride of 4
    // below relies on; channels receives the file's own count and is not used.
    stbi_uc* pixels = stbi_load(reference.string().c_str(), &width, &height, &channels, 4);
    // A reference that cannot be read gives -1 as well, so the caller reports it like a difference
    // in size.
    if (!pixels)
        return -1;
    int worst = 0;
    if (width != picture.width || height != picture.height) {
        // Set rather than returned, so that the reference pixels are still freed below.
        worst = -1;
    } else {
        for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
            const stbi_uc* want = pixels + 4 * i;
            // Decoded pixels carry no alpha to compare, so any reference pixel that is even partly
            // transparent is left out.
            if (want[3] != 255)
                continue;
            std::uint32_t have = picture.pixels[i];
            // The shift is 16, 8, 0 for red, green, blue. 0x00FF8040 against 255, 127, 64 differs
            // by 0, 1, 0, so worst becomes 1: enough to fail match() but not rounded(). The cast
            // to int comes before the subtraction because an unsigned one would wrap below zero.
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(static_cast<int>((have >> (16 - 8 * c)) & 0xFF) - want[c]));
        }
    }
    stbi_image_free(pixels);
    return worst;
}

// One test walks the whole manifest. A failed EXPECT lets the walk go on, while a failed ASSERT
// ends it, leaving the files after that one untried.
TEST(BmpSuite, EveryFileHasItsExpectedOutcome)
{
    // The empty path is tested first: joined to it, "manifest.tsv" would be looked up in the
    // current folder.
    if (SUITE.empty() || !fs::exists(SUITE / "manifest.tsv"))
        GTEST_SKIP() << BMPSUITE_HINT;
    std::vector<ManifestRow> rows = read_manifest();
    // Without this, an empty or truncated manifest would pass with few files tried or none.
    ASSERT_GT(rows.size(), 80u) << "a short manifest under " << SUITE;
    for (const ManifestRow& row : rows) {
        SCOPED_TRACE(row.path);
        bool good = row.path.starts_with("g/");
        auto found = EXPECTED.find(row.path);
        // Only files under g/ may lack an entry; any other file added to the suite needs a line in
        // EXPECTED first.
        ASSERT_TRUE(good || found != EXPECTED.end()) << "no expectation for " << row.path;
        // An entry wins even for a good file.
        Expectation want = found != EXPECTED.end() ? found->second : match();
        std::vector<std::uint8_t> bytes = testing_support::read_file_bytes(SUITE / row.path);
        bmp::DecodeResult result = bmp::decode(bytes);
        if (want.outcome == Outcome::Fail) {
            EXPECT_EQ(result.error.kind, want.failure) << "have " << bmp::failure_message(result.error.kind);
            continue;
        }
        ASSERT_FALSE(result.error) << "have " << bmp::failure_message(result.error.kind) << " ("
                                   << result.error.reason << "), want a picture: " << want.reason;
        const bmp::Picture& picture = result.picture;
        // largest_difference indexes the reference by the picture's pixel count, so that count
        // must agree with width and height before it is called.
        ASSERT_EQ(picture.pixels.size(), static_cast<std::size_t>(picture.width) * picture.height);
        if (want.outcome == Outcome::Load)
            continue;
        std::string reference = want.reference ? want.reference : row.reference;
        EXPECT_LE(largest_difference(picture, SUITE / reference), want.tolerance) << "against " << reference;
        // Needed beside the check above, which a result of -1 would pass, being below every
        // tolerance.
        EXPECT_GE(largest_difference(picture, SUITE / reference), 0) << "size differs from " << reference;
    }
}

}
