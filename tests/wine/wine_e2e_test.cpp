// SPDX-License-Identifier: MIT
// The Windows build under Wine, driven as the X11 build's end-to-end tests
// drive it: XTest input, the title, the client area's pixels against the
// tiles as stb_image reads them, and Windows' own account of its windows.
#include "tiles_seen.h"
#include "viewer_folder.h"
#include "wine_viewer.h"

#include <regex>

namespace {

using namespace wine;
namespace fs = std::filesystem;

constexpr int LEFT_BUTTON = 1, MIDDLE_BUTTON = 2, RIGHT_BUTTON = 3;

// Windows' window styles the dialog frame is made of, and those it lacks.
constexpr unsigned long WS_CAPTION = 0x00C00000, WS_SYSMENU = 0x00080000, WS_THICKFRAME = 0x00040000,
                        WS_MINIMIZEBOX = 0x00020000, WS_MAXIMIZEBOX = 0x00010000, WS_EX_DLGMODALFRAME = 0x1;

class WineTest : public WineViewerTest {
protected:
    // Window-relative pointer position, as the title reports it.
    void move(Window window, int x, int y)
    {
        Geometry client = session.client_geometry(window);
        session.move_pointer(client.x + x, client.y + y);
    }
    void expect_title(Window window, const std::string& want)
    {
        EXPECT_EQ(session.wait_for_title(window, [&](const std::string& t) { return t == want; }), want);
    }
    bool shows_tiles(Window window, int mx, int my)
    {
        return cells_seen(session.capture(window, 480, 480), mx, my).all_tiles();
    }
};

TEST_F(WineTest, DialogFrameAtItsPlaceShowsTheTilesAndTheTaskbarEntryKeepsTheTitle)
{
    Window window = start_showing_status();
    ASSERT_NE(window, None);
    std::optional<WindowFacts> form = facts_of("MapviewForm");
    ASSERT_TRUE(form) << diagnosis();
    EXPECT_EQ(form->left, LEFT);
    EXPECT_EQ(form->top, TOP);
    EXPECT_EQ(form->client_width, 480);
    EXPECT_EQ(form->client_height, 480);
    EXPECT_EQ(form->style & (WS_CAPTION | WS_SYSMENU), WS_CAPTION | WS_SYSMENU);
    EXPECT_EQ(form->style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0u);
    EXPECT_EQ(form->extended_style & WS_EX_DLGMODALFRAME, WS_EX_DLGMODALFRAME);
    EXPECT_TRUE(is_status_line(form->title)) << form->title;
    // Wine's X window is the client area, where Windows says it is.
    Geometry client = session.client_geometry(window);
    EXPECT_EQ(client.x, form->client_x);
    EXPECT_EQ(client.y, form->client_y);
    EXPECT_EQ(client.width, 480);
    EXPECT_EQ(client.height, 480);
    EXPECT_TRUE(session.wait_until([&] { return shows_tiles(window, 0, 0); }, 5s));
    EXPECT_EQ(expect_cells_are_tiles(session.capture(window, 480, 480), 0, 0), 8 * 8);
    std::optional<WindowFacts> entry = facts_of("MapviewApplication");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->title, "mapview");
    EXPECT_TRUE(entry->visible);
}

// Left drags scroll, clamp and go on outside the window under capture; a
// right or middle press takes no capture.
TEST_F(WineTest, DragsWithEachButton)
{
    Window window = start_showing_status();
    ASSERT_NE(window, None);
    move(window, 200, 200);
    session.button(LEFT_BUTTON, true);
    move(window, 230, 190);
    expect_title(window, status_line(230, 190, 0, 10));
    move(window, 100, 100);
    expect_title(window, status_line(100, 100, 120, 100));
    move(window, 100, -60);
    expect_title(window, status_line(100, -60, 120, 120));
    move(window, 600, -60);
    expect_title(window, status_line(600, -60, 0, 120));
    session.button(LEFT_BUTTON, false);
    move(window, 100, 100);
    expect_title(window, status_line(100, 100, 0, 120));
    EXPECT_TRUE(session.wait_until([&] { return shows_tiles(window, 0, 120); }, 5s));

    for (int button : { RIGHT_BUTTON, MIDDLE_BUTTON }) {
        SCOPED_TRACE(button);
        move(window, 200, 200);
        expect_title(window, status_line(200, 200, 0, 120));
        session.button(button, true);
        move(window, 150, 250);
        expect_title(window, status_line(150, 250, 50, 70));
        // Outside the window nothing is delivered, the release neither.
        move(window, -50, 250);
        session.button(button, false);
        move(window, 140, 250);
        expect_title(window, status_line(140, 250, 60, 70));
        // A left press and release end it. (Each press is seen to take
        // effect before its release: Wine may deliver a release that
        // follows its press at once after the moves that follow both.)
        session.button(LEFT_BUTTON, true);
        move(window, 200, 200);
        expect_title(window, status_line(200, 200, 0, 120));
        session.button(LEFT_BUTTON, false);
        move(window, 150, 250);
        expect_title(window, status_line(150, 250, 0, 120));
    }
}

