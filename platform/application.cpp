// SPDX-License-Identifier: MIT
#include "application.h"

#include "forms.h"
#include "operating_system.h"
#include "runtime_operations.h"

#include <cstdio>
#include <cstdlib>

namespace {

void on_uncaught_failure() { platform::report_fatal_failure(std::current_exception()); }

}

TApplication* Application = nullptr;

TApplication::TApplication(platform::WindowSystemOpener opener, platform::SystemServices services)
    : TApplication(opener, services, platform::running_executable_path())
{
}

TApplication::TApplication(
    platform::WindowSystemOpener opener, platform::SystemServices services, const platform::ExecutablePath& executable)
    : TComponent(nullptr)
    , ExeName(executable.path)
    , Title(platform::application_title(ExeName))
    , module_name(ExeName.empty() ? executable.file_name : ExeName.substr(ExeName.rfind(PathDelim) + 1))
    , m_stood_for(Application)
    , m_path_error(executable.error_number)
    , m_opener(opener)
    , m_services(services)
{
    Application = this;
    std::set_terminate(on_uncaught_failure);
}

TApplication::~TApplication()
{
    destroy_components();
    m_running.reset();
    Application = m_stood_for;
}

void TApplication::Initialize() { }

void TApplication::check_executable_path() const
{
    // Without its path the program has no title and no tiles to look for.
    if (m_path_error != 0)
        throw EOSError("Cannot read the path of the running program: " + platform::system_error_text(m_path_error));
}

void TApplication::Run()
{
    if (MainForm && !m_terminated)
        MainForm->Show();
    while (!m_terminated)
        m_running->window_system().wait_and_dispatch();
    destroy_components();
    MainForm = nullptr;
}

platform::RunningProgram& TApplication::open_window_system()
{
    if (!m_running) {
        m_running = std::make_unique<platform::RunningProgram>(m_opener(Title), Title, m_services);
        // The end of the session ends the loop as Terminate does: the
        // normal shutdown.
        m_running->window_system().report_session_end([this] { Terminate(); });
        m_running->on_close_request([this](platform::DispatchedForm& form) { close_requested(form); });
    }
    return *m_running;
}

// Closing the main form ends the program.
void TApplication::close_requested(platform::DispatchedForm& form)
{
    TForm* main = MainForm ? MainForm : m_main_in_creation;
    if (main && &main->dispatched() == &form)
        Terminate();
}

namespace platform {

std::string fatal_failure_text(const char* class_name, const std::string& module, std::uintptr_t address,
    const std::string& message)
{
    char where[32];
    std::snprintf(where, sizeof where, "%08lX", static_cast<unsigned long>(address & 0xFFFFFFFFu));
    std::string text = std::string("Exception ") + class_name + " in module " + module + " at " + where + ".\r\n"
        + message;
    if (!message.empty() && message.back() != '.')
        text += '.';
    return text + "\r\n";
}

namespace {

// What the last-resort box tells of a failure: its kind, its message and
// where it was raised, as far as the failure knows them.
struct FailureFacts {
    const char* class_name = "Exception";
    std::string message;
    std::uintptr_t address = 0;
};

FailureFacts facts_of(const std::exception_ptr& failure)
{
    if (!failure)
        return {};
    try {
        std::rethrow_exception(failure);
    } catch (const Exception& known) {
        return { known.ClassName(), known.Message, image_offset(known.ExceptAddr()) };
    } catch (const std::exception& other) {
        return { "Exception", other.what(), 0 };
    } catch (...) {
        // A failure of no known kind carries nothing more than the base kind's name.
        return {};
    }
}

}

void report_fatal_failure(const std::exception_ptr& failure)
{
    const FailureFacts facts = facts_of(failure);
    std::string text = fatal_failure_text(facts.class_name, Application->module_name, facts.address, facts.message);
    Application->open_window_system().window_system().show_message_box("Application Error", text);
    std::exit(1);
}

}
