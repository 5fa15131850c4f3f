// SPDX-License-Identifier: MIT
#include "running_program.h"

#include "runtime_operations.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

// Holds the single running program from its construction to its destruction, and ends events and
// captures across its forms. Forms call running() to join and to leave, so they must be gone
// before it is.
RunningProgram* g_running = nullptr;

}

RunningProgram::RunningProgram(
    std::unique_ptr<WindowSystem> system, const std::string& application_title, SystemServices services)
    : m_system(std::move(system))
    , m_application_title(application_title)
    , m_services(services)
{
    assert(!g_running && "one running program at a time");
    g_running = this;
}

RunningProgram::~RunningProgram() { g_running = nullptr; }

RunningProgram& running()
{
    if (!g_running) {
        std::fputs("the application has opened no window system\n", stderr);
        std::abort();
    }
    return *g_running;
}

void RunningProgram::end_event()
{
    for (DispatchedForm* form : m_forms)
        form->end_event();
}

void RunningProgram::show_failure(const Exception& failure)
{
    // When dispatch calls this, the event has already ended and the surfaces are let go, so what
    // remains is to end the captures before the box opens.
    for (DispatchedForm* form : m_forms)
        form->cancel_modes();
    m_system->show_message_box(m_application_title, error_box_text(failure.Message));
}

}
