// SPDX-License-Identifier: MIT
// The tick and the pointer handlers on a window system that keeps nothing,
// with the heap allocations they make counted.
#include "Unit1.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> g_allocations { 0 };

struct NullPicture final : platform::NativePicture { };

class CountingWindow final : public platform::WindowPeer {
public:
    void set_title(const std::string&) override { ++titles; }
    void show() override { }
    bool obtain_surface() override { return true; }
    void release_surface() override { }
    void copy_picture(const platform::NativePicture&, int, int, int, int, int, int) override { ++copies; }
    void release_pointer_capture() override { }
    long titles = 0;
    long copies = 0;
};

class NullWindowSystem final : public platform::WindowSystem {
public:
    int screen_pixels_per_inch() override { return 96; }
    std::unique_ptr<platform::WindowPeer> create_window(TForm&, const platform::WindowSettings&) override
    {
        auto window = std::make_unique<CountingWindow>();
        last_window = window.get();
        return window;
    }
    std::unique_ptr<platform::TimerPeer> start_timer(unsigned, std::function<void()>) override
    {
        return std::make_unique<platform::TimerPeer>();
    }
    std::unique_ptr<platform::NativePicture> upload_picture(const bmp::Picture&) override
    {
        return std::make_unique<NullPicture>();
    }
    void show_message_box(const std::string&, const std::string&) override { }
    void wait_and_dispatch() override { }
    CountingWindow* last_window = nullptr;
};

NullWindowSystem* g_system = nullptr;

void create_view()
{
    if (Form1)
        return;
    auto system = std::make_unique<NullWindowSystem>();
    g_system = system.get();
    Application->use_window_system(std::move(system));
    platform::set_bitmap_file_reader([](const std::string&) {
        bmp::Picture picture;
        picture.width = picture.height = 60;
        picture.pixels.assign(3600, 0x336699);
        return picture;
    });
    Application->CreateForm(Form1);
}

void tick(benchmark::State& state)
{
    create_view();
    Mx = 37;
    MY = 83;
    Form1->Timer1Timer(Form1->Timer1);
    long before = g_allocations.load();
    long copies_before = g_system->last_window->copies;
    for (auto _ : state) {
        Application->dispatch([] { Form1->Timer1Timer(Form1->Timer1); });
    }
    state.counters["allocations_per_tick"]
        = benchmark::Counter(static_cast<double>(g_allocations.load() - before) / state.iterations());
    state.counters["copies_per_tick"]
        = benchmark::Counter(static_cast<double>(g_system->last_window->copies - copies_before) / state.iterations());
}

// Each tick sees a new offset, so each one sends a new title.
void tick_with_changing_title(benchmark::State& state)
{
    create_view();
    long before = g_allocations.load();
    int step = 0;
    for (auto _ : state) {
        Mx = step++ % 121;
        Application->dispatch([] { Form1->Timer1Timer(Form1->Timer1); });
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
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before));
}

BENCHMARK(tick);
BENCHMARK(tick_with_changing_title);
BENCHMARK(drag);

}

void* operator new(std::size_t size)
{
    ++g_allocations;
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

BENCHMARK_MAIN();
