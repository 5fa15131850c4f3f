// SPDX-License-Identifier: MIT
// A program started from a folder whose path is longer than the system can
// tell still names itself: the module the last-resort report names is the
// file name it was started by, and the start-up says why it cannot go on.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A chain of folders deeper than PATH_MAX under a folder of the test's
// own, the working folder while it lives; made and removed one level at a
// time, since no call takes its whole path.
class DeepFolder {
public:
    DeepFolder()
        : m_top(fs::temp_directory_path() / ("mapview-long-path-" + std::to_string(::getpid())))
    {
        fs::create_directory(m_top);
        m_back = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        check(::chdir(m_top.c_str()), "chdir");
        while (m_depth * (LEVEL.size() + 1) <= PATH_MAX) {
            check(::mkdir(LEVEL.c_str(), 0700), "mkdir");
            check(::chdir(LEVEL.c_str()), "chdir");
            ++m_depth;
        }
    }
    ~DeepFolder()
    {
        std::error_code ignored;
        for (const fs::directory_entry& left : fs::directory_iterator(".", ignored))
            fs::remove(left.path().filename(), ignored);
        for (; m_depth > 0; --m_depth) {
            [[maybe_unused]] int up = ::chdir("..");
            ::rmdir(LEVEL.c_str());
        }
        [[maybe_unused]] int back = ::fchdir(m_back);
        ::close(m_back);
        fs::remove_all(m_top);
    }
    DeepFolder(const DeepFolder&) = delete;
    DeepFolder& operator=(const DeepFolder&) = delete;

private:
    static void check(int result, const char* call)
    {
        if (result != 0)
            throw std::runtime_error(std::string(call) + ": " + std::strerror(errno));
    }

    inline static const std::string LEVEL = std::string(200, 'd');
    fs::path m_top;
    int m_back = -1;
    std::size_t m_depth = 0;
};

// Runs a program from the working folder by a relative name; what it
// printed, once it has ended with exit code 0.
std::string run_here(const char* name)
{
    int out[2];
    if (::pipe(out) != 0)
        return "no pipe";
    pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::execl(name, name, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    std::string printed;
    char buffer[512];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        printed.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    return printed;
}

TEST(LongPath, ModuleIsNamedByTheFileNameTheProgramWasStartedBy)
{
    DeepFolder folder;
    fs::copy_file(EXECUTABLE_PATH_PROBE, "executable-path-probe");
    EXPECT_EQ(run_here("./executable-path-probe"),
        "path=\n"
        "module=executable-path-probe\n"
        "EOSError: Cannot read the path of the running program: File name too long\n");
}

// From a short path the path itself names the module.
TEST(LongPath, ShortPathNamesTheModuleByThePath)
{
    std::string probe = EXECUTABLE_PATH_PROBE;
    EXPECT_EQ(run_here(probe.c_str()), "path=" + probe + "\nmodule=executable-path-probe\n");
}

}