// The window manager's close and the end of the session are the normal
// shutdown.
TEST_F(WineTest, CloseAndTheSessionsEndEndWithExitCodeZero)
{
    for (const char* way : { "close", "end-session" }) {
        SCOPED_TRACE(way);
        Window window = start_showing_status();
        ASSERT_NE(window, None);
        if (std::string(way) == "close")
            session.close_window(window);
        else
            tell_windows(way);
        EXPECT_EQ(viewer->wait_exit(30s), 0) << diagnosis();
        prefix().end_all();
    }
}

// Minimised from the taskbar the window hides, and the ticks go on;
// restored it shows the tiles again at the next tick.
TEST_F(WineTest, MinimiseAndRestoreFromTheTaskbar)
{
    Window window = start_showing_status();
    ASSERT_NE(window, None);
    tell_windows("minimise");
    EXPECT_TRUE(session.wait_until([&] { return session.find_viewable([&](Window w) { return w == window; }) == None; }, 10s));
    std::optional<WindowFacts> hidden = facts_of("MapviewForm");
    ASSERT_TRUE(hidden);
    EXPECT_FALSE(hidden->visible);
    tell_windows("restore");
    EXPECT_TRUE(session.wait_until([&] { return session.find_viewable([&](Window w) { return w == window; }) != None; }, 10s));
    EXPECT_TRUE(session.wait_until([&] { return shows_tiles(window, 0, 0); }, 5s)) << diagnosis();
}

// A folder named outside ASCII works, and the title comes from the
// program's file name.
TEST_F(WineTest, RunsFromAFolderNamedOutsideAsciiUnderTheTitleOfItsName)
{
    ViewerFolder folder("Karten \u00fcber \u6587\u5b57");
    folder.copy_tiles();
    Window window = start_showing_status(folder.copy_viewer("VIEWER.EXE"));
    ASSERT_NE(window, None);
    EXPECT_TRUE(session.wait_until([&] { return shows_tiles(window, 0, 0); }, 5s)) << diagnosis();
    std::optional<WindowFacts> entry = facts_of("MapviewApplication");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->title, "Viewer");
}

