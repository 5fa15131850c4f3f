// SPDX-License-Identifier: MIT
// The tick and the pointer handlers on the tests' fake window system, set
// to keep no records, with the heap allocations they make counted.
#include "Unit1.h"
#include "bmp_builder.h"
#include "fake_files.h"
#include "fake_window_system.h"
#include "test_application.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <new>

namespace {

// Raised by the replaced operator new at the end of the file, so it counts for the whole process,
// the benchmark library included. The benchmarks therefore report differences between two
// readings. It is atomic because operator new may be called from more than one thread.
std::atomic<long> g_allocations { 0 };

testing_support::FakeLog g_log;

void create_view()
{
    // The library calls a benchmark function again while it settles the number of iterations, and
    // three benchmarks share the form, so only the first call builds it.
    if (Form1)
        return;
    g_log.keep_records = false;
    // Static, like the files below, because the form goes on being used after this function
    // returns.
    static testing_support::TestApplication application(
        std::make_unique<testing_support::FakeWindowSystem>(g_log));
    platform::FileContents tile { 0, false, testing_support::solid_tile_file(0x336699) };
    static testing_support::FakeFiles files;
    files.files = [tile](const std::string&) { return tile; };
    Application->CreateForm(Form1);
}

void tick(benchmark::State& state)
{
    create_view();
    Mx = 37;
    MY = 83;
    // One tick before the counters are read, so that sending the title for offset 37, 83 is not
    // charged to the measured ticks.
    Form1->Timer1Timer(Form1->Timer1);
    long before = g_allocations.load();
    long copies_before = g_log.pictures_copied;
    for (auto _ : state) {
        platform::running().dispatch([] { Form1->Timer1Timer(Form1->Timer1); });
    }
    // The cast comes before the division, so 5 allocations in 1000 ticks show as 0.005 and not as
    // 0.
    state.counters["allocations_per_tick"]
        = benchmark::Counter(static_cast<double>(g_allocations.load() - before) / state.iterations());
    state.counters["copies_per_tick"]
        = benchmark::Counter(static_cast<double>(g_log.pictures_copied - copies_before) / state.iterations());
}

// Each tick sees a new offset, so each one sends a new title.
void tick_with_changing_title(benchmark::State& state)
{
    create_view();
    long before = g_allocations.load();
    int step = 0;
    for (auto _ : state) {
        // Runs through 0 to 120 and starts over; the step from 120 back to 0 is a change too, so
        // no two ticks in a row share an offset.
        Mx = step++ % 121;
        platform::running().dispatch([] { Form1->Timer1Timer(Form1->Timer1); });
    }
    state.counters["allocations_per_tick"]
        = benchmark::Counter(static_cast<double>(g_allocations.load() - before) / state.iterations());
}

void drag(benchmark::State& state)
{
    create_view();
    long before = g_allocations.load();
    int x = 0;
    for (auto _ : state) {
        Form1->FormMouseDown(Form1, mbLeft, ssLeft, x, 100);
        Form1->FormMouseMove(Form1, ssLeft, x + 7, 93);
        Form1->FormMouseMove(Form1, ssLeft, x - 3, 105);
        Form1->FormMouseUp(Form1, mbLeft, 0, x - 3, 105);
        x = (x + 1) % 480;
    }
    benchmark::DoNotOptimize(Mx);
    // A total over all iterations, unlike the per-tick counters above.
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before));
}

BENCHMARK(tick);
BENCHMARK(tick_with_changing_title);
BENCHMARK(drag);

}

void* operator new(std::size_t size)
{
    ++g_allocations;
    // malloc(0) may return null, which would look like exhausted memory here, while operator new
    // has to return a real pointer even for size 0.
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

BENCHMARK_MAIN();
