// SPDX-License-Identifier: MIT
#include "wine_prefix.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>

namespace wine {

namespace {

std::string quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

Run capture(const std::string& command)
{
    Run run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 4096> buffer {};
    while (std::size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe))
        run.output.append(buffer.data(), got);
    int status = ::pclose(pipe);
    if (WIFEXITED(status))
        run.exit_code = WEXITSTATUS(status) == 124 ? -1 : WEXITSTATUS(status);
    return run;
}

}

std::string wine_program()
{
    for (const char* path : { "/usr/bin/wine", "/usr/lib/wine/wine64" }) {
        if (std::filesystem::exists(path))
            return path;
    }
    return "wine";
}

Prefix::Prefix(std::string folder)
    : m_folder(std::move(folder))
{
}

std::vector<std::string> Prefix::environment() const
{
    const char* debug = std::getenv("MAPVIEW_WINEDEBUG");
    return { "WINEPREFIX=" + m_folder, "WINEARCH=win64", std::string("WINEDEBUG=") + (debug ? debug : "-all"),
        "WINEDLLOVERRIDES=mscoree,mshtml=;winemenubuilder.exe=d", "XDG_DATA_HOME=" + m_folder + "/xdg/data",
        "XDG_CONFIG_HOME=" + m_folder + "/xdg/config" };
}

std::string Prefix::shell_command(const std::string& display, const std::vector<std::string>& command) const
{
    std::string line = display.empty() ? "env -u DISPLAY" : "env DISPLAY=" + quoted(display);
    for (const std::string& variable : environment())
        line += " " + quoted(variable);
    for (const std::string& word : command)
        line += " " + quoted(word);
    return line;
}

bool Prefix::make() const
{
    if (std::filesystem::exists(std::filesystem::path(m_folder) / "system.reg"))
        return true;
    Run booted = capture("timeout 300 " + shell_command("", { wine_program(), "wineboot", "--init" }) + " 2>&1");
    end_all();
    return booted.exit_code == 0 && std::filesystem::exists(std::filesystem::path(m_folder) / "system.reg");
}

Run Prefix::run(const std::string& display, const std::vector<std::string>& arguments, int timeout_s) const
{
    std::vector<std::string> command { wine_program() };
    command.insert(command.end(), arguments.begin(), arguments.end());
    return capture("timeout " + std::to_string(timeout_s) + " " + shell_command(display, command) + " 2>/dev/null");
}

void Prefix::end_all() const
{
    capture(shell_command("", { "wineserver", "-k" }) + " 2>/dev/null");
    capture(shell_command("", { "wineserver", "-w" }) + " 2>/dev/null");
}

void Prefix::wait_all() const { capture("timeout 120 " + shell_command("", { "wineserver", "-w" }) + " 2>/dev/null"); }

}
