// SPDX-License-Identifier: MIT
// An application of the test's own, over a window system the test hands
// it; it stands in for the program's application while it lives.
#pragma once

#include "application.h"

#include <memory>
#include <string>
#include <utility>

namespace testing_support {

class TestApplication {
public:
    // Opens the window system at once, so that forms, timers and bitmaps
    // can be made without CreateForm.
    explicit TestApplication(std::unique_ptr<platform::WindowSystem> system, platform::SystemServices services = {})
        : m_application([](const std::string&) { return std::move(next_system()); }, services)
    {
        next_system() = std::move(system);
        m_application.open_window_system();
    }
    TestApplication(const TestApplication&) = delete;
    TestApplication& operator=(const TestApplication&) = delete;

private:
    static std::unique_ptr<platform::WindowSystem>& next_system()
    {
        static std::unique_ptr<platform::WindowSystem> system;
        return system;
    }

    TApplication m_application;
};

}
