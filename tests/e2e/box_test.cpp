// SPDX-License-Identifier: MIT
// The error box as a user reads it: its text and its OK button show with
// any font set-up, text in any script shows as Pango lays it out, and a
// long message makes a box that is wholly on the screen, whose OK button
// can be pressed. Its text machinery is loaded for it, not at every start.
#include "viewer_folder.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>

namespace {

using namespace e2e;
namespace fs = std::filesystem;

struct BoxCase {
    const char* name;
    int folder_depth; // characters of folders between the test's folder and the viewer
    bool fonts_found; // or an empty fontconfig configuration
};

void PrintTo(const BoxCase& c, std::ostream* out) { *out << c.name; }

// Whether a running process has a library of this name mapped.
bool maps_library(pid_t pid, const std::string& name)
{
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.find("/" + name) != std::string::npos)
            return true;
    }
    return false;
}

class BoxTest : public ViewerTest, public ::testing::WithParamInterface<BoxCase> {
protected:
    // Dark pixels (text, whatever its font) in a part of the box.
    static int dark_pixels(const std::vector<std::uint32_t>& pixels, int width, int left, int top, int right,
        int bottom)
    {
        int dark = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                std::uint32_t p = pixels[static_cast<std::size_t>(y * width + x)];
                if ((p >> 16 & 0xFF) < 0x60 && (p >> 8 & 0xFF) < 0x60 && (p & 0xFF) < 0x60)
                    ++dark;
            }
        }
        return dark;
    }
};

TEST_P(BoxTest, TextAndButtonShowAndTheBoxFitsTheScreen)
{
    const BoxCase& c = GetParam();
    ViewerFolder folder("box");
    fs::path deep;
    for (int length = 0; length < c.folder_depth; length += 50)
        deep /= std::string(49, static_cast<char>('a' + length / 50 % 26));
    fs::create_directories(folder.path() / deep);
    std::string program = folder.copy_viewer((deep / "mapview").string());
    std::vector<std::string> environment;
    if (!c.fonts_found) {
        fs::path empty = folder.path() / "fonts.conf";
        std::ofstream(empty) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
        environment.push_back("FONTCONFIG_FILE=" + empty.string());
    }
    viewer = session.launch(program, environment);
    Window box = session.wait_for_window([this](Window w) { return session.title(w) == "mapview"; });
    ASSERT_NE(box, None);
    Geometry g = session.client_geometry(box);
    EXPECT_GE(g.x, 0);
    EXPECT_GE(g.y, 0);
    EXPECT_LE(g.x + g.width, SCREEN_WIDTH);
    EXPECT_LE(g.y + g.height, SCREEN_HEIGHT);
    // The layout: the text right of the sign, the button at the bottom right.
    constexpr int TEXT_LEFT = 70, MARGIN = 10, BUTTON_WIDTH = 90, BUTTON_HEIGHT = 25;
    int button_top = g.height - MARGIN - BUTTON_HEIGHT, button_left = g.width - MARGIN - BUTTON_WIDTH;
    int text = 0, label = 0;
    // The box paints itself once the server has shown it.
    session.wait_until(
        [&] {
            std::vector<std::uint32_t> pixels = session.capture(box, g.width, g.height);
            text = dark_pixels(pixels, g.width, TEXT_LEFT, MARGIN, g.width - MARGIN, button_top - MARGIN);
            label = dark_pixels(
                pixels, g.width, button_left + 4, button_top + 4, g.width - MARGIN - 4, g.height - MARGIN - 4);
            return text > c.folder_depth && label > 10;
        },
        5s);
    EXPECT_GT(text, c.folder_depth) << "no text";
    EXPECT_GT(label, 10) << "no OK on the button";
    EXPECT_TRUE(maps_library(viewer->pid(), "mapview-box-text.so")) << "the box's text module is not loaded";
    // OK is pressed with the pointer: the box goes and the window opens.
    session.move_pointer(g.x + button_left + BUTTON_WIDTH / 2, g.y + button_top + BUTTON_HEIGHT / 2);
    session.button(1, true);
    session.button(1, false);
    Window window = wait_for_main_window();
    ASSERT_NE(window, None);
    EXPECT_EQ(session.find_viewable([this](Window w) { return session.title(w) == "mapview"; }), None);
    session.close_window(window);
    EXPECT_EQ(viewer->wait_exit(10s), 0);
}

TEST_F(ViewerTest, StartWithoutABoxLoadsNoFontMachinery)
{
    ASSERT_NE(start_showing_status(), None);
    for (const char* library : { "mapview-box-text.so", "libpango-1.0.so.0", "libharfbuzz.so.0", "libXft.so.2",
             "libfontconfig.so.1", "libfreetype.so.6" })
        EXPECT_FALSE(maps_library(viewer->pid(), library)) << library;
}

// The ink of a text in a picture, as points from its top-left ink: the
// pixels at least half as dark as the background is light.
std::vector<std::pair<int, int>> ink(const std::vector<std::uint32_t>& pixels, int width, int height,
    double background)
{
    std::vector<std::pair<int, int>> points;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t p = pixels[static_cast<std::size_t>(y * width + x)];
            double grey = ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) / 3.0;
            if ((background - grey) / background > 0.5)
                points.emplace_back(x, y);
        }
    }
    if (points.empty())
        return points;
    int left = points.front().first, top = points.front().second;
    for (const auto& [x, y] : points) {
        left = std::min(left, x);
        top = std::min(top, y);
    }
    for (auto& [x, y] : points) {
        x -= left;
        y -= top;
    }
    std::sort(points.begin(), points.end());
    return points;
}

