// SPDX-License-Identifier: MIT
#include "event_dispatch.h"

#include "runtime_operations.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

// Keeps the one live dispatcher where running() can find it, and passes the end of an event and
// the showing of a failure on to the forms that have joined.
EventDispatch* g_running = nullptr;

}

EventDispatch::EventDispatch(
    std::unique_ptr<WindowSystem> system, const std::string& application_title, SystemServices services)
    : m_system(std::move(system))
    , m_application_title(application_title)
    , m_services(services)
{
    assert(!g_running && "one running program at a time");
    g_running = this;
}

EventDispatch::~EventDispatch() { g_running = nullptr; }

EventDispatch& running()
{
    if (!g_running) {
        std::fputs("the application has opened no window system\n", stderr);
        std::abort();
    }
    return *g_running;
}

void EventDispatch::end_event()
{
    for (DispatchedForm* form : m_forms)
        form->end_event();
}

void EventDispatch::show_failure(const Exception& failure)
{
    // Captures end before the box opens, since the left release that would normally end one may
    // never reach the form while the box is up.
    for (DispatchedForm* form : m_forms)
        form->cancel_modes();
    m_system->show_message_box(m_application_title, error_box_text(failure.Message));
}

}
