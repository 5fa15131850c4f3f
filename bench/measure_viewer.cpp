// SPDX-License-Identifier: MIT
// measure-viewer [TICKS]: runs the viewer and the Xlib floor one after the
// other, each in a fresh Xvfb, for TICKS ticks (300 by default), and prints
// CPU time per tick of the program and of the X server, the time from exec
// to the first status-line title, peak resident memory, and the ratio
// viewer / floor of each.
#include "status_line.h"
#include "x_session.h"

#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <unistd.h>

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

void print_row(const char* name, double viewer, double floor, const char* unit)
{
    std::printf("| %-28s | %10.3f | %10.3f | %6.2f |\n", (std::string(name) + " (" + unit + ")").c_str(), viewer,
        floor, floor > 0 ? viewer / floor : 0.0);
}

}

int main(int argc, char** argv)
{
    int ticks = argc > 1 ? std::atoi(argv[1]) : 300;
    if (ticks <= 0) {
        std::fprintf(stderr, "usage: measure-viewer [TICKS]\n");
        return 2;
    }
    Measurement viewer = measure(VIEWER_PROGRAM, ticks);
    Measurement floor = measure(FLOOR_PROGRAM, ticks);
    std::printf("%d ticks each\n\n", ticks);
    std::printf("| %-28s | %10s | %10s | %6s |\n", "measure", "viewer", "floor", "ratio");
    std::printf("|%s|%s|%s|%s|\n", std::string(30, '-').c_str(), std::string(12, '-').c_str(),
        std::string(12, '-').c_str(), std::string(8, '-').c_str());
    print_row("CPU per tick", viewer.cpu_per_tick_ms, floor.cpu_per_tick_ms, "ms");
    print_row("X server CPU per tick", viewer.server_cpu_per_tick_ms, floor.server_cpu_per_tick_ms, "ms");
    print_row("exec to first title", viewer.startup_ms, floor.startup_ms, "ms");
    print_row("peak resident memory", viewer.peak_rss_kib, floor.peak_rss_kib, "KiB");
    return 0;
}
