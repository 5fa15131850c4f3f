// SPDX-License-Identifier: MIT
// measure-viewer [TICKS] [ROUNDS]: runs the viewer and the Xlib floor in
// ROUNDS rounds (7 by default) whose order alternates, each run in a fresh
// Xvfb for TICKS ticks (100 by default), and prints for the CPU time per
// tick of the program and of the X server, the time from exec to the first
// status-line title and the peak resident memory: the median of each, and
// the median of the rounds' ratios viewer / floor with their range. One
// run of each cannot tell a 1.2 x difference on a noisy machine. Where the
// Windows build has been made (bash tools/package.sh windows) and Wine is
// installed, the Windows build and the Win32 floor run under Wine in the
// same rounds, held against each other the same way: their processes
// alone (Wine's server and helper processes not counted), with a Wine
// session started afresh on each run's Xvfb, as a user's first start meets
// it.
#include "median.h"
#include "status_line.h"
#include "wine_prefix.h"
#include "x_session.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct Measurement {
    double cpu_per_tick_ms = 0;
    double server_cpu_per_tick_ms = 0;
    double startup_ms = 0;
    double peak_rss_kib = 0;
};

// User plus system time of all threads of a process, in seconds, from
// their scheduler statistics (nanoseconds; /proc/PID/stat counts in 10 ms
// steps, too coarse for a tick).
double cpu_seconds(pid_t pid)
{
    double total_ns = 0;
    std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double on_cpu_ns = 0;
        if (schedstat >> on_cpu_ns)
            total_ns += on_cpu_ns;
    }
    return total_ns / 1e9;
}

// Runs the program, under Wine when a prefix is given.
Measurement measure(const std::string& program, int ticks, const wine::Prefix* prefix = nullptr)
{
    e2e::XSession session;
    Measurement result;
    if (prefix)
        prefix->end_all();
    Clock::time_point start = Clock::now();
    std::unique_ptr<e2e::ChildProcess> child = prefix
        ? session.launch(wine::wine_program(), prefix->environment(), { program })
        : session.launch(program);
    Window window = session.wait_for_window([&](Window w) { return e2e::is_status_line(session.title(w)); }, 90s);
    if (window == None) {
        std::fprintf(stderr, "measure-viewer: %s showed no status line\n", program.c_str());
        std::exit(1);
    }
    result.startup_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    double cpu_before = cpu_seconds(child->pid());
    double server_before = cpu_seconds(session.server_pid());
    std::this_thread::sleep_for(std::chrono::milliseconds(100) * ticks);
    result.cpu_per_tick_ms = (cpu_seconds(child->pid()) - cpu_before) * 1000 / ticks;
    result.server_cpu_per_tick_ms = (cpu_seconds(session.server_pid()) - server_before) * 1000 / ticks;
    result.peak_rss_kib = static_cast<double>(child->status_field("VmHWM"));
    if (prefix) {
        child.reset();
        prefix->end_all();
    }
    return result;
}

// The Windows build and a prefix to run it in, where both can be had.
std::optional<wine::Prefix> windows_prefix()
{
    std::optional<wine::Prefix> prefix;
    if (std::filesystem::exists(WINDOWS_VIEWER_PROGRAM) && std::filesystem::exists(WINDOWS_FLOOR_PROGRAM)
        && std::filesystem::exists(wine::wine_program())) {
        prefix.emplace(WINE_PREFIX_DIR);
        if (!prefix->make())
            prefix.reset();
    }
    return prefix;
}

using bench::median;

// One measure's values over the rounds, of a program and its floor, and
// the rounds' ratios.
struct Pair {
    std::vector<double> program, floor, ratios;

    void add(double p, double f)
    {
        program.push_back(p);
        floor.push_back(f);
        ratios.push_back(f > 0 ? p / f : 0.0);
    }
    void print() const
    {
        auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
        std::printf(" %10.3f | %10.3f | %5.2f (%4.2f-%4.2f) |", median(program), median(floor), median(ratios), *low,
            *high);
    }
};

// One measure: the viewer against the Xlib floor, the Windows build
// against the Win32 floor.
struct Series {
    const char* name;
    double Measurement::*field;
    Pair x11 {}, windows {};

    void print() const
    {
        std::printf("| %-30s |", name);
        x11.print();
        if (!windows.ratios.empty())
            windows.print();
        std::printf("\n");
    }
};

}

int main(int argc, char** argv)
{
    int ticks = argc > 1 ? std::atoi(argv[1]) : 100;
    int rounds = argc > 2 ? std::atoi(argv[2]) : 7;
    if (ticks <= 0 || rounds <= 0 || argc > 3) {
        std::fprintf(stderr, "usage: measure-viewer [TICKS] [ROUNDS]\n");
        return 2;
    }
    Series series[] = {
        { "CPU per tick (ms)", &Measurement::cpu_per_tick_ms },
        { "X server CPU per tick (ms)", &Measurement::server_cpu_per_tick_ms },
        { "exec to first title (ms)", &Measurement::startup_ms },
        { "peak resident memory (KiB)", &Measurement::peak_rss_kib },
    };
    std::optional<wine::Prefix> prefix = windows_prefix();
    for (int round = 0; round < rounds; ++round) {
        // Each round runs the four in the opposite order of the last.
        std::vector<std::function<void()>> runs;
        Measurement viewer, floor, windows, windows_floor;
        runs.push_back([&] { viewer = measure(VIEWER_PROGRAM, ticks); });
        runs.push_back([&] { floor = measure(FLOOR_PROGRAM, ticks); });
        if (prefix) {
            runs.push_back([&] { windows = measure(WINDOWS_VIEWER_PROGRAM, ticks, &*prefix); });
            runs.push_back([&] { windows_floor = measure(WINDOWS_FLOOR_PROGRAM, ticks, &*prefix); });
        }
        if (round % 2 == 1)
            std::reverse(runs.begin(), runs.end());
        for (const auto& run : runs)
            run();
        for (Series& s : series) {
            s.x11.add(viewer.*s.field, floor.*s.field);
            if (prefix)
                s.windows.add(windows.*s.field, windows_floor.*s.field);
        }
    }
    std::printf("%d rounds of %d ticks; ratio to the floor: median (lowest-highest)\n", rounds, ticks);
    if (!prefix)
        std::printf("(no Windows build with its floor at %s, or no Wine: bash tools/package.sh windows makes it)\n",
            WINDOWS_FLOOR_PROGRAM);
    std::printf("\n| %-30s | %10s | %10s | %-18s |%s\n", "measure (median)", "viewer", "Xlib floor", "ratio",
        prefix ? " Windows build under Wine | Win32 floor under Wine | ratio |" : "");
    std::printf(prefix ? "|---|---|---|---|---|---|---|\n" : "|---|---|---|---|\n");
    for (const Series& s : series)
        s.print();
    return 0;
}