// Whether fontconfig has a font for a character (as hexadecimal).
bool font_covers(const std::string& character)
{
    std::string command = "fc-list ':charset=" + character + "' family";
    FILE* list = ::popen(command.c_str(), "r");
    if (!list)
        return false;
    char line[256];
    bool found = std::fgets(line, sizeof line, list) != nullptr;
    ::pclose(list);
    return found;
}

class BoxScriptsTest : public ViewerTest {
protected:
    // The same text as Pango's own tool draws it with Xft, in the box's
    // face, size and wrapping, in a window of its own: its pixels. Drawn
    // before anything else shows, its window is the only one.
    std::vector<std::uint32_t> pango_view_reference(const std::string& text, int& width, int& height)
    {
        // Ended, and its window gone, when this returns.
        std::unique_ptr<ChildProcess> tool = session.launch("/usr/bin/pango-view", {},
            { "--backend=xft", "--font=sans-serif 14px", "--pixels", "--width=480", "--wrap=word-char", "--margin=0",
                "--text=" + text });
        Window window = session.wait_for_window([](Window) { return true; }, 30s);
        std::vector<std::uint32_t> pixels;
        if (window == None) {
            ADD_FAILURE() << "pango-view (pango1.0-tools) showed no window";
            return pixels;
        }
        Geometry g = session.client_geometry(window);
        width = g.width;
        height = g.height;
        session.wait_until(
            [&] {
                pixels = session.capture(window, width, height);
                return !ink(pixels, width, height, 255.0).empty();
            },
            5s);
        return pixels;
    }
};

// A folder named in Chinese, Arabic and Hebrew: its path in the box shows
// every character in a font that has it, the Arabic joined and both
// right-to-left runs in their order, as Pango's own tool draws the text.
TEST_F(BoxScriptsTest, PathInAnyScriptShowsAsPangoDrawsIt)
{
    for (const char* character : { "5730", "62e", "5de" })
        ASSERT_TRUE(font_covers(character)) << "no font has U+" << character << " (fonts-droid-fallback, fonts-dejavu-core)";
    ViewerFolder folder("scripts");
    const std::string name = "\u5730\u56FE \u062E\u0631\u064A\u0637\u0629 \u05DE\u05E4\u05D4";
    fs::create_directories(folder.path() / name);
    const std::string text = "Cannot open file \"" + (folder.path() / name / "images" / "0.bmp").string()
        + "\". No such file or directory.";
    int reference_width = 0, reference_height = 0;
    std::vector<std::uint32_t> reference = pango_view_reference(text, reference_width, reference_height);
    std::vector<std::pair<int, int>> expected = ink(reference, reference_width, reference_height, 255.0);
    ASSERT_FALSE(expected.empty());
    viewer = session.launch(folder.copy_viewer((fs::path(name) / "mapview").string()));
    Window box = session.wait_for_window([this](Window w) { return session.title(w) == "mapview"; });
    ASSERT_NE(box, None);
    // The text's area: right of the sign, above the button.
    constexpr int TEXT_LEFT = 70, MARGIN = 10, BUTTON_HEIGHT = 25;
    Geometry g = session.client_geometry(box);
    const int width = g.width - TEXT_LEFT - MARGIN, height = g.height - 3 * MARGIN - BUTTON_HEIGHT;
    std::vector<std::pair<int, int>> seen, both;
    auto text_area = [&] {
        std::vector<std::uint32_t> pixels = session.capture(box, g.width, g.height);
        std::vector<std::uint32_t> area;
        for (int y = MARGIN; y < MARGIN + height; ++y) {
            for (int x = TEXT_LEFT; x < TEXT_LEFT + width; ++x)
                area.push_back(pixels[static_cast<std::size_t>(y * g.width + x)]);
        }
        return area;
    };
    // The box paints itself once the server has shown it.
    EXPECT_TRUE(session.wait_until([&] { return !(seen = ink(text_area(), width, height, 240.0)).empty(); }, 5s));
    std::set_intersection(seen.begin(), seen.end(), expected.begin(), expected.end(), std::back_inserter(both));
    // Where each glyph lies, not how its edges are smoothed: nine in ten of
    // the points of both are the same.
    double overlap = static_cast<double>(both.size()) / static_cast<double>(seen.size() + expected.size() - both.size());
    EXPECT_GE(overlap, 0.9) << seen.size() << " points seen, " << expected.size() << " drawn by pango-view";
}

// On a screen of 320 × 240 the box of a long message is wholly on it.
class SmallScreenTest : public ViewerTest {
protected:
    SmallScreenTest()
        : ViewerTest(ServerOptions { .width = 320, .height = 240 })
    {
    }
};

TEST_F(SmallScreenTest, BoxStaysOnTheScreen)
{
    ViewerFolder folder("small");
    fs::path deep;
    for (int length = 0; length < 300; length += 50)
        deep /= std::string(49, static_cast<char>('a' + length / 50));
    fs::create_directories(folder.path() / deep);
    viewer = session.launch(folder.copy_viewer((deep / "mapview").string()));
    Window box = session.wait_for_window([this](Window w) { return session.title(w) == "mapview"; });
    ASSERT_NE(box, None);
    Geometry g = session.client_geometry(box);
    EXPECT_GE(g.x, 0);
    EXPECT_GE(g.y, 0);
    EXPECT_LE(g.x + g.width, 320);
    EXPECT_LE(g.y + g.height, 240);
}

INSTANTIATE_TEST_SUITE_P(BoxTest, BoxTest,
    ::testing::Values(BoxCase { "short path", 0, true }, BoxCase { "path 300 characters deep", 300, true },
        BoxCase { "no font fontconfig can find", 0, false },
        BoxCase { "deep path, no font fontconfig can find", 300, false }));

}