// A tile that cannot be loaded: the box, captioned with the application
// title, before the window; after OK the window shows tile 0 everywhere,
// since the map was never drawn.
TEST_F(WineTest, TileThatCannotBeLoadedShowsTheBoxThenTileZero)
{
    const struct {
        const char* name;
        std::vector<std::uint8_t> tile1; // empty: no file
        std::vector<std::string> texts; // Windows' wording, or Wine's
    } cases[] = {
        { "missing", {}, { "The system cannot find the file specified.", "File not found." } },
        { "bad", { 'B', 'M', 0, 0, 0 }, { "Stream read error." } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ViewerFolder folder("wine-tiles");
        folder.copy_tiles();
        fs::remove(folder.path() / "images" / "1.bmp");
        if (!c.tile1.empty())
            folder.write_tile(1, c.tile1);
        launch(folder.copy_viewer("mapview.exe"));
        std::optional<WindowFacts> box = wait_for_box();
        ASSERT_TRUE(box) << diagnosis();
        EXPECT_EQ(box->title, "mapview");
        // The ticks go on inside the box's loop: the hidden window's title
        // is the status line before the window has ever been shown.
        std::optional<WindowFacts> form = wait_for_retitled("MapviewForm", "Form1", 10s);
        EXPECT_TRUE(form && is_status_line(form->title)) << (form ? form->title : "no new title");
        EXPECT_FALSE(form && form->visible);
        std::string path = "Z:" + (folder.path() / "images" / "1.bmp").string();
        std::replace(path.begin(), path.end(), '/', '\\');
        bool named = false;
        for (const std::string& text : c.texts) {
            std::string want = c.tile1.empty() ? "Cannot open file \"" + path + "\". " + text : text;
            named = named || box->text == want;
        }
        EXPECT_TRUE(named) << box->text;
        dismiss(*box);
        Window window = session.wait_for_window([&](Window w) { return is_main_window(w); }, 30s);
        ASSERT_NE(window, None) << diagnosis();
        EXPECT_TRUE(session.wait_until(
            [&] {
                std::vector<std::uint32_t> pixels = session.capture(window, 480, 480);
                const TilePixels& zero = expected_tiles()[0];
                for (int y = 0; y < 480; ++y) {
                    for (int x = 0; x < 480; ++x) {
                        if (pixels.size() != 480u * 480u || pixels[y * 480 + x] != zero.pixels[(y % 60) * 60 + x % 60])
                            return false;
                    }
                }
                return true;
            },
            5s));
        viewer.reset();
        prefix().end_all();
    }
}

// At 120 pixels per inch "0" of the form's font is 16 pixels high, and the
// client area 480 x 16 / 13 = 591 pixels square; the place stays.
TEST_F(WineTest, ClientAreaScalesWithTheSystemsResolution)
{
    static constexpr const char* DESKTOP = "HKCU\\Control Panel\\Desktop";
    ASSERT_EQ(prefix().run("", { "reg", "add", DESKTOP, "/v", "LogPixels", "/t", "REG_DWORD", "/d", "120", "/f" }).exit_code, 0);
    struct Restore {
        ~Restore()
        {
            prefix().end_all();
            prefix().run("", { "reg", "delete", DESKTOP, "/v", "LogPixels", "/f" });
            prefix().end_all();
        }
    } restore;
    prefix().end_all();
    Window window = start_showing_status();
    ASSERT_NE(window, None);
    std::optional<WindowFacts> form = facts_of("MapviewForm");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->client_width, 591);
    EXPECT_EQ(form->client_height, 591);
    EXPECT_EQ(form->left, LEFT);
    EXPECT_EQ(form->top, TOP);
}

}

