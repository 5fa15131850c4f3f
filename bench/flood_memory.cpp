// SPDX-License-Identifier: MIT
// flood-memory [SECONDS] [ROUNDS]: what another client's flood costs in
// memory. Three clients rewrite a property of the program's window as fast
// as their connections take it (_NET_FRAME_EXTENTS, _NET_WM_STATE, or one
// nobody reads) for SECONDS (5 by default); the viewer and the Xlib floor,
// which takes the same events and asks the server nothing, run in ROUNDS
// rounds (3 by default) of alternating order, each in a fresh Xvfb. For
// each, the peak resident memory, what it keeps once it has caught up
// (its processor time stops growing), and the X server's peak; medians of
// the rounds.
#include "median.h"
#include "status_line.h"
#include "x_session.h"

#include <X11/Xatom.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

struct Memory {
    double peak_kib = 0, kept_kib = 0, server_peak_kib = 0;
};

double cpu_ticks(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string field;
    double ticks = 0;
    // Fields 14 and 15: user and system time.
    for (int i = 1; i <= 15 && stat >> field; ++i) {
        if (i >= 14)
            ticks += std::atof(field.c_str());
    }
    return ticks;
}

// One client's flood: a property of the window rewritten without end.
void flood(const std::string& display_name, Window window, const std::string& kind, std::atomic<bool>& stop)
{
    Display* display = XOpenDisplay(display_name.c_str());
    if (!display)
        return;
    Atom property = XInternAtom(display,
        kind == "extents" ? "_NET_FRAME_EXTENTS" : kind == "state" ? "_NET_WM_STATE" : "MAPVIEW_NOBODY_READS", False);
    Atom above = XInternAtom(display, "_NET_WM_STATE_ABOVE", False);
    for (long n = 0; !stop; ++n) {
        long values[4] = { n % 3, n % 3, 20 + n % 3, n % 3 };
        if (kind == "state")
            values[0] = static_cast<long>(above);
        int count = kind == "extents" ? 4 : kind == "state" ? static_cast<int>(n % 2) : 1;
        XChangeProperty(display, window, property, kind == "state" ? XA_ATOM : XA_CARDINAL, 32, PropModeReplace,
            reinterpret_cast<unsigned char*>(values), count);
        if (n % 1024 == 0)
            XFlush(display);
    }
    XCloseDisplay(display);
}

Memory measure(const std::string& program, const std::string& kind, int seconds)
{
    e2e::XSession session;
    std::unique_ptr<e2e::ChildProcess> child = session.launch(program);
    Window window = session.wait_for_window([&](Window w) { return e2e::is_status_line(session.title(w)); }, 30s);
    if (window == None) {
        std::fprintf(stderr, "flood-memory: %s showed no status line\n", program.c_str());
        std::exit(1);
    }
    std::atomic<bool> stop = false;
    std::vector<std::thread> clients;
    for (int k = 0; k < 3; ++k)
        clients.emplace_back(flood, session.display_name(), window, kind, std::ref(stop));
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    stop = true;
    for (std::thread& client : clients)
        client.join();
    // Caught up once its processor time stands still for half a second.
    for (double last = -1, now = cpu_ticks(child->pid()); now != last; now = cpu_ticks(child->pid())) {
        last = now;
        std::this_thread::sleep_for(500ms);
    }
    Memory memory;
    memory.peak_kib = static_cast<double>(child->status_field("VmHWM"));
    memory.kept_kib = static_cast<double>(child->status_field("VmRSS"));
    std::ifstream status("/proc/" + std::to_string(session.server_pid()) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            memory.server_peak_kib = std::atof(line.c_str() + 6);
    }
    return memory;
}

}

int main(int argc, char** argv)
{
    int seconds = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 5;
    int rounds = argc >= 3 ? std::max(1, std::atoi(argv[2])) : 3;
    const std::string programs[2] = { VIEWER_PROGRAM, FLOOR_PROGRAM };
    std::printf("three clients flooding for %d s, %d rounds; medians in MiB\n\n", seconds, rounds);
    std::printf("| flood | program | peak | kept after | X server's peak |\n|---|---|---|---|---|\n");
    for (const char* kind : { "extents", "state", "unread" }) {
        std::vector<Memory> results[2];
        for (int round = 0; round < rounds; ++round) {
            for (int i = 0; i < 2; ++i) {
                int which = (round + i) % 2;
                results[which].push_back(measure(programs[which], kind, seconds));
            }
        }
        for (int which = 0; which < 2; ++which) {
            std::vector<double> peak, kept, server;
            for (const Memory& m : results[which]) {
                peak.push_back(m.peak_kib / 1024);
                kept.push_back(m.kept_kib / 1024);
                server.push_back(m.server_peak_kib / 1024);
            }
            std::printf("| %s | %s | %.1f | %.1f | %.1f |\n", kind, which == 0 ? "viewer" : "Xlib floor",
                bench::median(peak), bench::median(kept), bench::median(server));
        }
    }
}
