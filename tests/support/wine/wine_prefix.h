// SPDX-License-Identifier: MIT
// A Wine prefix of the tests' own, and the Windows programs run in it.
#pragma once

#include <string>
#include <vector>

namespace wine {

// What a Windows program printed, and how it ended (-1: it did not end in
// time and was killed; 127: wine itself could not run).
struct Run {
    int exit_code = -1;
    std::string output;
};

class Prefix {
public:
    explicit Prefix(std::string folder);

    const std::string& folder() const { return m_folder; }
    // The variables under which wine runs a program in this prefix, quiet
    // (MAPVIEW_WINEDEBUG, as WINEDEBUG, lets Wine speak), without the .NET
    // and HTML runtimes it would offer to fetch, and without copying Start-
    // menu entries or file types into the user's own desktop (the menu
    // builder is off, and the desktop's folders are the prefix's own).
    std::vector<std::string> environment() const;
    // Makes the prefix where it is not made yet; false when wine cannot.
    bool make() const;
    // Runs wine with the arguments on display (":N", or "" for none) and
    // waits for it, at most timeout_s seconds. The first program of a
    // prefix's session fixes its display for every later one: a session
    // begun without one makes no windows.
    Run run(const std::string& display, const std::vector<std::string>& arguments, int timeout_s = 60) const;
    // Ends every process of this prefix, and waits until they have gone.
    void end_all() const;
    // Waits until every process of this prefix has ended by itself.
    void wait_all() const;

private:
    // The command under this prefix's variables on display, its words
    // quoted for the shell, ended after timeout_s seconds when not 0.
    std::string shell_command(const std::string& display, const std::vector<std::string>& command,
        int timeout_s = 0) const;

    std::string m_folder;
};

// The program that wine is.
std::string wine_program();

}
