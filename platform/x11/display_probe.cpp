// SPDX-License-Identifier: MIT
#include "display_probe.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// A connected socket, closed when it goes.
class Socket {
public:
    explicit Socket(int opened)
        : fd(opened)
    {
    }
    // A negative fd, as connect_to returns on failure, owns nothing and is left alone.
    ~Socket()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    const int fd;
};

int connect_local(const std::string& number)
{
    // Xlib tries the abstract socket first, then the one in the file system.
    for (bool abstract : { true, false }) {
        // Each try gets a new socket, and one that fails to connect is closed before the next.
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::string path = "/tmp/.X11-unix/X" + number;
        // An abstract name starts with a zero byte, so the path is copied one byte further in. For
        // display 0 the path has 17 characters and the abstract name 18 bytes. The copy has no
        // bound of its own: connect_to lets through five digits at most, which keeps the path well
        // inside sun_path.
        std::memcpy(address.sun_path + (abstract ? 1 : 0), path.c_str(), path.size());
        auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + (abstract ? 1 : 0));
        if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0)
            return fd;
        if (fd >= 0)
            ::close(fd);
    }
    return -1;
}

int connect_tcp(const std::string& host, const std::string& number)
{
    addrinfo hints {};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // Display N listens on port 6000 + N, so "host:10" means 6010. The number must be digits only,
    // as connect_to has checked, or stoi would throw.
    std::string port = std::to_string(6000 + std::stoi(number));
    if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0)
        return -1;
    int connected = -1;
    // Tries the host's addresses in the resolver's order and stops at the first that connects.
    for (addrinfo* at = found; at && connected < 0; at = at->ai_next) {
        int fd = ::socket(at->ai_family, at->ai_socktype | SOCK_CLOEXEC, at->ai_protocol);
        if (fd >= 0 && ::connect(fd, at->ai_addr, at->ai_addrlen) == 0)
            connected = fd;
        else if (fd >= 0)
            ::close(fd);
    }
    ::freeaddrinfo(found);
    return connected;
}

// The display's socket; -1 where it cannot be reached, or the name is of a
// kind not looked at.
int connect_to(std::string name)
{
    if (std::size_t slash = name.find('/'); slash != std::string::npos && slash < name.rfind(':'))
        name = name.substr(slash + 1); // "tcp/host:N" and the like
    // The last colon parts host from number, since the host may hold colons itself.
    std::size_t colon = name.rfind(':');
    if (colon == std::string::npos || name.empty() || name[0] == '/')
        return -1;
    std::string host = name.substr(0, colon);
    // Drops the screen: ":0.1" gives "0". Without a dot the length is huge and substr stops at the
    // end of the name.
    std::string number = name.substr(colon + 1, name.find('.', colon) - colon - 1);
    if (number.empty() || number.size() > 5 || number.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    if (host.empty() || host == "unix")
        return connect_local(number);
    return connect_tcp(host, number);
}

}

ServerAnswer probe_display(const std::string& name, int timeout_ms)
{
    Socket socket(connect_to(name));
    if (socket.fd < 0)
        return ServerAnswer::Unknown;
    // X's set-up request, little-endian, protocol 11.0, no authorisation.
    const std::uint8_t request[12] = { 'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
    // MSG_NOSIGNAL turns a write to a closed connection into an error here instead of a SIGPIPE
    // that could end the program.
    if (::send(socket.fd, request, sizeof request, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof request))
        return ServerAnswer::Closed;
    // The answer's first bytes: its status (failed, success, authenticate)
    // and, for the first two, the protocol's major version.
    std::uint8_t answer[8];
    std::size_t got = 0;
    while (got < sizeof answer) {
        pollfd readable { socket.fd, POLLIN, 0 };
        if (::poll(&readable, 1, timeout_ms) <= 0)
            break;
        ssize_t count = ::recv(socket.fd, answer + got, sizeof answer - got, 0);
        if (count < 0 && errno == EINTR)
            continue;
        // The end of the stream or an error means Closed only if nothing came before it; otherwise
        // the bytes already read are judged below.
        if (count <= 0) {
            if (got == 0)
                return ServerAnswer::Closed;
            break;
        }
        got += static_cast<std::size_t>(count);
    }
    if (got == 0)
        return ServerAnswer::Unknown;
    // Status 2, authenticate, carries no version in these bytes, so it passes on its own. For 0
    // and 1 the version is read low byte first, as the request's 'l' asked. An answer starting
    // "HTTP" has status 72 and gives NotX; one that looks like X gives Unknown, as it explains
    // nothing. Under four bytes, the status alone decides.
    bool x_status = answer[0] <= 2;
    bool x_version = answer[0] == 2 || (got >= 4 && answer[2] == 11 && answer[3] == 0);
    return x_status && (got < 4 || x_version) ? ServerAnswer::Unknown : ServerAnswer::NotX;
}

}
