// SPDX-License-Identifier: MIT
#include "child_process.h"

#include <algorithm>
#include <csignal>
#include <fstream>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace e2e {

namespace {

std::string variable_name(const std::string& variable) { return variable.substr(0, variable.find('=')); }

// The given variables, then the caller's except those the given ones name:
// one entry per name, so that a child reads the test's DISPLAY whichever
// entry its C library or shell takes.
std::vector<std::string> merged_environment(const std::vector<std::string>& given)
{
    std::vector<std::string> merged(given);
    for (char** variable = environ; *variable; ++variable) {
        std::string entry(*variable);
        bool named = std::any_of(given.begin(), given.end(),
            [&](const std::string& own) { return variable_name(own) == variable_name(entry); });
        if (!named)
            merged.push_back(std::move(entry));
    }
    return merged;
}

}

ChildProcess::ChildProcess(const std::string& path, const std::vector<std::string>& arguments,
    const std::vector<std::string>& environment)
{
    std::vector<std::string> env_strings = merged_environment(environment);
    std::vector<char*> argv { const_cast<char*>(path.c_str()) };
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& variable : env_strings)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    pid_t parent = ::getpid();
    m_pid = ::fork();
    if (m_pid < 0)
        throw std::runtime_error("cannot start " + path);
    if (m_pid == 0) {
        // A child outlives nothing: an X server left behind would hold the
        // test runner's output open.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
        // A group of its own, so that what it starts in turn (a session
        // bus) ends with it.
        ::setpgid(0, 0);
        ::execve(path.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    m_exit_fd = static_cast<int>(::syscall(SYS_pidfd_open, m_pid, 0));
    if (m_exit_fd < 0)
        throw std::runtime_error("pidfd_open: this kernel cannot wait on a process's exit");
}

ChildProcess::~ChildProcess()
{
    kill();
    if (m_exit_fd >= 0)
        ::close(m_exit_fd);
}

long ChildProcess::status_field(const std::string& name) const
{
    std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(name + ":"))
            return std::stol(line.substr(name.size() + 1));
    }
    return -1;
}

bool ChildProcess::running() { return !wait_exit(std::chrono::milliseconds(0)); }

// The exit is waited on through a descriptor of the process, which becomes
// readable when it ends.
std::optional<int> ChildProcess::wait_exit(std::chrono::milliseconds timeout)
{
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!m_exit_code) {
        int status = 0;
        pid_t done = ::waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid) {
            m_exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || done < 0)
            break;
        pollfd ended { m_exit_fd, POLLIN, 0 };
        ::poll(&ended, 1, static_cast<int>(left.count()) + 1);
    }
    return m_exit_code;
}

void ChildProcess::kill()
{
    if (m_pid > 0 && !m_exit_code) {
        ::kill(-m_pid, SIGKILL);
        ::kill(m_pid, SIGKILL);
        wait_exit(std::chrono::seconds(5));
    }
}

}
