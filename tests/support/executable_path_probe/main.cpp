// SPDX-License-Identifier: MIT
// Prints what the application knows of the running executable: its path
// and the module name the last-resort report gives, a line each; without
// the path, also the failure that the first form's creation raises.
#include "application.h"
#include "forms.h"

#include <cstdio>

namespace {

std::unique_ptr<platform::WindowSystem> no_window_system(const std::string&) { return nullptr; }

}

int main()
{
    TApplication application(no_window_system);
    std::printf("path=%s\nmodule=%s\n", application.ExeName.c_str(), application.module_name.c_str());
    if (!application.ExeName.empty())
        return 0;
    try {
        TForm* form = nullptr;
        application.CreateForm(form);
    } catch (const Exception& failure) {
        std::printf("%s: %s\n", failure.ClassName(), failure.Message.c_str());
    }
    return 0;
}
