// SPDX-License-Identifier: MIT
// A Wayland display socket that takes connections and never answers: what
// a program would find in a Wayland session, where it tells whether the
// program spoke to the compositor.
#pragma once

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace e2e {

class SilentWaylandSocket {
public:
    static constexpr const char* NAME = "wayland-test";

    SilentWaylandSocket()
        : m_folder(std::filesystem::temp_directory_path() / ("mapview-wayland-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(m_folder);
        std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all);
        m_socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s/%s", m_folder.c_str(), NAME);
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || ::listen(m_socket, 8) != 0)
            throw std::runtime_error("cannot listen on " + std::string(address.sun_path));
    }
    ~SilentWaylandSocket()
    {
        ::close(m_socket);
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    SilentWaylandSocket(const SilentWaylandSocket&) = delete;
    SilentWaylandSocket& operator=(const SilentWaylandSocket&) = delete;

    // The variables that lead a program to this socket.
    std::vector<std::string> session_environment() const
    {
        return { "XDG_RUNTIME_DIR=" + m_folder.string(), std::string("WAYLAND_DISPLAY=") + NAME };
    }

    // True when some program has connected (the connection waits to be
    // taken, so this can be asked at any time after).
    bool was_connected() const
    {
        int connection = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            return false;
        ::close(connection);
        return true;
    }

private:
    std::filesystem::path m_folder;
    int m_socket = -1;
};

}
