// SPDX-License-Identifier: MIT
// A folder of a test's own: a copy of the viewer, an images/ folder beside
// it, a file for its standard error. It goes with everything in it when the
// test ends, also when an assertion ends it early.
#pragma once

#include "viewer.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace e2e {

class ViewerFolder {
public:
    // name: what the test is, for the folder's name.
    explicit ViewerFolder(const std::string& name)
        : m_path(std::filesystem::temp_directory_path() / ("mapview-" + name + "-" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~ViewerFolder() { std::filesystem::remove_all(m_path); }
    ViewerFolder(const ViewerFolder&) = delete;
    ViewerFolder& operator=(const ViewerFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

    // Copies the build's viewer in under the name given, with the module
    // it loads for its boxes' text beside it; its path.
    std::string copy_viewer(const std::string& name = "mapview") const
    {
        std::filesystem::path program = m_path / name;
        std::filesystem::path built = std::filesystem::canonical(VIEWER);
        std::filesystem::copy_file(built, program, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::path module = built.parent_path() / "mapview-box-text.so";
        if (std::filesystem::exists(module))
            std::filesystem::copy_file(module, program.parent_path() / module.filename(),
                std::filesystem::copy_options::overwrite_existing);
        return program.string();
    }
    // Copies the build's tiles in as images/.
    void copy_tiles() const
    {
        std::filesystem::copy(std::filesystem::canonical(VIEWER).parent_path() / "images", m_path / "images");
    }
    // Writes images/N.bmp.
    void write_tile(int number, const std::vector<std::uint8_t>& bytes) const
    {
        std::filesystem::create_directories(m_path / "images");
        std::ofstream(m_path / "images" / (std::to_string(number) + ".bmp"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Where a program started by launch_keeping_errors writes its standard error.
    std::filesystem::path errors() const { return m_path / "stderr"; }
    // Starts a program in the session with its standard error kept in errors().
    std::unique_ptr<ChildProcess> launch_keeping_errors(XSession& session, const std::string& program) const
    {
        return session.launch("/bin/sh", {}, { "-c", "exec \"$0\" 2>\"$1\"", program, errors().string() });
    }
    // The standard error kept so far, less the notes of a sanitizer's runtime
    // (lines that begin with "=="; a finding of one also ends the program
    // with an exit code of its own, which the tests see).
    std::string error_text() const
    {
        std::ifstream file(errors());
        std::string text;
        for (std::string line; std::getline(file, line);) {
            if (!line.starts_with("=="))
                text += line + "\n";
        }
        return text;
    }

private:
    std::filesystem::path m_path;
};

}
