// SPDX-License-Identifier: MIT
// scan-floor FILE: reads a file to its end in 1 MiB pieces and scans each
// with memchr for a byte: the least any walk over the file's bytes costs.
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: scan-floor FILE\n");
        return 2;
    }
    int fd = ::open(argv[1], O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        std::perror(argv[1]);
        return 1;
    }
    std::vector<char> piece(std::size_t { 1 } << 20);
    std::size_t found = 0;
    for (ssize_t got; (got = ::read(fd, piece.data(), piece.size())) > 0;) {
        // A byte the files never hold, so that every byte is looked at.
        found += std::memchr(piece.data(), 0xA5, static_cast<std::size_t>(got)) != nullptr;
    }
    ::close(fd);
    std::printf("%zu\n", found);
    return 0;
}
