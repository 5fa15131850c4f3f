// SPDX-License-Identifier: MIT
// The application object: start-up, the event loop, error boxes and the
// last-resort report of a failed start-up.
#pragma once

#include "classes.h"
#include "running_program.h"
#include "exceptions.h"
#include "operating_system.h"
#include "window_system.h"

#include <exception>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

class TForm;

namespace platform {

// How the application opens its window system, given the application title,
// which the application holds for as long as the window system lives.
using WindowSystemOpener = std::unique_ptr<WindowSystem> (*)(const std::string& application_title);

}

class TApplication : public TComponent {
public:
    // The program's application from now until its end (the one it stood
    // for comes back then); it opens its window system with the opener
    // when the first form is created. A test gives its own services.
    explicit TApplication(platform::WindowSystemOpener opener, platform::SystemServices services = {});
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

    // Opens the window system, once: the first form's creation does, before
    // the form is built, and so does the last-resort report.
    platform::RunningProgram& open_window_system();

    const std::string ExeName;
    const std::string Title;
    // The executable's file name, which the last-resort report names as
    // the module.
    const std::string module_name;
    TForm* MainForm = nullptr;

private:
    TApplication(platform::WindowSystemOpener opener, platform::SystemServices services,
        const platform::ExecutablePath& executable);
    // Raises EOSError when the system could not tell the executable's path.
    void check_executable_path() const;
    void close_requested(platform::DispatchedForm& form);

    TApplication* const m_stood_for;
    const int m_path_error;
    const platform::WindowSystemOpener m_opener;
    const platform::SystemServices m_services;
    std::unique_ptr<platform::RunningProgram> m_running;
    bool m_terminated = false;
    // The first form while its OnCreate runs: it is to be the main form,
    // and its window's closing (another client may destroy the window
    // while a start-up box is open) ends the program as the main form's.
    TForm* m_main_in_creation = nullptr;
};

// The program's application; the start-up makes it before main runs.
extern TApplication* Application;

namespace platform {

// The last-resort report of a failure nothing caught, then exit code 1.
[[noreturn]] void report_fatal_failure(const std::exception_ptr& failure);

std::string fatal_failure_text(const char* class_name, const std::string& module, std::uintptr_t address,
    const std::string& message);

}

template<class Form>
void TApplication::CreateForm(Form*& Reference)
{
    check_executable_path();
    open_window_system();
    void* memory = ::operator new(sizeof(Form));
    Reference = static_cast<Form*>(memory);
    Form* form = nullptr;
    std::exception_ptr failure;
    try {
        form = new (memory) Form(this);
    } catch (...) {
        failure = std::current_exception();
    }
    // Thrown anew rather than rethrown from the handler: mingw-w64's
    // unwinder ends a rethrown failure that nothing catches without the
    // terminate handler, and so without the last-resort report.
    if (failure) {
        ::operator delete(memory);
        Reference = nullptr;
        std::rethrow_exception(failure);
    }
    if (!MainForm)
        m_main_in_creation = form;
    form->DoCreate();
    m_main_in_creation = nullptr;
    if (!MainForm)
        MainForm = form;
}