namespace {

// The installer the Windows build's packaging made, or "".
std::string installer_program()
{
    for (const fs::directory_entry& entry : fs::directory_iterator(windows_build_file(""))) {
        std::string name = entry.path().filename().string();
        if (name.starts_with("mapview-") && name.ends_with("-setup.exe"))
            return entry.path().string();
    }
    return "";
}

// Every file and folder of the prefix's drive but its temporary ones.
std::vector<std::string> files_of(const fs::path& drive)
{
    std::vector<std::string> found;
    for (auto it = fs::recursive_directory_iterator(drive); it != fs::recursive_directory_iterator(); ++it) {
        std::string path = it->path().string();
        if (it->path().filename() == "Temp") {
            it.disable_recursion_pending();
            continue;
        }
        found.push_back(path);
    }
    std::sort(found.begin(), found.end());
    return found;
}

class InstallerTest : public WineViewerTest {
protected:
    // A value of the uninstaller's entry where Windows lists installed
    // programs, read with Wine's reg; "" when there is none.
    std::string listed_value(const std::string& key, const std::string& name)
    {
        wine::Run query = prefix().run(session.display_name(), { "reg", "query", key, "/v", name });
        std::size_t type = query.output.find("REG_SZ");
        if (query.exit_code != 0 || type == std::string::npos)
            return "";
        std::string value = query.output.substr(query.output.find_first_not_of(' ', type + 6));
        return value.substr(0, value.find_first_of("\r\n"));
    }
    // A path on the prefix's drive C:, as Linux sees it.
    fs::path on_drive(std::string windows_path)
    {
        std::replace(windows_path.begin(), windows_path.end(), '\\', '/');
        return fs::path(prefix().folder()) / "drive_c" / windows_path.substr(3);
    }
};

// A silent install for all users puts the viewer into Program Files, for
// the user alone into their own programs folder; each with a Start-menu
// entry and an uninstaller that Windows lists, under the machine's or the
// user's key. The installed viewer shows the tiles; the listed silent
// uninstall leaves the drive and the list as they were.
TEST_F(InstallerTest, SilentInstallRunsAndTheUninstallerLeavesNothing)
{
    std::string installer = installer_program();
    if (installer.empty())
        GTEST_SKIP() << "no installer in " << windows_build_file("") << " (bash tools/package.sh windows makes it)";
    const fs::path drive = fs::path(prefix().folder()) / "drive_c";
    const struct {
        const char* mode;
        const char* root; // of the key Windows lists installed programs under
        const char* folder; // the installed folder's start
    } cases[] = {
        { "/AllUsers", "HKLM", "C:\\Program Files\\" },
        { "/CurrentUser", "HKCU", "C:\\users\\" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        const std::string listed = std::string(c.root) + "\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\mapview";
        std::vector<std::string> before = files_of(drive);
        ASSERT_EQ(prefix().run(session.display_name(), { installer, "/S", c.mode }).exit_code, 0) << diagnosis();
        prefix().wait_all();

        std::string location = listed_value(listed, "InstallLocation");
        EXPECT_TRUE(location.starts_with(c.folder)) << location;
        EXPECT_EQ(listed_value(listed, "DisplayName"), "mapview");
        ASSERT_FALSE(location.empty());
        fs::path folder = on_drive(location);
        for (const char* file : { "mapview.exe", "uninstall.exe", "images/0.bmp", "images/1.bmp", "images/2.bmp" })
            EXPECT_TRUE(fs::exists(folder / file)) << file;
        std::vector<std::string> after = files_of(drive);
        EXPECT_EQ(std::count_if(after.begin(), after.end(),
                      [](const std::string& path) { return path.ends_with("/Start Menu/Programs/mapview.lnk"); }),
            1);

        Window window = start_showing_status((folder / "mapview.exe").string());
        ASSERT_NE(window, None);
        EXPECT_TRUE(
            session.wait_until([&] { return cells_seen(session.capture(window, 480, 480), 0, 0).all_tiles(); }, 5s));
        session.close_window(window);
        EXPECT_EQ(viewer->wait_exit(30s), 0);

        // As Windows runs it: the listed quiet uninstall, which hands over
        // to a copy of itself and returns at once; the copy's end is
        // waited for.
        std::string quiet = listed_value(listed, "QuietUninstallString");
        EXPECT_EQ(quiet, "\"" + location + "\\uninstall.exe\" " + std::string(c.mode) + " /S");
        EXPECT_EQ(
            prefix().run(session.display_name(), { location + "\\uninstall.exe", c.mode, "/S" }).exit_code, 0);
        prefix().wait_all();
        EXPECT_FALSE(fs::exists(folder));
        EXPECT_EQ(listed_value(listed, "DisplayName"), "");
        std::vector<std::string> left = files_of(drive), added;
        std::set_difference(left.begin(), left.end(), before.begin(), before.end(), std::back_inserter(added));
        EXPECT_EQ(added, std::vector<std::string> {});
        EXPECT_EQ(left.size(), before.size());
    }
}

}

namespace {

// A failure before the window exists: the last-resort box, captioned
// "Application Error", names the failure's kind, the module and the
// address in its image; after OK the program ends with exit code 1 and no
// window was ever shown.
TEST_F(WineTest, TimerThatCannotStartEndsInTheLastResortBox)
{
    const std::string faulty = windows_build_file("bin/mapview-faulty.exe");
    if (!fs::exists(faulty))
        GTEST_SKIP() << "no " << faulty;
    launch(faulty, { "MAPVIEW_FAULT=timer" });
    std::optional<WindowFacts> box = wait_for_box();
    ASSERT_TRUE(box) << diagnosis();
    EXPECT_EQ(box->title, "Application Error");
    static const std::regex TEXT("Exception EReadError in module mapview-faulty\\.exe at ([0-9A-F]{8})\\.\\\\r\\\\n"
                                 "Error reading Timer1\\.OnTimer: Not enough timers available\\.\\\\r\\\\n");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(box->text, match, TEXT)) << box->text;
    EXPECT_NE(match[1].str(), "00000000");
    EXPECT_FALSE(facts_of("MapviewForm").value_or(WindowFacts {}).visible);
    dismiss(*box);
    EXPECT_EQ(viewer->wait_exit(30s), 1) << diagnosis();
}

}

namespace {

// The unit tests, built for Windows, under Wine: with no display, in a
// session of the prefix's own.
TEST(WindowsUnitTests, PassUnderWine)
{
    const std::string program = windows_build_file("bin/unit_tests.exe");
    if (!fs::exists(program))
        GTEST_SKIP() << "no " << program << " (bash tools/test.sh makes it)";
    ASSERT_TRUE(prefix().make()) << "wine could not make its prefix " << prefix().folder();
    prefix().end_all();
    wine::Run run = prefix().run("", { program, "--gtest_brief=1" }, 600);
    prefix().end_all();
    EXPECT_EQ(run.exit_code, 0) << run.output;
}

}
