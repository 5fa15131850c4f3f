// SPDX-License-Identifier: MIT
// A window system that records what the layer asks of it, for tests that
// run without a display.
#pragma once

#include "exceptions.h"
#include "windowing_layer.h"

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

// Window, timer, drawing and message box requests end up in a FakeLog that the test owns.
// FakeWindowSystem and its windows write to the same log by reference, so it must outlive them
// both. Uploaded pictures get a number, by which a Copy later names its source. Nothing happens by
// itself: a timer goes off only when its tick is called.
struct FakePicture final : platform::NativePicture {
    FakePicture(const bmp::Picture& made_from, int id_)
        : NativePicture(made_from)
        , id(id_)
    {
    }
    int id;
};

struct Copy {
    int picture, source_x, source_y, width, height, x, y;
    bool operator==(const Copy&) const = default;
};

struct FakeLog {
    // Off, titles and copies are only counted: a benchmark keeps no records.
    bool keep_records = true;
    std::vector<std::string> events; // in order: "timer", "window", "title:...", "box:...", "obtain", "release"
    std::vector<Copy> copies;
    long titles_set = 0;
    long pictures_copied = 0;
    int pixels_per_inch = 96;
    bool server_full = false; // the server holds no more pictures
    platform::WindowSettings last_settings;
};

class FakeWindow final : public platform::WindowPeer {
public:
    explicit FakeWindow(FakeLog& log)
        : m_log(log)
    {
    }
    void set_title(const std::string& title) override
    {
        ++m_log.titles_set;
        if (m_log.keep_records)
            m_log.events.push_back("title:" + title);
    }
    // Recorded even with keep_records off, unlike titles, copies, obtain and release.
    void show() override { m_log.events.push_back("show"); }
    bool obtain_surface() override
    {
        if (m_log.keep_records)
            m_log.events.push_back("obtain");
        return true;
    }
    void release_surface() override
    {
        if (m_log.keep_records)
            m_log.events.push_back("release");
    }
    void copy_picture(const platform::NativePicture& picture, int source_x, int source_y, int width, int height, int x,
        int y) override
    {
        ++m_log.pictures_copied;
        // The cast is unchecked, so the picture must be a FakePicture, as upload_picture makes
        // them.
        if (m_log.keep_records)
            m_log.copies.push_back(
                { static_cast<const FakePicture&>(picture).id, source_x, source_y, width, height, x, y });
    }
    void release_pointer_capture() override { m_log.events.push_back("release capture"); }

private:
    FakeLog& m_log;
};

struct FakeTimer final : platform::TimerPeer {
    std::function<void()> tick;
};

class FakeWindowSystem final : public platform::WindowSystem {
public:
    explicit FakeWindowSystem(FakeLog& log)
        : m_log(log)
    {
    }
    int screen_pixels_per_inch() override { return m_log.pixels_per_inch; }
    // The WindowEvents go unused, so this window never calls back into the layer. A second window
    // overwrites last_settings.
    std::unique_ptr<platform::WindowPeer> create_window(platform::WindowEvents&,
        const platform::WindowSettings& settings) override
    {
        m_log.events.push_back("window");
        m_log.last_settings = settings;
        return std::make_unique<FakeWindow>(m_log);
    }
    std::unique_ptr<platform::TimerPeer> start_timer(unsigned interval_ms, std::function<void()> tick) override
    {
        m_log.events.push_back("timer " + std::to_string(interval_ms));
        auto timer = std::make_unique<FakeTimer>();
        timer->tick = std::move(tick);
        // The caller owns the timer; last_timer only points at it, is replaced by the next start,
        // and must not be used once the caller has destroyed that timer.
        last_timer = timer.get();
        return timer;
    }
    std::unique_ptr<platform::NativePicture> upload_picture(const bmp::Picture& picture) override
    {
        // Looked up at each upload, so a test can fill the server midway. A refused upload takes
        // no number: after 0 and 1, a failure, then a success gives 2.
        if (m_log.server_full)
            throw EOutOfResources(OUT_OF_SYSTEM_RESOURCES);
        return std::make_unique<FakePicture>(picture, m_next_picture++);
    }
    void show_message_box(const std::string& caption, const std::string& text) override
    {
        m_log.events.push_back("box:" + caption + ":" + text);
    }
    // Returns at once, having dispatched nothing.
    void wait_and_dispatch() override { }

    FakeTimer* last_timer = nullptr;

private:
    FakeLog& m_log;
    int m_next_picture = 0;
};

}
