// SPDX-License-Identifier: MIT
// The application object: start-up, the event loop, error boxes and the
// last-resort report of a failed start-up.
#pragma once

#include "classes.h"
#include "exceptions.h"
#include "window_system.h"

#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

class TForm;

class TApplication : public TComponent {
public:
    explicit TApplication(std::string exe_name);
    ~TApplication() override;

    // Runs the start-up hook; none is registered.
    void Initialize();

    // Sets Reference to the new form before its construction begins, builds
    // it from its definition, runs its OnCreate and makes the first form the
    // main form. When construction fails, Reference is set back to null and
    // the failure goes on to the last-resort report.
    template<class Form>
    void CreateForm(Form*& Reference);

    // Shows the main form and dispatches events until Terminate, then
    // destroys the forms.
    void Run();
    void Terminate() { m_terminated = true; }

    // Runs a handler for an event; a failure that leaves it is shown in the
    // error box and the event is over. The drawing surfaces are let go after
    // every event.
    template<class Handler>
    void dispatch(Handler&& handler);

    void HandleException(const Exception& failure);
    // Forms join the application's list while they exist.
    void register_form(TForm* form);
    void unregister_form(TForm* form);

    // The window system, opened on first use with the start-up's opener.
    platform::WindowSystem& window_system();

    const std::string ExeName;
    const std::string Title;
    TForm* MainForm = nullptr;

private:
    // Raises EOSError when the system could not tell the executable's path.
    void check_executable_path() const;
    void end_event();

    std::unique_ptr<platform::WindowSystem> m_window_system;
    bool m_terminated = false;
    std::vector<TForm*> m_forms;
};

extern TApplication* Application;

namespace platform {

// How the application opens its window system on first use, given the
// application title; the program's start-up names it.
using WindowSystemOpener = std::unique_ptr<WindowSystem> (*)(const std::string& application_title);
void set_window_system_opener(WindowSystemOpener opener);

// The last-resort report of a failure nothing caught, then exit code 1.
[[noreturn]] void report_fatal_failure(const std::exception_ptr& failure);

std::string fatal_failure_text(const char* class_name, const std::string& module, std::uintptr_t address,
    const std::string& message);

}

template<class Form>
void TApplication::CreateForm(Form*& Reference)
{
    check_executable_path();
    window_system();
    void* memory = ::operator new(sizeof(Form));
    Reference = static_cast<Form*>(memory);
    Form* form;
    try {
        form = new (memory) Form(this);
    } catch (...) {
        ::operator delete(memory);
        Reference = nullptr;
        throw;
    }
    form->DoCreate();
    if (!MainForm)
        MainForm = form;
}

template<class Handler>
void TApplication::dispatch(Handler&& handler)
{
    try {
        std::forward<Handler>(handler)();
    } catch (const Exception& failure) {
        end_event();
        HandleException(failure);
        return;
    } catch (const std::bad_alloc&) {
        end_event();
        HandleException(Exception("Out of memory"));
        return;
    }
    end_event();
}
