// SPDX-License-Identifier: MIT
#include "application.h"

#include "forms.h"
#include "runtime_operations.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>

namespace {

// The running executable's path, or why the system cannot tell it (no
// /proc, or a path longer than the system's limit).
struct ExecutablePath {
    std::string path;
    int error_number = 0;
};

ExecutablePath running_executable_path()
{
    char buffer[PATH_MAX];
    ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    if (length < 0)
        return { {}, errno };
    if (static_cast<std::size_t>(length) == sizeof buffer)
        return { {}, ENAMETOOLONG };
    return { std::string(buffer, static_cast<std::size_t>(length)), 0 };
}

void on_uncaught_failure() { platform::report_fatal_failure(std::current_exception()); }

// Constant-initialised, so the start-up may name it from a static
// initialiser in any order.
platform::WindowSystemOpener g_window_system_opener = nullptr;

const ExecutablePath g_executable = running_executable_path();
TApplication g_application(g_executable.path);

}

TApplication* Application = &g_application;

TApplication::TApplication(std::string exe_name)
    : TComponent(nullptr)
    , ExeName(std::move(exe_name))
    , Title(platform::application_title(ExeName))
{
    std::set_terminate(on_uncaught_failure);
}

TApplication::~TApplication()
{
    destroy_components();
    m_window_system.reset();
}

void TApplication::Initialize() { }

void TApplication::check_executable_path() const
{
    // Without its path the program has no title and no tiles to look for.
    if (g_executable.error_number != 0)
        throw EOSError("Cannot read the path of the running program: "
            + platform::system_error_text(g_executable.error_number));
}

void TApplication::Run()
{
    if (MainForm && !m_terminated)
        MainForm->Show();
    while (!m_terminated)
        window_system().wait_and_dispatch();
    destroy_components();
}

void TApplication::register_form(TForm* form) { m_forms.push_back(form); }

void TApplication::unregister_form(TForm* form)
{
    std::erase(m_forms, form);
    if (MainForm == form)
        MainForm = nullptr;
}

void TApplication::end_event()
{
    for (TForm* form : m_forms)
        form->Canvas->FreeHandle();
}

void TApplication::HandleException(const Exception& failure)
{
    for (TForm* form : m_forms)
        form->CancelModes();
    window_system().show_message_box(Title, platform::error_box_text(failure.Message));
}

platform::WindowSystem& TApplication::window_system()
{
    if (!m_window_system) {
        if (!g_window_system_opener) {
            std::fputs("no window system to open\n", stderr);
            std::abort();
        }
        m_window_system = g_window_system_opener(Title);
        // The end of the session ends the loop as Terminate does: the
        // normal shutdown.
        m_window_system->report_session_end([this] { Terminate(); });
    }
    return *m_window_system;
}

namespace platform {

void set_window_system_opener(WindowSystemOpener opener) { g_window_system_opener = opener; }

std::string fatal_failure_text(const char* class_name, const std::string& module, std::uintptr_t address,
    const std::string& message)
{
    char where[32];
    std::snprintf(where, sizeof where, "%08lX", static_cast<unsigned long>(address & 0xFFFFFFFFu));
    std::string text = std::string("Exception ") + class_name + " in module " + module + " at " + where + ".\n"
        + message;
    if (!message.empty() && message.back() != '.')
        text += '.';
    return text + "\n";
}

namespace {

// What the last-resort box tells of a failure: its kind, its message and
// where it was raised, as far as the failure knows them.
struct FailureFacts {
    const char* class_name = "Exception";
    std::string message;
    std::uintptr_t address = 0;
};

std::uintptr_t image_offset(const void* code_address)
{
    Dl_info info {};
    if (!dladdr(code_address, &info) || !info.dli_fbase)
        return 0;
    return reinterpret_cast<std::uintptr_t>(code_address) - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
}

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
    std::string module = Application->ExeName.substr(Application->ExeName.rfind('/') + 1);
    std::string text = fatal_failure_text(facts.class_name, module, facts.address, facts.message);
    Application->window_system().show_message_box("Application Error", text);
    std::exit(1);
}

}
