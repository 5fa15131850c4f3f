// SPDX-License-Identifier: MIT
// Builds Form1 through CreateForm on a fake window system whose tile files
// are made up, and puts the view state back to its start values afterwards.
#pragma once

#include "Unit1.h"
#include "bmp_builder.h"
#include "fake_clock.h"
#include "fake_files.h"
#include "fake_window_system.h"
#include "faulty_window_system.h"
#include "test_application.h"

#include <gtest/gtest.h>
#include <optional>

namespace testing_support {

inline void reset_view_state()
{
    Form1 = nullptr;
    ExeDir.clear();
    for (TBitmap*& tile : Tiles) {
        delete tile;
        tile = nullptr;
    }
    for (auto& column : Map) {
        for (std::int32_t& cell : column)
            cell = 0;
    }
    Mx = MY = StarX = StarY = 0;
    Dragging = 0;
}

class ViewFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_view_state();
        auto fake = std::make_unique<FakeWindowSystem>(log);
        fake_system = fake.get();
        auto system = std::make_unique<FaultyWindowSystem>(std::move(fake), Faults {});
        faults = &system->faults();
        application.emplace(std::move(system), platform::SystemServices { fake_files, fake_clock });
        fake_files.files = [this](const std::string& path) {
            log.events.push_back("load:" + path);
            platform::FileContents file;
            // Two bytes are too few for a bitmap: "Stream read error".
            if (!failing_file.empty() && path.ends_with(failing_file))
                file.bytes = { 'B', 'M' };
            else
                file.bytes = solid_tile_file(0x102030);
            return file;
        };
    }

    void TearDown() override
    {
        delete Form1;
        reset_view_state();
        application.reset();
    }

    void create_form() { Application->CreateForm(Form1); }

    FakeLog log;
    FakeWindowSystem* fake_system = nullptr;
    FakeFiles fake_files;
    FakeClock fake_clock;
    Faults* faults = nullptr;
    std::string failing_file;
    std::optional<TestApplication> application;
};

// The view with Form1 created and the log of its creation cleared.
class CreatedViewFixture : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        create_form();
        log.events.clear();
    }
};

}
