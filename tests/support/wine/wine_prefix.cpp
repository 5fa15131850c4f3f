// SPDX-License-Identifier: MIT
#include "wine_prefix.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>

namespace wine {

namespace {

// Runs programs under Wine by building one shell line and reading what it prints through a pipe.
// Prefix::shell_command joins an optional time limit, the prefix's variables and the command,
// quoting each word, and capture runs the line and turns its end into a Run. The callers append
// their redirections after the quoting, so that the shell still acts on them.
std::string quoted(const std::string& text)
{
    std::string out = "'";
    // Single quotes keep each character literal except the quote itself, so that one closes the
    // string, adds an escaped quote and reopens it: a'b becomes 'a'\''b'.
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
    // Read to the end of the output before pclose, or a program that prints more than the pipe
    // holds would be cut off.
    while (std::size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe))
        run.output.append(buffer.data(), got);
    int status = ::pclose(pipe);
    // The timeout command exits with 124 when the limit is reached, which becomes -1 here; a
    // program that itself exits with 124 reads the same. An end by signal leaves the initial -1.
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
    auto variable = [](const char* name, const std::string& value) { return std::string(name).append(value); };
    return { variable("WINEPREFIX=", m_folder), "WINEARCH=win64", variable("WINEDEBUG=", debug ? debug : "-all"),
        "WINEDLLOVERRIDES=mscoree,mshtml=;winemenubuilder.exe=d", variable("XDG_DATA_HOME=", m_folder + "/xdg/data"),
        variable("XDG_CONFIG_HOME=", m_folder + "/xdg/config") };
}

std::string Prefix::shell_command(const std::string& display, const std::vector<std::string>& command,
    int timeout_s) const
{
    // Built by appending: g++ 12 at -O3 takes "literal" + string for an
    // overlapping copy.
    std::vector<std::string> words;
    if (timeout_s > 0) {
        words.emplace_back("timeout");
        words.push_back(std::to_string(timeout_s));
    }
    words.emplace_back("env");
    // The -u option removes an inherited DISPLAY altogether, and must come before the assignments
    // because env stops reading options there.
    if (display.empty()) {
        words.emplace_back("-u");
        words.emplace_back("DISPLAY");
    } else {
        words.push_back("DISPLAY=");
        words.back().append(display);
    }
    for (const std::string& variable : environment())
        words.push_back(variable);
    words.insert(words.end(), command.begin(), command.end());
    std::string line;
    for (const std::string& word : words) {
        if (!line.empty())
            line += ' ';
        line += quoted(word);
    }
    return line;
}

bool Prefix::make() const
{
    // The registry file marks a finished prefix, so repeated calls return without starting Wine.
    if (std::filesystem::exists(std::filesystem::path(m_folder) / "system.reg"))
        return true;
    Run booted = capture(shell_command("", { wine_program(), "wineboot", "--init" }, 300).append(" 2>&1"));
    // The wineserver writes the registry files out as it shuts down, so the session is ended
    // before system.reg is looked for.
    end_all();
    return booted.exit_code == 0 && std::filesystem::exists(std::filesystem::path(m_folder) / "system.reg");
}

Run Prefix::run(const std::string& display, const std::vector<std::string>& arguments, int timeout_s) const
{
    std::vector<std::string> command { wine_program() };
    command.insert(command.end(), arguments.begin(), arguments.end());
    return capture(shell_command(display, command, timeout_s).append(" 2>/dev/null"));
}

void Prefix::end_all() const
{
    // The first command kills the server and the second waits for it to be gone; neither has a
    // time limit.
    capture(shell_command("", { "wineserver", "-k" }).append(" 2>/dev/null"));
    capture(shell_command("", { "wineserver", "-w" }).append(" 2>/dev/null"));
}

void Prefix::wait_all() const { capture(shell_command("", { "wineserver", "-w" }, 120).append(" 2>/dev/null")); }

}
