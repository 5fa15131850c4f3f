// SPDX-License-Identifier: MIT
// A server that talks nonsense: a TCP display of the test's own that
// passes one client's connections on to a real X server, and can close
// them at once, answer them with random bytes, or send the client bytes of
// the test's choosing on its first connection, in between the server's. Random bytes at the set-up are
// followed by the connection's end, as from a server of another protocol.
#pragma once

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <random>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace e2e {

class XProxy {
public:
    enum class Mode { Forward, CloseAtOnce, AnswerWithRandomBytes };

    // Passes the connection on to the X server of display :server_number.
    XProxy(int server_number, Mode mode)
        : m_server_number(server_number)
        , m_mode(mode)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        for (int n = 50; n < 1000 && m_number < 0; ++n) {
            sockaddr_in address {};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<std::uint16_t>(6000 + n));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
                && ::listen(m_listener, 4) == 0)
                m_number = n;
        }
        if (m_number < 0 || ::pipe(m_wake) != 0)
            throw std::runtime_error("no port for a proxy display");
        m_thread = std::thread([this] { run(); });
    }
    ~XProxy()
    {
        m_stop = true;
        [[maybe_unused]] ssize_t written = ::write(m_wake[1], "x", 1);
        m_thread.join();
        for (int fd : { m_listener, m_client, m_server, m_wake[0], m_wake[1] }) {
            if (fd >= 0)
                ::close(fd);
        }
    }
    XProxy(const XProxy&) = delete;
    XProxy& operator=(const XProxy&) = delete;

    std::string display() const { return "127.0.0.1:" + std::to_string(m_number); }

    // Sends the client these bytes next, between two of the server's reads.
    void send_to_client(const std::vector<std::uint8_t>& bytes)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_injected.insert(m_injected.end(), bytes.begin(), bytes.end());
        }
        [[maybe_unused]] ssize_t written = ::write(m_wake[1], "i", 1);
    }

    static std::vector<std::uint8_t> random_bytes(std::size_t count, unsigned seed)
    {
        std::mt19937 random(seed);
        std::vector<std::uint8_t> bytes(count);
        for (std::uint8_t& byte : bytes)
            byte = static_cast<std::uint8_t>(random());
        return bytes;
    }

private:
    void run()
    {
        // A server that talks nonsense at the set-up does so to every
        // connection; the forwarding one takes one client.
        while (accept_client()) {
            if (m_mode == Mode::Forward) {
                m_server = connect_to_server();
                forward();
                // The client's end is the server's too: its windows go.
                ::close(m_server);
                m_server = -1;
                for (auto [client, server] : m_others) {
                    if (client >= 0) {
                        ::close(client);
                        ::close(server);
                    }
                }
                m_others.clear();
                return;
            }
            if (m_mode == Mode::AnswerWithRandomBytes)
                write_all(m_client, random_bytes(4096, 20261217));
            ::close(m_client);
            m_client = -1;
        }
    }

    bool accept_client()
    {
        pollfd listening[2] = { { m_listener, POLLIN, 0 }, { m_wake[0], POLLIN, 0 } };
        while (!m_stop && m_client < 0) {
            if (::poll(listening, 2, -1) > 0 && (listening[0].revents & POLLIN))
                m_client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        }
        return !m_stop;
    }

    int connect_to_server() const
    {
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::string path = "/tmp/.X11-unix/X" + std::to_string(m_server_number);
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    // The first client's connection, with the bytes the test sends it; a
    // client's further connections are passed on as they are.
    void forward()
    {
        std::vector<std::uint8_t> buffer(1 << 16);
        while (!m_stop && m_server >= 0) {
            std::vector<pollfd> fds { { m_client, POLLIN, 0 }, { m_server, POLLIN, 0 }, { m_wake[0], POLLIN, 0 },
                { m_listener, POLLIN, 0 } };
            for (auto [client, server] : m_others) {
                fds.push_back({ client, POLLIN, 0 });
                fds.push_back({ server, POLLIN, 0 });
            }
            if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR)
                return;
            if (fds[3].revents & POLLIN) {
                int other = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
                if (other >= 0)
                    m_others.emplace_back(other, connect_to_server());
            }
            for (std::size_t i = 4; i + 1 < fds.size(); i += 2) {
                if (!pass_on(fds[i], fds[i + 1], buffer)) {
                    auto& [client, server] = m_others[(i - 4) / 2];
                    ::close(client);
                    ::close(server);
                    client = server = -1; // poll passes negative descriptors by
                }
            }
            if (fds[2].revents & POLLIN) {
                char drained[64];
                [[maybe_unused]] ssize_t read = ::read(m_wake[0], drained, sizeof drained);
                std::vector<std::uint8_t> injected;
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    injected.swap(m_injected);
                }
                write_all(m_client, injected);
            }
            for (int i = 0; i < 2; ++i) {
                if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                ssize_t got = ::read(fds[i].fd, buffer.data(), buffer.size());
                if (got <= 0)
                    return;
                write_all(i == 0 ? m_server : m_client,
                    std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + got));
            }
        }
    }

    // Whether both ends are still there.
    static bool pass_on(const pollfd& client, const pollfd& server, std::vector<std::uint8_t>& buffer)
    {
        for (const auto& [from, to] : { std::pair(client, server.fd), std::pair(server, client.fd) }) {
            if (from.fd < 0 || !(from.revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            ssize_t got = ::read(from.fd, buffer.data(), buffer.size());
            if (got <= 0)
                return false;
            write_all(to, std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + got));
        }
        return true;
    }

    static void write_all(int fd, const std::vector<std::uint8_t>& bytes)
    {
        for (std::size_t done = 0; done < bytes.size();) {
            ssize_t wrote = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (wrote <= 0)
                return;
            done += static_cast<std::size_t>(wrote);
        }
    }

    const int m_server_number;
    const Mode m_mode;
    int m_listener = -1, m_client = -1, m_server = -1;
    int m_number = -1;
    int m_wake[2] = { -1, -1 };
    std::atomic<bool> m_stop = false;
    std::mutex m_mutex;
    std::vector<std::uint8_t> m_injected;
    std::vector<std::pair<int, int>> m_others; // client, server
    std::thread m_thread;
};

}
