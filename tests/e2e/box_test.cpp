// SPDX-License-Identifier: MIT
// The error box as a user reads it: its text and its OK button show with
// any font set-up, and a long message makes a box that is wholly on the
// screen, whose OK button can be pressed. Its font machinery is loaded for
// it, not at every start.
#include "viewer_folder.h"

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
    EXPECT_TRUE(maps_library(viewer->pid(), "libXft.so.2")) << "the box's text is not Xft's";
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
    for (const char* library : { "libXft.so.2", "libfontconfig.so.1", "libfreetype.so.6" })
        EXPECT_FALSE(maps_library(viewer->pid(), library)) << library;
}

INSTANTIATE_TEST_SUITE_P(BoxTest, BoxTest,
    ::testing::Values(BoxCase { "short path", 0, true }, BoxCase { "path 300 characters deep", 300, true },
        BoxCase { "no font fontconfig can find", 0, false },
        BoxCase { "deep path, no font fontconfig can find", 300, false }));

}
