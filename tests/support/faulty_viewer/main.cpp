// SPDX-License-Identifier: MIT
// The viewer with a fault that MAPVIEW_FAULT names, for the end-to-end
// tests: "timer" makes the timer fail to start, "surface" the first tick's
// drawing surface.
#include "Unit1.h"
#include "faulty_window_system.h"
#include "system_entry.h"

#include <cstdlib>
#include <string_view>

namespace {

std::unique_ptr<platform::WindowSystem> open_faulty_window_system(const std::string& application_title)
{
    const char* name = std::getenv("MAPVIEW_FAULT");
    std::string_view fault = name ? name : "";
    testing_support::Faults faults;
    faults.timer_start_fails = fault == "timer";
    faults.surface_failures = fault == "surface" ? 1 : 0;
    return std::make_unique<testing_support::FaultyWindowSystem>(
        platform::open_system_window_system(application_title), faults);
}

// Made before main, as the program's is.
const bool g_signals_taken = platform::take_session_signals();
TApplication g_application(open_faulty_window_system);

}

int main()
{
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->Run();
    return 0;
}
