// SPDX-License-Identifier: MIT
// measure-viewer [TICKS] [ROUNDS]: runs the viewer and the Xlib floor in
// ROUNDS rounds (7 by default) whose order alternates, each run in a fresh
// Xvfb for TICKS ticks (100 by default), and prints for the CPU time per
// tick of the program and of the X server, the time from exec to the first
// status-line title and the peak resident memory: the median of each, and
// the median of the rounds' ratios viewer / floor with their range. One
// run of each cannot tell a 1.2 x difference on a noisy machine.
#include "median.h"
#include "status_line.h"
#include "x_session.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <fstream>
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

Measurement measure(const std::string& program, int ticks)
{
    e2e::XSession session;
    Measurement result;
    Clock::time_point start = Clock::now();
    std::unique_ptr<e2e::ChildProcess> child = session.launch(program);
    Window window = session.wait_for_window([&](Window w) { return e2e::is_status_line(session.title(w)); }, 20s);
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
    return result;
}

using bench::median;

// One measure over the rounds: the viewer's and the floor's values.
struct Series {
    const char* name;
    double Measurement::*field;
    std::vector<double> viewer, floor, ratios;

    void add(const Measurement& v, const Measurement& f)
    {
        viewer.push_back(v.*field);
        floor.push_back(f.*field);
        ratios.push_back(f.*field > 0 ? v.*field / (f.*field) : 0.0);
    }
    void print() const
    {
        auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
        std::printf("| %-30s | %10.3f | %10.3f | %5.2f (%4.2f-%4.2f) |\n", name, median(viewer), median(floor),
            median(ratios), *low, *high);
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
        { "CPU per tick (ms)", &Measurement::cpu_per_tick_ms, {}, {}, {} },
        { "X server CPU per tick (ms)", &Measurement::server_cpu_per_tick_ms, {}, {}, {} },
        { "exec to first title (ms)", &Measurement::startup_ms, {}, {}, {} },
        { "peak resident memory (KiB)", &Measurement::peak_rss_kib, {}, {}, {} },
    };
    for (int round = 0; round < rounds; ++round) {
        Measurement viewer, floor;
        if (round % 2 == 0) {
            viewer = measure(VIEWER_PROGRAM, ticks);
            floor = measure(FLOOR_PROGRAM, ticks);
        } else {
            floor = measure(FLOOR_PROGRAM, ticks);
            viewer = measure(VIEWER_PROGRAM, ticks);
        }
        for (Series& s : series)
            s.add(viewer, floor);
    }
    std::printf("%d rounds of %d ticks; ratio viewer / floor: median (lowest-highest)\n\n", rounds, ticks);
    std::printf("| %-30s | %10s | %10s | %-18s |\n", "measure (median)", "viewer", "floor", "ratio");
    std::printf("|---|---|---|---|\n");
    for (const Series& s : series)
        s.print();
    return 0;
}
