// SPDX-License-Identifier: MIT
// bmpdecode FILE [OUT.ppm]: decodes a Windows bitmap with the program's
// reader, prints WIDTHxHEIGHT (or "empty") and optionally writes a P6 PPM.
#include "bmp/bmp_decode.h"
#include "bmp_files/open_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: bmpdecode FILE [OUT.ppm]\n");
        return 2;
    }
    // The program's own way of reading a tile: a regular file, read where
    // the picture needs it.
    bmp::OpenedFile file = bmp::open_file(argv[1]);
    if (file.error_number != 0) {
        const char* why = file.error_number == ENODEV ? "not a regular file" : std::strerror(file.error_number);
        std::fprintf(stderr, "bmpdecode: %s: %s\n", argv[1], why);
        return 1;
    }
    if (file.too_large) {
        std::fprintf(stderr, "bmpdecode: %s: larger than a bitmap can be (%llu bytes at most)\n", argv[1],
            static_cast<unsigned long long>(bmp::MAX_FILE_BYTES));
        return 1;
    }
    bmp::DecodeResult result = bmp::decode(*file.source);
    if (result.error) {
        std::fprintf(stderr, "%s\n", bmp::failure_message(result.error.kind));
        return 1;
    }
    const bmp::Picture& picture = result.picture;
    if (picture.empty()) {
        std::printf("empty\n");
        return 0;
    }
    std::printf("%dx%d\n", picture.width, picture.height);
    if (argc == 3) {
        std::ofstream output(argv[2], std::ios::binary);
        output << "P6\n" << picture.width << " " << picture.height << "\n255\n";
        for (std::uint32_t pixel : picture.pixels) {
            const char rgb[3] = { static_cast<char>(pixel >> 16), static_cast<char>(pixel >> 8), static_cast<char>(pixel) };
            output.write(rgb, 3);
        }
        if (!output) {
            std::perror(argv[2]);
            return 1;
        }
    }
    return 0;
}
