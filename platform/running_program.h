// SPDX-License-Identifier: MIT
// The running program below the application object: its window system,
// its forms and the dispatch of events to them, the application's title
// and what the program reads beneath its windows. The application makes it
// when it opens the window system, and holds it to its end; forms, timers,
// bitmaps and Randomize reach it through running().
#pragma once

#include "exceptions.h"
#include "system_clock.h"
#include "system_files.h"
#include "window_system.h"

#include <functional>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// What the dispatch needs of each form.
class DispatchedForm {
public:
    // The event is over: the form lets go of its drawing surface.
    virtual void end_event() = 0;
    // Ends a pointer capture without reporting a release.
    virtual void cancel_modes() = 0;

protected:
    ~DispatchedForm() = default;
};

// What the program reads beneath its windows: the tiles' files and the
// clock Randomize seeds from; the system's own, or a test's.
struct SystemServices {
    SystemFiles& files = own_system_files();
    SystemClock& clock = own_system_clock();
};

class RunningProgram {
public:
    // The title is the application's, which outlives its running program.
    RunningProgram(std::unique_ptr<WindowSystem> system, const std::string& application_title, SystemServices services);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    WindowSystem& window_system() { return *m_system; }
    SystemFiles& files() { return m_services.files; }
    SystemClock& clock() { return m_services.clock; }

    // Forms join while they exist.
    void add_form(DispatchedForm& form) { m_forms.push_back(&form); }
    void remove_form(DispatchedForm& form) { std::erase(m_forms, &form); }
    // What a form's close request does, which the application decides.
    void on_close_request(std::function<void(DispatchedForm&)> close) { m_close = std::move(close); }
    void close_requested(DispatchedForm& form)
    {
        if (m_close)
            m_close(form);
    }

    // Runs a handler for an event; a failure that leaves it is shown in the
    // error box and the event is over. The drawing surfaces are let go
    // after every event.
    template<class Handler>
    void dispatch(Handler&& handler);
    // The error box of a failure: the forms' captures end first.
    void show_failure(const Exception& failure);

private:
    void end_event();

    std::unique_ptr<WindowSystem> m_system;
    const std::string& m_application_title;
    SystemServices m_services;
    std::vector<DispatchedForm*> m_forms;
    std::function<void(DispatchedForm&)> m_close;
};

// The running program's dispatch, while the application holds one.
RunningProgram& running();

template<class Handler>
void RunningProgram::dispatch(Handler&& handler)
{
    try {
        std::forward<Handler>(handler)();
    } catch (const Exception& failure) {
        end_event();
        show_failure(failure);
        return;
    } catch (const std::bad_alloc&) {
        end_event();
        show_failure(Exception("Out of memory"));
        return;
    }
    end_event();
}

}
