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
    explicit TestApplication(std::unique_ptr<platform::WindowSystem> system)
    {
        next_system() = std::move(system);
        platform::set_window_system_opener([](const std::string&) { return std::move(next_system()); });
        Application = &m_application;
    }
    ~TestApplication() { Application = m_program_application; }
    TestApplication(const TestApplication&) = delete;
    TestApplication& operator=(const TestApplication&) = delete;

private:
    static std::unique_ptr<platform::WindowSystem>& next_system()
    {
        static std::unique_ptr<platform::WindowSystem> system;
        return system;
    }

    TApplication* const m_program_application = Application;
    TApplication m_application { m_program_application->ExeName };
};

}
